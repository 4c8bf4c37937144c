/*
 * Gives every form control its shared behaviour: each Control registers with its owning Form when
 * built and unregisters when destroyed, and it keeps its own position, visibility, enabled state,
 * colours, font and tooltip. Its native window is created lazily, only once the form is loaded and
 * every container above it is visible. The window is tagged with a property so FromHwnd can map a
 * handle back to the control. It is also subclassed, so mouse messages reach the control's event
 * callbacks before SubclassProc and the default procedure. Moving or showing a container reaches
 * its children through the form's control list.
 */
#include "forms/control.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "forms/controls.h"
#include "forms/form.h"
#include "runtime/files.h"

namespace forms {

namespace {
// The property that carries the Control pointer; it is removed on teardown or WM_NCDESTROY, so
// FromHwnd then gets null for that window.
const char kControlProp[] = "VelkControl";

// Orders by every field that CreateFontA uses, so fonts that differ in any one of them get
// separate cache entries.
struct FontKey {
  Font f;
  bool operator<(const FontKey& o) const {
    return std::tie(f.name, f.size, f.bold, f.italic, f.underline) <
           std::tie(o.f.name, o.f.size, o.f.bold, o.f.italic, o.f.underline);
  }
};
}  // namespace

// Each distinct font is created once and its handle is shared by every control that uses it, for
// the life of the process.
HFONT FontHandle(const Font& f) {
  static std::map<FontKey, HFONT> cache;
  auto it = cache.find(FontKey{f});
  if (it != cache.end()) return it->second;
  HDC dc = GetDC(nullptr);
  // Points become a negative height (character height, not cell height) at the screen's DPI; the
  // size is scaled by 100 and rounded so fractions survive MulDiv, e.g. 8.25 pt at 96 DPI gives
  // -MulDiv(825, 96, 7200) = -11.
  int height = -MulDiv(static_cast<int>(f.size * 100 + 0.5), GetDeviceCaps(dc, LOGPIXELSY), 7200);
  ReleaseDC(nullptr, dc);
  HFONT h = CreateFontA(height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        f.name.c_str());
  // A failed creation falls back to the stock GUI font, and that is cached too, so the failure is
  // not retried.
  if (!h) h = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  cache[FontKey{f}] = h;
  return h;
}

Control::Control(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) { owner_.Register(this); }

// The index in the owner's control list, which is the order of registration; it equals the list's
// size if the control is absent.
int Control::TabIndex() const {
  const auto& all = owner_.Controls();
  return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

// The subclass and property are removed first, so messages sent while the window is destroyed no
// longer reach Subclass or FromHwnd for this object.
Control::~Control() {
  if (hwnd_) {
    RemoveWindowSubclass(hwnd_, Subclass, 1);
    RemovePropA(hwnd_, kControlProp);
    DestroyWindow(hwnd_);
  }
  if (backBrush_) DeleteObject(backBrush_);
  owner_.Unregister(this);
}

Control* Control::FromHwnd(HWND h) {
  return h ? static_cast<Control*>(GetPropA(h, kControlProp)) : nullptr;
}

// A control counts as shown only if it and every container above it are visible.
bool Control::ShownInContainer() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->visible_) return false;
  return true;
}

// A control lying wholly outside its container, e.g. starting at 500 pixels in a frame 400 pixels
// wide, counts as out of view even while Visible.
bool Control::InView() const {
  // In pixels, as the native windows stand.
  int w = ToPixels(container_ ? container_->width_ : owner_.ScaleWidth());
  int h = ToPixels(container_ ? container_->height_ : owner_.ScaleHeight());
  int left = ToPixels(left_), top = ToPixels(top_);
  return left < w && top < h && left + ToPixels(width_) > 0 && top + ToPixels(height_) > 0;
}

// ShowWindow runs only when the native state differs; SW_SHOWNA shows the window without
// activating it.
void Control::FollowView() {
  if (!hwnd_) return;
  bool show = visible_ && InView();
  if (show != ((GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0)) ShowWindow(hwnd_, show ? SW_SHOWNA : SW_HIDE);
}

HWND Control::ParentNative() const {
  return container_ ? container_->hWnd() : owner_.hWnd();
}

// When a precondition is missing, nothing is created; a later SetVisible on the control or its
// container calls this again.
void Control::EnsureNative() {
  if (hwnd_ || !owner_.IsLoaded() || !ShownInContainer()) return;
  if (container_ && !container_->HasNative()) {
    container_->EnsureNative();  // creates this control too, with its other children
    return;
  }
  HWND parent = ParentNative();
  if (!parent) return;
  NativeLook s = Look();
  // Controls placed outside their container start hidden.
  DWORD style = s.style | WS_CHILD | WS_CLIPSIBLINGS | (InView() ? WS_VISIBLE : 0);
  if (!enabled_) style |= WS_DISABLED;
  int id = owner_.NextControlId();
  HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  if (s.wide)
    hwnd_ = CreateWindowExW(s.exStyle, rt::ToWide(s.className).c_str(), rt::ToWide(s.text).c_str(), style,
                            ToPixels(left_), ToPixels(top_), ToPixels(width_), ToPixels(height_), parent, menu,
                            GetModuleHandleW(nullptr), nullptr);
  else
    hwnd_ = CreateWindowExA(s.exStyle, s.className, s.text.c_str(), style, ToPixels(left_), ToPixels(top_),
                            ToPixels(width_), ToPixels(height_), parent, menu, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) return;
  // The property and subclass are in place before AfterCreate, so messages sent there are already
  // routed through Subclass.
  SetPropA(hwnd_, kControlProp, this);
  SetWindowSubclass(hwnd_, Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(font_)), FALSE);
  AfterCreate();
  if (!toolTip_.empty()) UpdateToolTip();
}

// Runs on WM_NCDESTROY: the tooltip registration went with the window, so a later EnsureNative
// registers it again.
void Control::ForgetNative() {
  hwnd_ = nullptr;
  toolRegistered_ = false;
}

// A negative width or height keeps the current one, so Move(left, top, -1, -1) only repositions.
void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  if (width >= 0) width_ = width;
  if (height >= 0) height_ = height;
  if (hwnd_) {
    SetWindowPos(hwnd_, nullptr, ToPixels(left_), ToPixels(top_), ToPixels(width_), ToPixels(height_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    FollowView();
  }
  // What of a frame's controls is in view follows its size.
  if (IsContainer())
    for (Control* c : owner_.Controls())
      if (c->container_ == this) c->FollowView();
}

// Showing a control with no window creates one; showing a container that has a window creates the
// children skipped while it was hidden.
void Control::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (hwnd_) {
    FollowView();
    if (v && IsContainer()) {
      for (Control* c : owner_.Controls())
        if (c->container_ == this) c->EnsureNative();
    }
  } else if (v) {
    EnsureNative();
  }
}

void Control::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  if (hwnd_) EnableWindow(hwnd_, v);
  EnabledChanged();
}

void Control::SetToolTipText(const std::string& text) {
  if (toolTip_ == text) return;
  toolTip_ = text;
  if (hwnd_) UpdateToolTip();
}

void Control::UpdateToolTip() {
  HWND tip = owner_.ToolTipWindow();
  if (!tip || !hwnd_) return;
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = owner_.hWnd();
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  ti.lpszText = const_cast<char*>(toolTip_.c_str());
  // If adding fails, toolRegistered_ stays false and the next update tries to add the tool again.
  if (!toolRegistered_) {
    toolRegistered_ = SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
  } else {
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // An empty text deactivates the form's whole tooltip window, not only this tool.
  SendMessageA(tip, TTM_ACTIVATE, !toolTip_.empty(), 0);
}

void Control::SetFont(const Font& f) {
  font_ = f;
  if (hwnd_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(font_)), TRUE);
  FontChanged();
}

void Control::SetForeColor(COLORREF c) {
  foreColor_ = c;
  Invalidate();
}

// kDefaultColor means no brush of its own; OnColor then paints with the button face.
void Control::SetBackColor(COLORREF c) {
  backColor_ = c;
  if (backBrush_) DeleteObject(backBrush_);
  backBrush_ = c == kDefaultColor ? nullptr : CreateSolidBrush(c);
  Invalidate();
}

void Control::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

// Returns null when nothing is customised, so default painting applies; a transparent control
// draws its text over the parent through the null brush.
HBRUSH Control::OnColor(HDC dc) {
  if (foreColor_ == kDefaultColor && backColor_ == kDefaultColor && !transparent_) return nullptr;
  if (foreColor_ != kDefaultColor) SetTextColor(dc, foreColor_);
  if (transparent_) {
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  if (backBrush_) {
    SetBkColor(dc, backColor_);
    return backBrush_;
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

// Reparents at once only if both windows exist; otherwise container_ decides the parent when the
// window is created.
void Control::SetContainer(Frame* frame) {
  container_ = frame;
  if (hwnd_ && frame && frame->hWnd()) {
    SetParent(hwnd_, frame->hWnd());
    FollowView();
  }
}

void Control::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

void Control::BringToFront() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::SetNativeText(const std::string& text) {
  if (hwnd_) SetWindowTextA(hwnd_, text.c_str());
}

LRESULT Control::SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) { return 0; }

LRESULT CALLBACK Control::Subclass(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<Control*>(ref);
  Form::BusyGuard busy(self->owner_);
  // The shift state comes from the wParam flags, and Alt from GetKeyState. A button of -1 means
  // the buttons currently held, as for a move. The short casts keep negative coordinates while the
  // mouse is captured outside the window.
  auto mouse = [&](const std::function<void(int, int, int, int)>& ev, int button) {
    if (!ev) return;
    int shift = ((w & MK_SHIFT) ? kShiftMask : 0) | ((w & MK_CONTROL) ? kCtrlMask : 0) |
                (GetKeyState(VK_MENU) < 0 ? kAltMask : 0);
    if (button < 0)
      button = ((w & MK_LBUTTON) ? kLeftButton : 0) | ((w & MK_RBUTTON) ? kRightButton : 0) |
               ((w & MK_MBUTTON) ? kMiddleButton : 0);
    ev(button, shift, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
  };
  switch (m) {
    case WM_MOUSEMOVE: mouse(self->MouseMove, -1); break;
    case WM_LBUTTONDOWN: mouse(self->MouseDown, kLeftButton); break;
    case WM_RBUTTONDOWN: mouse(self->MouseDown, kRightButton); break;
    case WM_LBUTTONUP: mouse(self->MouseUp, kLeftButton); break;
    case WM_RBUTTONUP: mouse(self->MouseUp, kRightButton); break;
    case WM_SETCURSOR:
      if (self->handCursor_) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    // The last message a window gets: the control drops its handle and SubclassProc is not called.
    case WM_NCDESTROY:
      RemoveWindowSubclass(h, Subclass, 1);
      RemovePropA(h, kControlProp);
      self->ForgetNative();
      return DefSubclassProc(h, m, w, l);
    default: break;
  }
  bool handled = false;
  LRESULT r = self->SubclassProc(h, m, w, l, handled);
  if (handled) return r;
  return DefSubclassProc(h, m, w, l);
}

}  // namespace forms
