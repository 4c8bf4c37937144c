/*
 * Implements the simple controls on the shared Control base. Each control describes its native
 * window in Look(), pushes its model into that window in AfterCreate(), and turns native
 * notifications in OnCommand() back into model state and events. A TextBox keeps text_ in the ANSI
 * code page, and also keeps wide_ with beyond_ set when the code page cannot spell every letter;
 * pushing_ silences the EN_CHANGE that its own SetWindowText causes. Option buttons find their
 * group by scanning the owner form's control list for the same container. A Frame paints its own
 * border and caption, and lets its form see each message first.
 */
#include "forms/controls.h"

#include <commctrl.h>

#include "forms/form.h"
#include "runtime/files.h"
#include "runtime/windowclass.h"

namespace forms {

// --- TextBox -------------------------------------------------------------------------------------

TextBox::TextBox(Form& owner, std::string name, std::string text) : Control(owner, std::move(name)), text_(std::move(text)) {}

Control::NativeLook TextBox::Look() const {
  DWORD s = WS_TABSTOP | ES_AUTOHSCROLL;
  // A multi-line box drops ES_AUTOHSCROLL, so lines wrap at the box edge; horizontal scrolling
  // comes back only with hScroll_, which a single-line box ignores.
  if (multiLine_) s = (s & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (multiLine_ && hScroll_) s |= ES_AUTOHSCROLL | WS_HSCROLL;
  if (vScroll_) s |= WS_VSCROLL;
  if (locked_) s |= ES_READONLY;
  if (passwordChar_) s |= ES_PASSWORD;
  // The window is wide so that it can hold letters the code page lacks, but it is created with
  // text_; this is why AfterCreate pushes the text again when beyond_ is set.
  return {"EDIT", s, WS_EX_CLIENTEDGE, NativeForm(text_), true};
}

// A multi-line box asks the window for every key. It keeps those it edits with, but Tab moves on
// to the next control, Escape is the window's (its cancel button), and so is Enter in a box that
// cannot be edited (the window's default button). Ctrl+Tab stays the box's: a tab in the text.
LRESULT TextBox::SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) {
  // Single-line boxes and every other message return 0 with handled left false, so the default
  // processing runs.
  if (m != WM_GETDLGCODE || !multiLine_) return 0;
  handled = true;
  // Starts from the EDIT's own answer and clears only the want-keys bits, so it keeps every other
  // key it asks for.
  LRESULT code = DefSubclassProc(h, m, w, l);
  const MSG* msg = reinterpret_cast<const MSG*>(l);
  // GetKeyState is negative while Ctrl is held, so Ctrl with Tab, Escape or Enter stays with the
  // box; msg is null when the query is about no key in particular.
  if (msg && msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 &&
      (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE || (msg->wParam == VK_RETURN && locked_)))
    code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return code;
}

void TextBox::AfterCreate() {
  // beyond_ means the text has letters that the ANSI text_ used at creation could not spell, so it
  // is set again as wide text.
  if (beyond_) PushText();  // the window was made with the code page's spelling
  if (maxLength_) SendMessageA(hwnd_, EM_LIMITTEXT, maxLength_, 0);
  if (passwordChar_) SendMessageA(hwnd_, EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
  // The cached selection is applied after the text, so it selects in the final text.
  PushSelection();
}

namespace {

// CR, LF and CR LF as CR LF, the line end a multi-line EDIT shows.
template <typename String>
String WithEditLineEnds(const String& t) {
  String r;
  r.reserve(t.size() + 8);
  for (size_t i = 0; i < t.size(); ++i) {
    auto c = t[i];
    if (c == '\r') {
      r += '\r';
      r += '\n';
      // Skips the LF of a CR LF pair so the pair is not doubled: "a\rb\nc\r\nd" becomes
      // "a\r\nb\r\nc\r\nd".
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += '\r';
      r += '\n';
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

// A single-line EDIT gets the text unchanged.
std::string TextBox::NativeForm(const std::string& t) const { return multiLine_ ? WithEditLineEnds(t) : t; }
std::wstring TextBox::NativeForm(const std::wstring& t) const { return multiLine_ ? WithEditLineEnds(t) : t; }

void TextBox::PushText() {
  if (!hwnd_) return;
  // OnCommand ignores EN_CHANGE while pushing_ is set, so a setter raises Change once, on its own,
  // and not again through the window.
  pushing_ = true;
  if (beyond_)
    SetWindowTextW(hwnd_, NativeForm(wide_).c_str());
  else
    SetWindowTextA(hwnd_, NativeForm(text_).c_str());
  pushing_ = false;
}

void TextBox::SetText(const std::string& text) {
  // When the text is beyond the code page, an equal ANSI spelling is still a change, because the
  // wide letters it stood for differ.
  if (text == text_ && !beyond_) return;
  text_ = text;
  beyond_ = false;
  wide_.clear();
  // Keeps the caret within the new text's wide length; any selection is dropped.
  selStart_ = static_cast<int>(std::min(static_cast<size_t>(selStart_), WideText().size()));
  selLength_ = 0;
  PushText();
  Fire(Change);
}

std::wstring TextBox::WideText() const { return beyond_ ? wide_ : rt::ToWide(text_); }

void TextBox::SetWideText(const std::wstring& text) {
  std::string spelled = rt::SystemAnsiSpelling(text);
  // If the ANSI spelling converts back to the same letters, the code page spells them all and the
  // plain path keeps beyond_ false; a lacking letter turns into a near letter or "?", which does
  // not convert back.
  if (rt::ToWide(spelled) == text) return SetText(spelled);
  // The same wide text again runs no Change.
  if (beyond_ && text == wide_) return;
  text_ = std::move(spelled);
  wide_ = text;
  beyond_ = true;
  selStart_ = static_cast<int>(std::min(static_cast<size_t>(selStart_), wide_.size()));
  selLength_ = 0;
  PushText();
  Fire(Change);
}

bool TextBox::OnCommand(WORD code) {
  // LostFocus runs whatever the text, and before the change test below.
  if (code == EN_KILLFOCUS && hwnd_) {
    Fire(LostFocus);
    return true;
  }
  if (code != EN_CHANGE || pushing_ || !hwnd_) return false;
  // The letters as the EDIT holds them: a pasted letter the code page lacks stays itself.
  int n = GetWindowTextLengthW(hwnd_);
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  w.resize(GetWindowTextW(hwnd_, w.data(), n + 1));
  // Compares with the native form because a multi-line EDIT holds CR LF: a model "a\nb" equals an
  // EDIT's "a\r\nb", so no Change runs.
  if (w == NativeForm(WideText())) return true;  // the EDIT tells of a change even for the same text
  std::string spelled = rt::SystemAnsiSpelling(w);
  // beyond_ is worked out again from the round trip, so pasting a letter the code page lacks
  // switches the box to wide keeping.
  beyond_ = rt::ToWide(spelled) != w;
  wide_ = beyond_ ? w : std::wstring();
  text_ = std::move(spelled);
  Fire(Change);
  return true;
}

void TextBox::SetLocked(bool locked) {
  locked_ = locked;
  if (hwnd_) SendMessageA(hwnd_, EM_SETREADONLY, locked, 0);
}

void TextBox::SetMaxLength(int n) {
  // A negative limit is stored as 0.
  maxLength_ = n < 0 ? 0 : n;
  if (hwnd_) SendMessageA(hwnd_, EM_LIMITTEXT, maxLength_, 0);
}

int TextBox::SelStart() const {
  // With a window, the EDIT's live selection is read, because the user may have moved it; the
  // cache only matters before creation.
  if (hwnd_) {
    DWORD b = 0, e = 0;
    SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
    return static_cast<int>(b);
  }
  return selStart_;
}

int TextBox::SelLength() const {
  if (hwnd_) {
    DWORD b = 0, e = 0;
    SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
    return static_cast<int>(e - b);
  }
  return selLength_;
}

// The selection counts the wide characters the EDIT holds.
void TextBox::SetSelStart(int start) {
  // Counts wide characters of the native form, so a multi-line CR LF counts 2; a start of 9 in a
  // text of 5 becomes 5.
  int len = static_cast<int>(NativeForm(WideText()).size());
  selStart_ = start < 0 ? 0 : (start > len ? len : start);
  selLength_ = 0;
  PushSelection();
}

void TextBox::SetSelLength(int length) {
  // Reads the live start first, so a caret the user moved is kept.
  selStart_ = SelStart();
  int len = static_cast<int>(NativeForm(WideText()).size());
  // Length stops at the end of the text: with a length of 10, start 7 and a request of 5, it
  // becomes 3.
  selLength_ = length < 0 ? 0 : std::min(length, len - selStart_);
  PushSelection();
}

std::string TextBox::SelText() const {
  std::wstring t = NativeForm(WideText());
  size_t b = static_cast<size_t>(SelStart());
  // A start at or past the end gives an empty string; substr stops at the end for a length that
  // runs over.
  return b < t.size() ? rt::SystemAnsiSpelling(t.substr(b, static_cast<size_t>(SelLength()))) : std::string();
}

void TextBox::PushSelection() {
  if (hwnd_) SendMessageA(hwnd_, EM_SETSEL, selStart_, selStart_ + selLength_);
}

// --- Label -------------------------------------------------------------------------------------

Label::Label(Form& owner, std::string name, std::string caption)
    : CaptionedControl(owner, std::move(name), std::move(caption)) {}

Control::NativeLook Label::Look() const {
  // SS_NOTIFY makes the static send STN_CLICKED and STN_DBLCLK; SS_NOPREFIX shows "&" as itself.
  DWORD s = SS_NOTIFY | SS_NOPREFIX;
  if (align_ == kRight) s |= SS_RIGHT;
  else if (align_ == kCenter) s |= SS_CENTER;
  else s |= wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP;
  return {"STATIC", s, 0, caption_};
}

void Label::CaptionChanged() {
  SetNativeText(caption_);
  if (hwnd_ && Transparent()) {
    // A transparent label shows the parent through it: repaint what lies beneath.
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Converts the label's screen rectangle, as two points, into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(GetParent(hwnd_), &r, TRUE);
  }
}

void Label::SetAlignment(int a) {
  align_ = a;
  if (hwnd_) {
    // Clears the whole SS_TYPEMASK first, since the alignment styles are values within that field,
    // not separate bits.
    LONG_PTR s = GetWindowLongPtrA(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
    s |= a == kRight ? SS_RIGHT : a == kCenter ? SS_CENTER : SS_LEFT;
    SetWindowLongPtrA(hwnd_, GWL_STYLE, s);
    Invalidate();
  }
}

bool Label::OnCommand(WORD code) {
  if (code == STN_CLICKED) Fire(Click);
  if (code == STN_DBLCLK) Fire(DblClick);
  // Returns true for every code, so the label claims all of its notifications.
  return true;
}

// --- CheckBox ----------------------------------------------------------------------------------

CheckBox::CheckBox(Form& owner, std::string name, std::string caption)
    : CaptionedControl(owner, std::move(name), std::move(caption)) {}

// BS_3STATE is not automatic: the button never checks itself, and OnCommand decides the new value.
Control::NativeLook CheckBox::Look() const { return {"BUTTON", BS_3STATE | WS_TABSTOP, 0, caption_}; }

void CheckBox::AfterCreate() { SendMessageA(hwnd_, BM_SETCHECK, value_, 0); }

bool CheckBox::SetValue(int v) {
  if (v < kUnchecked || v > kGrayed) return false;
  if (v == value_) return true;
  value_ = v;
  if (hwnd_) SendMessageA(hwnd_, BM_SETCHECK, v, 0);
  // Click follows every real change of value, whether made by code or by the user.
  Fire(Click);
  return true;
}

bool CheckBox::OnCommand(WORD code) {
  // A user click goes 0 to 1, 1 to 0 and 2 to 1; only code can set grayed.
  if (code == BN_CLICKED && Enabled()) SetValue(value_ == kChecked ? kUnchecked : kChecked);
  return true;
}

// --- OptionButton ------------------------------------------------------------------------------

OptionButton::OptionButton(Form& owner, std::string name, std::string caption)
    : CaptionedControl(owner, std::move(name), std::move(caption)) {}

// A plain radio button does not check itself; the grouping is done in SetValue.
Control::NativeLook OptionButton::Look() const { return {"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 0, caption_}; }

void OptionButton::AfterCreate() { SendMessageA(hwnd_, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0); }

void OptionButton::SetValue(bool v) {
  if (v == value_) return;
  if (v) {
    // The group is every option button on the form with the same Container(), null meaning the
    // form itself; buttons it turns off run no Click.
    for (Control* c : owner_.Controls()) {
      auto* o = dynamic_cast<OptionButton*>(c);
      if (o && o != this && o->Container() == Container() && o->value_) {
        o->value_ = false;
        if (o->hwnd_) SendMessageA(o->hwnd_, BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
  }
  value_ = v;
  if (hwnd_) SendMessageA(hwnd_, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  // Click runs only when a button is turned on.
  if (v) Fire(Click);
}

bool OptionButton::OnCommand(WORD code) {
  // focusArriving_ drops the BN_CLICKED that default WM_SETFOCUS processing sends.
  if (code == BN_CLICKED && Enabled() && !focusArriving_) SetValue(true);
  return true;
}

LRESULT OptionButton::SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) {
  if (m == BM_SETCHECK) {
    // The platform leaves the Tab key only the button that is on; every option button stays a stop
    // of its own, so that Tab reaches a group that has none on yet (and each of its buttons).
    handled = true;
    LRESULT r = DefSubclassProc(h, m, w, l);
    LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    // Puts WS_TABSTOP back after the default processing of BM_SETCHECK.
    if (!(style & WS_TABSTOP)) SetWindowLongPtrA(h, GWL_STYLE, style | WS_TABSTOP);
    return r;
  }
  if (m != WM_SETFOCUS) return 0;
  // Windows tells the parent that a radio button which gets the focus was clicked, whatever
  // brought the focus. Only an arrow key that moved the focus here is the user's choice; Tab and
  // code merely pass by.
  bool arrow = GetKeyState(VK_UP) < 0 || GetKeyState(VK_DOWN) < 0 || GetKeyState(VK_LEFT) < 0 || GetKeyState(VK_RIGHT) < 0;
  // The flag covers only the default processing, which is where the platform's click notice
  // arrives.
  focusArriving_ = true;
  LRESULT r = DefSubclassProc(h, m, w, l);
  focusArriving_ = false;
  handled = true;
  if (arrow && Enabled()) SetValue(true);
  return r;
}

// --- PushButton --------------------------------------------------------------------------------

PushButton::PushButton(Form& owner, std::string name, std::string caption)
    : CaptionedControl(owner, std::move(name), std::move(caption)) {}

Control::NativeLook PushButton::Look() const {
  // The default style is read only when the window is made.
  return {"BUTTON", static_cast<DWORD>((default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP), 0, caption_};
}

void PushButton::PerformClick() {
  // A disabled button runs nothing, whether the click came from the window or from code.
  if (Enabled()) Fire(Click);
}

bool PushButton::OnCommand(WORD code) {
  if (code == BN_CLICKED) PerformClick();
  return true;
}

// --- Frame -------------------------------------------------------------------------------------

namespace {
const char kFrameClass[] = "VelkFrame";
}

Frame::Frame(Form& owner, std::string name, std::string caption)
    : CaptionedControl(owner, std::move(name), std::move(caption)) {
  rt::RegisterWindowClass(kFrameClass, FrameProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

// WS_CLIPCHILDREN keeps the frame's painting off its children; WS_EX_CONTROLPARENT lets dialog
// keyboard navigation go into them.
Control::NativeLook Frame::Look() const { return {kFrameClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, caption_}; }

void Frame::AfterCreate() {
  // Children get their windows once the frame has one; the loop walks a copy of the form's list.
  for (Control* c : std::vector<Control*>(owner_.Controls()))
    if (c->Container() == this) c->EnsureNative();
}

void Frame::Paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd_, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // Without a border, only the background is filled.
  if (!border_) return;
  HGDIOBJ oldFont = SelectObject(dc, FontHandle(GetFont()));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  RECT edge = r;
  // The etched line starts at half the text height, so the caption sits across the top edge.
  edge.top += tm.tmHeight / 2;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  if (!caption_.empty()) {
    SIZE sz;
    GetTextExtentPoint32A(dc, caption_.c_str(), static_cast<int>(caption_.size()), &sz);
    // Clears the line behind the caption, from x 6 to 4 pixels past its width: a caption 40 pixels
    // wide clears 6 to 50, and the text is drawn at 8.
    RECT t{6, 0, 6 + sz.cx + 4, tm.tmHeight};
    FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ForeColor() == kDefaultColor ? GetSysColor(COLOR_BTNTEXT) : ForeColor());
    TextOutA(dc, 8, 0, caption_.c_str(), static_cast<int>(caption_.size()));
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK Frame::FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* self = static_cast<Frame*>(Control::FromHwnd(h));
  if (self) {
    Form::BusyGuard busy(self->Owner());
    LRESULT result = 0;
    // The form gets each message first, and its result is returned as it is.
    if (self->Owner().RouteControlMessage(m, w, l, result)) return result;
    switch (m) {
      case WM_ERASEBKGND:
        // The background is not erased, because Paint fills the whole client area.
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        self->Paint(dc);
        EndPaint(h, &ps);
        return 0;
      }
      case WM_SIZE:
        // The whole frame is repainted, since the border follows the client size.
        InvalidateRect(h, nullptr, TRUE);
        break;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontHandle(self->GetFont()));
      case WM_SETFONT:
        // WM_SETFONT is ignored; the frame's font comes only from SetFont, as WM_GETFONT reports.
        return 0;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        // Static and button children are drawn on the button-face colour that the frame paints.
        SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      default:
        break;
    }
  }
  return DefWindowProcA(h, m, w, l);
}

// --- Picture -----------------------------------------------------------------------------------

Picture::Picture(Form& owner, std::string name) : Control(owner, std::move(name)) {}

Control::NativeLook Picture::Look() const {
  // The image type is fixed at creation: SS_BITMAP when a bitmap is set, SS_ICON otherwise.
  return {"STATIC", static_cast<DWORD>(SS_NOTIFY | SS_CENTERIMAGE | (bitmap_ ? SS_BITMAP : SS_ICON)), 0, ""};
}

void Picture::AfterCreate() {
  if (icon_) SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon_));
  if (bitmap_) SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_));
}

void Picture::SetIcon(HICON icon) {
  icon_ = icon;
  // An icon and a bitmap are never kept together; setting one clears the other.
  bitmap_ = nullptr;
  if (hwnd_) SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void Picture::SetBitmap(HBITMAP bitmap) {
  bitmap_ = bitmap;
  icon_ = nullptr;
  if (hwnd_) SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

bool Picture::OnCommand(WORD code) {
  if (code == STN_CLICKED) Fire(Click);
  return true;
}

}  // namespace forms
