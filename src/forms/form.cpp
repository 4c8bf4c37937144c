/*
 * Implements Form, a top-level window that runs its controls, timers and menus through a fixed
 * life cycle. The first Form made registers one window class and a message filter that gives every
 * form keyboard navigation. Load creates the window hidden and passes `this` as the create
 * parameter; WndProc stores it in GWLP_USERDATA and hands each message to HandleMessage inside a
 * BusyGuard, and HandleMessage passes control messages on to the Control objects. RequestSync,
 * EndBusy and FlushSync batch native updates: a posted message sends them at once, or a timer
 * holds them back while busy_ is above zero. LoadedForms tracks loaded forms so that closing the
 * last one can post a quit.
 */
#include "forms/form.h"

#include <commctrl.h>

#include <algorithm>

#include "forms/menu.h"
#include "forms/timer.h"
#include "runtime/pump.h"
#include "runtime/windowclass.h"

namespace forms {

namespace {
// FromHwnd compares a window's class with this name, so only our own windows have their user data
// read as a Form pointer.
const char kFormClass[] = "VelkForm";
// A private message that FlushSync answers, so many RequestSync calls in a burst lead to one
// flush.
constexpr UINT kSyncMessage = WM_APP + 0x3F0;
constexpr UINT_PTR kSyncTimer = 0x7F3F;  // apart from the timers' ids, which count from 1000

// Load inserts a form once its window exists and Destroy erases it. Because it is a function-local
// static, it is built on first use.
std::set<Form*>& LoadedForms() {
  static std::set<Form*> forms;
  return forms;
}
bool g_quitWhenLastCloses = false;

// Controls that handle their own access keys (drawn controls whose captions the dialog keyboard
// handling does not read) are asked first.
// The message is a wide one: its character is taken as the code page spells it (an access key is
// one character of a caption).
bool TakeAccessKey(Form& form, const MSG& msg) {
  char key = 0;
  const wchar_t typed = static_cast<wchar_t>(msg.wParam);
  BOOL lacking = FALSE;
  // A character outside 16 bits, one the code page lacks or spells only by best fit, or a NUL,
  // never counts as an access key, so a best-fit substitute letter cannot fire a caption's key.
  if (msg.wParam > 0xFFFF ||
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &typed, 1, &key, 1, nullptr, &lacking) != 1 || lacking || !key)
    return false;
  // Alt+key (WM_SYSCHAR) skips this test and always looks for an access key.
  if (msg.message == WM_CHAR) {
    // A plain letter is an access key only where the focused control takes no characters.
    HWND focus = GetFocus();
    if (!focus || (SendMessageA(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
                   (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
      return false;
  }
  // The loop runs over a copy because a handler run by OnAccessKey may register or unregister
  // controls. The first visible, enabled control in tab order that claims the key wins.
  for (Control* c : std::vector<Control*>(form.Controls())) {
    HWND h = c->hWnd();
    if (h && IsWindowVisible(h) && IsWindowEnabled(h) && c->OnAccessKey(key)) return true;
  }
  return false;
}

// Enter and Escape press the form's buttons. A form is no dialog: the dialog manager would ask it
// for its default button and send it a cancel command, neither of which it answers.
bool PressKeyButton(Form& form, HWND top, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
  HWND focus = GetFocus();
  if (focus && focus != top && IsChild(top, focus) &&
      (SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE))
    return false;  // the control's own key
  Control* button = form.KeyButton(msg.wParam == VK_RETURN);
  HWND h = button ? button->hWnd() : nullptr;
  if (h && IsWindowVisible(h) && IsWindowEnabled(h)) SendMessageW(h, BM_CLICK, 0, 0);
  // This returns true even when no button was pressed, so IsDialogMessage never sees Enter or
  // Escape for a form.
  return true;
}

// Runs once per process, guarded by the static flag, which is set only after the common controls,
// the class and the filter are all in place. CS_DBLCLKS lets the form receive double clicks.
void RegisterFormClass(WNDPROC proc) {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                            ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  rt::RegisterWindowClass(kFormClass, proc, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Keyboard navigation (Tab, arrows, access keys) inside every form of ours.
  rt::SetMessageFilter([](MSG& msg) {
    // Each message is judged by its root window, so a key sent to a nested control is handled for
    // the form that holds it. Windows that are not forms pass untouched.
    HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Form* form = top ? Form::FromHwnd(top) : nullptr;
    if (!form) return false;
    // The checks run in this order: access keys, then Enter and Escape, then the dialog manager
    // for any other keyboard message. The first check that claims the message ends the chain.
    if ((msg.message == WM_SYSCHAR || msg.message == WM_CHAR) && TakeAccessKey(*form, msg)) return true;
    if (PressKeyButton(*form, top, msg)) return true;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR ||
        msg.message == WM_SYSCHAR || msg.message == WM_KEYUP)
      return IsDialogMessageW(top, &msg) != 0;
    return false;
  });
  done = true;
}
}  // namespace

// These bracket a handler the way BusyGuard does, but without a scope. Each BeginHandler needs
// exactly one EndHandler, because EndBusy decrements busy_ and may release a held sync.
void BeginHandler(Form& f) { ++f.busy_; }
void EndHandler(Form& f) { f.EndBusy(); }

// The caption starts as the name. The class is registered before any form can load.
Form::Form(std::string name) : name_(std::move(name)), caption_(name_) { RegisterFormClass(WndProc); }

// Every registered control is told to forget its native window, whether or not the form was ever
// loaded.
Form::~Form() {
  if (hwnd_) Destroy();
  if (backBrush_) DeleteObject(backBrush_);
  for (Control* c : controls_) c->ForgetNative();
}

// Returns null once Destroy has run, because Destroy clears GWLP_USERDATA before destroying the
// window.
Form* Form::FromHwnd(HWND h) {
  if (!h) return nullptr;
  char cls[32];
  if (!GetClassNameA(h, cls, sizeof cls) || lstrcmpA(cls, kFormClass) != 0) return nullptr;
  return reinterpret_cast<Form*>(GetWindowLongPtrA(h, GWLP_USERDATA));
}

void Form::SetQuitWhenLastFormCloses(bool quit) { g_quitWhenLastCloses = quit; }

namespace {
std::vector<DefaultInstanceBase*>& DefaultInstances() {
  static std::vector<DefaultInstanceBase*> instances;
  return instances;
}
}  // namespace

// Each default instance adds itself to the registry when made and removes itself when destroyed,
// so ResetDefaultInstances only sees live objects.
DefaultInstanceBase::DefaultInstanceBase() { DefaultInstances().push_back(this); }
DefaultInstanceBase::~DefaultInstanceBase() { std::erase(DefaultInstances(), this); }

void ResetDefaultInstances() {
  // The last made first: a window made later may lean on one made before it. Over a copy, as
  // throwing a window away may make or end another default instance.
  std::vector<DefaultInstanceBase*> instances = DefaultInstances();
  // Before resetting an entry, the loop checks it is still in the registry; resetting a later one
  // may have destroyed it.
  for (auto it = instances.rbegin(); it != instances.rend(); ++it)
    if (std::find(DefaultInstances().begin(), DefaultInstances().end(), *it) != DefaultInstances().end())
      (*it)->Reset();
}
int Form::LoadedFormCount() { return static_cast<int>(LoadedForms().size()); }

// Registration order is the default tab order and the order in which native windows are made.
void Form::Register(Control* c) { controls_.push_back(c); }
// Example: with controls_ {A,B,C,D} and order {C,X,A,C}, X is dropped as unregistered and the
// second C as a duplicate, giving {C,A,B,D}.
void Form::SetTabOrder(std::initializer_list<Control*> order) {
  std::vector<Control*> sorted;
  for (Control* c : order)
    if (std::find(controls_.begin(), controls_.end(), c) != controls_.end() &&
        std::find(sorted.begin(), sorted.end(), c) == sorted.end())
      sorted.push_back(c);
  for (Control* c : controls_)
    if (std::find(sorted.begin(), sorted.end(), c) == sorted.end()) sorted.push_back(c);
  controls_ = std::move(sorted);
}
// Clears the cancel button and any pending sync, so neither KeyButton nor FlushSync later reaches
// a control that is gone.
void Form::Unregister(Control* c) {
  std::erase(controls_, c);
  if (cancelButton_ == c) cancelButton_ = nullptr;
  pendingSync_.erase(c);
}
void Form::Register(Timer* t) { timers_.push_back(t); }
void Form::Unregister(Timer* t) { std::erase(timers_, t); }
void Form::Register(MenuItem* m) { menus_.push_back(m); }
void Form::Unregister(MenuItem* m) { std::erase(menus_, m); }

// --- life cycle ------------------------------------------------------------------------------------

DWORD Form::Style() const {
  DWORD s = WS_CLIPCHILDREN;
  switch (border_) {
    case Border::None: s |= WS_POPUP; break;
    case Border::Sizable: s |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
    case Border::FixedSingle: s |= WS_OVERLAPPED | WS_CAPTION | WS_BORDER; break;
    case Border::FixedDialog: s |= WS_POPUP | WS_CAPTION | WS_DLGFRAME; break;
    case Border::FixedToolWindow: s |= WS_OVERLAPPED | WS_CAPTION; break;
  }
  if (controlBox_ && border_ != Border::None) {
    s |= WS_SYSMENU;
    if (minButton_ && border_ != Border::FixedDialog) s |= WS_MINIMIZEBOX;
    if (maxButton_ && border_ != Border::FixedDialog) s |= WS_MAXIMIZEBOX;
  }
  if (!enabled_) s |= WS_DISABLED;
  return s;
}

DWORD Form::ExStyle() const {
  DWORD s = WS_EX_CONTROLPARENT;
  if (border_ == Border::FixedDialog) s |= WS_EX_DLGMODALFRAME;
  if (border_ == Border::FixedToolWindow) s |= WS_EX_TOOLWINDOW;
  // A tool window is not forced into the taskbar.
  if (showInTaskbar_ && border_ != Border::FixedToolWindow) s |= WS_EX_APPWINDOW;
  if (topmost_) s |= WS_EX_TOPMOST;
  return s;
}

// Converts the stored client size, in twips, into the outer size in pixels for the current styles.
// The test for a menu bar matches BuildMenuBar's, so the two sizes agree. It reads clientW_ and
// clientH_ rather than the live window.
void Form::OuterFromClient(int& w, int& h) const {
  RECT r{0, 0, ToPixels(clientW_), ToPixels(clientH_)};
  bool hasMenu = std::any_of(menus_.begin(), menus_.end(), [](MenuItem* m) { return !m->Parent() && m->Visible(); });
  AdjustWindowRectEx(&r, Style(), hasMenu, ExStyle());
  w = r.right - r.left;
  h = r.bottom - r.top;
}

void Form::Load() {
  // A second Load while one is running, or once the window exists, does nothing.
  if (hwnd_ || loading_) return;
  terminated_ = false;
  BusyGuard busy(*this);
  if (!initialized_) {
    initialized_ = true;
    Form_Initialize();
    // Form_Initialize may itself load the form or unload it; either way this Load stops.
    if (hwnd_ || terminated_) return;
  }
  loading_ = true;
  int w, h;
  OuterFromClient(w, h);
  int x = left_ < 0 ? CW_USEDEFAULT : ToPixels(left_);
  int y = top_ < 0 ? CW_USEDEFAULT : ToPixels(top_);
  // `this` travels as lpCreateParams so WndProc can bind it at WM_NCCREATE. hwnd_ is set only once
  // the call returns, so messages sent during creation reach HandleMessage with a null h.
  HWND created = CreateWindowExA(ExStyle(), kFormClass, caption_.c_str(), Style(), x, y, w, h, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), this);
  // When the window cannot be made, the form simply stays unloaded, and Form_Initialize is not run
  // again on the next Load.
  if (!created) {
    loading_ = false;
    return;
  }
  hwnd_ = created;
  LoadedForms().insert(this);
  if (iconBig_) SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
  if (iconSmall_) SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));
  BuildMenuBar();
  // The loop runs over a copy because making a native window may register more controls. Only
  // controls whose Container() is null are made here.
  for (Control* c : std::vector<Control*>(controls_))
    if (!c->Container()) c->EnsureNative();
  Form_Load();
  loading_ = false;
  // Form_Load may unload the form; timers start only if it is still loaded.
  if (hwnd_)
    for (Timer* t : timers_) t->Start();
}

void Form::Show() {
  if (!hwnd_) Load();
  if (!hwnd_) return;  // unloaded itself while loading
  visible_ = true;
  ApplyWindowState();
  // A minimized form is not brought forward, which matches the non-activating SW_SHOWMINNOACTIVE.
  if (hwnd_ && windowState_ != kMinimized) {
    BringWindowToTop(hwnd_);
    SetForegroundWindow(hwnd_);
  }
}

void Form::ApplyWindowState() {
  int cmd = SW_SHOWNORMAL;
  if (windowState_ == kMinimized) cmd = SW_SHOWMINNOACTIVE;
  if (windowState_ == kMaximized) cmd = SW_SHOWMAXIMIZED;
  ShowWindow(hwnd_, cmd);
}

void Form::Hide() {
  visible_ = false;
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Form::Unload() { return RunUnload(kFormCode, true); }

// Returns true when the form ends up unloaded. unloading_ stops a nested unload, which then
// returns false while the window still exists. A nonzero Cancel keeps the form. A handler that
// destroys the window itself gets true without Form_Terminate.
bool Form::RunUnload(int mode, bool askFirst) {
  if (!hwnd_ || unloading_) return !hwnd_;
  BusyGuard busy(*this);
  unloading_ = true;
  int cancel = 0;
  if (askFirst) Form_QueryUnload(cancel, mode);
  if (!cancel && hwnd_) Form_Unload(cancel);
  if (cancel || !hwnd_) {
    unloading_ = false;
    return !hwnd_;
  }
  Destroy();
  unloading_ = false;
  // terminated_ makes DefaultInstance build a fresh object on next use. Clearing initialized_
  // makes a later Load of this object run Form_Initialize again.
  Form_Terminate();
  terminated_ = true;
  initialized_ = false;
  if (g_quitWhenLastCloses && LoadedForms().empty()) PostQuitMessage(0);
  return true;
}

// hwnd_ and GWLP_USERDATA are cleared before DestroyWindow, so the messages sent while the window
// is destroyed go to DefWindowProcA and run no handler. Pending syncs are dropped because they
// have no window left.
void Form::Destroy() {
  for (Timer* t : timers_) t->Stop();
  HWND h = hwnd_;
  hwnd_ = nullptr;
  LoadedForms().erase(this);
  visible_ = false;
  syncPosted_ = syncTimed_ = false;
  pendingSync_.clear();
  if (h) {
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
    DestroyWindow(h);
  }
  toolTip_ = nullptr;  // owned by the form's window: destroyed with it
  menuBar_ = nullptr;  // attached to the window: destroyed with it
  for (Control* c : controls_) c->ForgetNative();
}

// --- properties --------------------------------------------------------------------------------

void Form::SetCaption(const std::string& c) {
  caption_ = c;
  if (hwnd_) SetWindowTextA(hwnd_, c.c_str());
}

void Form::SetEnabled(bool e) {
  enabled_ = e;
  if (hwnd_) EnableWindow(hwnd_, e);
}

void Form::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

// An out-of-range state is ignored. A hidden or unloaded form only stores the state, which
// ApplyWindowState uses at the next Show.
void Form::SetWindowState(int state) {
  if (state < kNormal || state > kMaximized) return;
  windowState_ = state;
  if (hwnd_ && visible_) {
    int cmd = state == kMinimized ? SW_MINIMIZE : state == kMaximized ? SW_MAXIMIZE : SW_RESTORE;
    ShowWindow(hwnd_, cmd);
  }
}

void Form::SetTopmost(bool topmost) {
  topmost_ = topmost;
  if (hwnd_)
    SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::SetBackColor(COLORREF c) {
  backColor_ = c;
  if (backBrush_) DeleteObject(backBrush_);
  // kDefaultColor keeps no brush, and HandleMessage then paints with the system button face.
  backBrush_ = c == kDefaultColor ? nullptr : CreateSolidBrush(c);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::SetIcon(HICON big, HICON small) {
  iconBig_ = big;
  iconSmall_ = small;
  if (hwnd_) {
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
}

// A negative width or height keeps that outer dimension. The change in outer size is added to the
// client size: with an outer width of 333 pixels and ToPixels(width) of 400, clientW_ grows by
// ToTwips(67). Before load, left_ and top_ only take effect at creation.
void Form::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  if (width >= 0 || height >= 0) {
    int ow, oh;
    OuterFromClient(ow, oh);
    int tw = width >= 0 ? ToPixels(width) : ow;
    int th = height >= 0 ? ToPixels(height) : oh;
    // Keep the client size in step with the outer size asked for.
    clientW_ += ToTwips(tw - ow);
    clientH_ += ToTwips(th - oh);
  }
  if (hwnd_) {
    int w, h;
    OuterFromClient(w, h);
    SetWindowPos(hwnd_, nullptr, ToPixels(left_), ToPixels(top_), w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A loaded form reports its live position; an unloaded one reports the stored position, with the
// default -1 shown as 0.
int Form::Left() const {
  if (hwnd_) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return ToTwips(r.left);
  }
  return left_ < 0 ? 0 : left_;
}

int Form::Top() const {
  if (hwnd_) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return ToTwips(r.top);
  }
  return top_ < 0 ? 0 : top_;
}

// Width is always derived from the stored client size and styles, never from GetWindowRect.
int Form::Width() const {
  int w, h;
  OuterFromClient(w, h);
  return ToTwips(w);
}

int Form::Height() const {
  int w, h;
  OuterFromClient(w, h);
  return ToTwips(h);
}

void Form::SetClientSize(int widthTwips, int heightTwips) {
  clientW_ = widthTwips;
  clientH_ = heightTwips;
  if (hwnd_) {
    int w, h;
    OuterFromClient(w, h);
    SetWindowPos(hwnd_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int Form::ScreenWidth() { return ToTwips(GetSystemMetrics(SM_CXSCREEN)); }
int Form::ScreenHeight() { return ToTwips(GetSystemMetrics(SM_CYSCREEN)); }

// Uses the outer size, so the frame is centred too. Before load this sets the position the window
// is created at.
void Form::CenterOnScreen() { Move((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2); }

// The tool tip window is made on first request and owned by the form's window. It is null while
// the form is not loaded.
HWND Form::ToolTipWindow() {
  if (!toolTip_ && hwnd_) {
    toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  }
  return toolTip_;
}

// --- keyboard ------------------------------------------------------------------------------------

Control* Form::KeyButton(bool enter) const {
  // Escape can only press the cancel button. For Enter, a push button of this form that has the
  // focus wins; otherwise it is the first control in tab order that reports IsDefaultButton.
  if (!enter) return cancelButton_;
  // A push button with the focus is the one Enter presses, as it shows itself the default.
  HWND focus = GetFocus();
  Control* focused = Control::FromHwnd(focus);
  if (focused && &focused->Owner() == this &&
      (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
    return focused;
  for (Control* c : controls_)
    if (c->IsDefaultButton()) return c;
  return nullptr;
}

// --- menus -------------------------------------------------------------------------------------

void Form::BuildMenuBar() {
  if (!hwnd_) return;
  std::vector<MenuItem*> top;
  for (MenuItem* m : menus_)
    if (!m->Parent() && m->Visible()) top.push_back(m);
  HMENU old = menuBar_;
  menuBar_ = nullptr;
  if (!top.empty()) {
    menuBar_ = CreateMenu();
    for (MenuItem* m : top) {
      UINT flags = MF_STRING | (m->Enabled() ? MF_ENABLED : MF_GRAYED);
      if (m->Items().empty())
        AppendMenuA(menuBar_, flags, static_cast<UINT_PTR>(m->Id()), m->Caption().c_str());
      else
        AppendMenuA(menuBar_, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(m->BuildPopup()), m->Caption().c_str());
    }
  }
  if (menuBar_ || old) SetMenu(hwnd_, menuBar_);
  if (old) DestroyMenu(old);
}

void Form::MenuChanged() {
  if (hwnd_) BuildMenuBar();
}

MenuItem* Form::PopupMenu(MenuItem& menu) {
  if (!hwnd_) return nullptr;
  HMENU m = menu.BuildPopup();
  POINT pt;
  GetCursorPos(&pt);
  SetForegroundWindow(hwnd_);
  // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and 0 means nothing was
  // chosen. Making the window foreground before the call and posting WM_NULL after is the usual
  // way to let a click elsewhere close the menu.
  int cmd = TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x, pt.y, 0, hwnd_, nullptr);
  PostMessageA(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(m);
  MenuItem* chosen = cmd ? menu.FindById(cmd) : nullptr;
  if (chosen) chosen->PerformClick();
  return chosen;
}

// --- deferred native updates ---------------------------------------------------------------------

void Form::RequestSync(Control* c) {
  if (!hwnd_) return;
  pendingSync_.insert(c);
  if (syncPosted_ || syncTimed_) return;
  // Unsigned subtraction keeps this right across a GetTickCount wrap. Example: busy, with the last
  // sync 200 ms ago, sets the timer for 300 ms. When the timer cannot be set, the code falls back
  // to posting the message.
  DWORD since = GetTickCount() - lastSync_;
  if (busy_ > 0 && since < kBusySyncGapMs) {
    syncTimed_ = SetTimer(hwnd_, kSyncTimer, kBusySyncGapMs - since, nullptr) != 0;
    if (syncTimed_) return;
  }
  syncPosted_ = PostMessageA(hwnd_, kSyncMessage, 0, 0) != 0;
}

void Form::EndBusy() {
  // Only the outermost handler's return releases a sync that is waiting on the timer.
  if (--busy_ > 0 || !syncTimed_ || !hwnd_) return;
  // The last handler has returned: what waited for its timer follows now.
  KillTimer(hwnd_, kSyncTimer);
  syncTimed_ = false;
  if (!syncPosted_) syncPosted_ = PostMessageA(hwnd_, kSyncMessage, 0, 0) != 0;
}

void Form::FlushSync() {
  if (syncTimed_ && hwnd_) KillTimer(hwnd_, kSyncTimer);
  syncPosted_ = syncTimed_ = false;
  std::set<Control*> pending;
  // Swapping out the set first means a SyncNow that requests again lands in a fresh set and
  // triggers a new post, and the loop never runs over a set being changed.
  pending.swap(pendingSync_);
  {
    rt::WindowWorkFirst first;
    for (Control* c : pending) c->SyncNow();
  }
  lastSync_ = GetTickCount();
}

// --- messages ------------------------------------------------------------------------------------

bool Form::RouteControlMessage(UINT m, WPARAM w, LPARAM l, LRESULT& result) {
  // The control is found from the message's window handle. Commands from menus and accelerators
  // carry no such handle and fall through to HandleMessage.
  switch (m) {
    case WM_COMMAND:
      if (Control* c = Control::FromHwnd(reinterpret_cast<HWND>(l))) {
        c->OnCommand(HIWORD(w));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(l);
      if (Control* c = Control::FromHwnd(nm->hwndFrom)) return c->OnNotify(nm, result);
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (Control* c = Control::FromHwnd(reinterpret_cast<HWND>(l))) {
        if (HBRUSH b = c->OnColor(reinterpret_cast<HDC>(w))) {
          result = reinterpret_cast<LRESULT>(b);
          return true;
        }
      }
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Control* c = Control::FromHwnd(reinterpret_cast<HWND>(l))) {
        c->OnScroll(LOWORD(w));
        result = 0;
        return true;
      }
      return false;
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      if (Control* c = Control::FromHwnd(d->hwndItem)) {
        result = c->OnDrawItem(d);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK Form::WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // WM_NCCREATE is among the first messages a new window receives; storing `this` here binds every
  // later message to the form.
  if (m == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<Form*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  // A window whose stored form now owns a different window goes to default handling. Every message
  // a form handles counts as busy, so a sync it requests waits for its return.
  if (!self || (self->hwnd_ && self->hwnd_ != h)) return DefWindowProcA(h, m, w, l);
  BusyGuard busy(*self);
  return self->HandleMessage(h, m, w, l);
}

LRESULT Form::HandleMessage(HWND window, UINT m, WPARAM w, LPARAM l) {
  HWND h = hwnd_;  // null while the window is being created
  LRESULT result = 0;
  // Handling runs in this order: the subclass's WindowMessage (once the window exists), then
  // routing to controls, then the form's own cases, then DefWindowProcA.
  if (h && WindowMessage(m, w, l, result)) return result;
  if (RouteControlMessage(m, w, l, result)) return result;
  switch (m) {
    case WM_COMMAND:
      // Menu commands have lParam 0 and notification code 0. The loop runs over a copy because a
      // Click handler may change the menus.
      if (l == 0 && HIWORD(w) == 0) {
        for (MenuItem* item : std::vector<MenuItem*>(menus_))
          if (item->Id() == LOWORD(w)) {
            item->PerformClick();
            return 0;
          }
      }
      break;
    // Reached only when no control supplied its own brush.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (backBrush_) {
        SetBkColor(reinterpret_cast<HDC>(w), backColor_);
        return reinterpret_cast<LRESULT>(backBrush_);
      }
      SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_ERASEBKGND:
      if (backBrush_) {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(w), &r, backBrush_);
        return 1;
      }
      break;
    case WM_SIZE:
      // While minimized the client size is left as it was. Otherwise it is stored back in twips,
      // so ScaleWidth follows the user's resizing.
      if (!h) break;
      if (w == SIZE_MINIMIZED) {
        windowState_ = kMinimized;
      } else {
        windowState_ = w == SIZE_MAXIMIZED ? kMaximized : kNormal;
        RECT r;
        GetClientRect(h, &r);
        clientW_ = ToTwips(r.right);
        clientH_ = ToTwips(r.bottom);
      }
      for (Control* c : controls_) {
        if (!c->HasNative()) continue;
        if (!c->Container()) c->FollowView();  // a control the new size brings into view, or parks
        c->OnParentSized();
      }
      Form_Resize();
      return 0;
    case WM_ACTIVATE:
      // Activation during Load does not raise Form_Activate.
      if (h && LOWORD(w) != WA_INACTIVE && !loading_) Form_Activate();
      break;
    case WM_TIMER:
      if (w == kSyncTimer) {
        FlushSync();
        return 0;
      }
      for (Timer* t : std::vector<Timer*>(timers_))
        if (t->Id() == static_cast<int>(w)) {
          t->Tick();
          return 0;
        }
      break;
    case WM_CLOSE:
      // WM_CLOSE is never passed to DefWindowProcA, which would destroy the window; RunUnload
      // decides whether the form closes.
      RunUnload(kFormControlMenu, true);
      return 0;
    case WM_QUERYENDSESSION: {
      int cancel = 0;
      // Only asks; a nonzero Cancel returns FALSE, which objects to ending the session.
      Form_QueryUnload(cancel, kAppWindows);
      return cancel ? FALSE : TRUE;
    }
    case WM_ENDSESSION:
      // A nonzero wParam means the session really ends, so the form unloads without asking again.
      if (w) RunUnload(kAppWindows, false);
      return 0;
    case kSyncMessage:
      FlushSync();
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // Only top-level windows hear of a new colour scheme: tell the controls.
      for (Control* c : std::vector<Control*>(controls_))
        if (c->HasNative()) SendMessageA(c->hWnd(), m, w, l);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, m, w, l);
}

}  // namespace forms
