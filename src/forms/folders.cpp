/*
 * Two controls for picking a place on disk: a drop-down of drives and an owner-drawn list of
 * folders. DriveListBox builds its entries ("c:" or "c: [label]") lazily on the first query and
 * copies them into the native combo box only when it has a window. FolderListBox keeps the chain
 * from the root down to the open folder, followed by that folder's sub-folders. Its indices are
 * relative: 0 and up are sub-folders, -1 is the open folder, -2 its parent, and so on, with the
 * native row being Depth() + 1 + index. Both controls set pushing_ while they change the native
 * control themselves, so OnCommand ignores notifications raised by those changes.
 */
#include "forms/folders.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "forms/form.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace forms {

namespace {
// Only ASCII letters count, so the result never depends on the locale.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "d", "d:", "d:\..." or "d: [label]": the drive letter, or 0.
char DriveLetterOf(const std::string& s) {
  if (s.empty() || !IsLetter(s[0])) return 0;
  // Clearing bit 0x20 upper-cases an ASCII letter, so "c: [Data]" and "C:\x" both give 'C'. "cd"
  // gives 0 because its second character is not ':'.
  if (s.size() == 1 || s[1] == ':') return static_cast<char>(s[0] & ~0x20);
  return 0;
}

// The full path of a folder given as an absolute path or as a drive; false for anything else.
bool ResolveFolder(const std::string& in, std::string& out) {
  std::string ask;
  // Only "X:" or "X: label" is read as a bare drive, which asks for that drive's current folder.
  // "C:\x" falls through to the absolute-path branch, and relative paths or wildcards are refused.
  if (in.size() >= 2 && IsLetter(in[0]) && in[1] == ':' && (in.size() == 2 || in[2] == ' '))
    ask = in.substr(0, 2);  // the drive's current folder
  else if (rt::IsAbsolutePath(in) && !rt::HasWildcard(in))
    ask = in;
  else
    return false;
  char buf[MAX_PATH];
  DWORD n = GetFullPathNameA(ask.c_str(), MAX_PATH, buf, nullptr);
  // When the buffer is too small, n is the size the path needs, so n >= MAX_PATH also means
  // failure.
  if (n == 0 || n >= MAX_PATH) return false;
  out = rt::WithoutTrailingSlash(std::string(buf, n));
  if (out.size() >= 2 && out[1] == ':') out[0] = static_cast<char>(out[0] & ~0x20);  // "C:", as the system writes it
  // The resolved path is checked again, because the system's full path may not be a form
  // IsAbsolutePath accepts.
  return rt::IsAbsolutePath(out);
}

// The sub-folders' paths as the code page spells them ("?" for a letter it lacks), and as the
// system names them.
bool ListSubFolders(const std::string& folder, std::vector<std::string>& out, std::vector<std::wstring>& wide) {
  std::vector<rt::FileEntry> entries;
  if (!rt::FolderExists(folder) || !rt::ListFolder(folder, "*", rt::ListWhat::Folders, entries)) return false;
  out.clear();
  wide.clear();
  for (const auto& e : entries) {
    if (rt::IsLink(e.attributes)) continue;
    out.push_back(rt::JoinPath(folder, e.name));
    wide.push_back(rt::JoinPath(rt::ToWide(folder), e.wide.empty() ? rt::ToWide(e.name) : e.wide));
  }
  return true;
}

// Climbs until the parent is empty, unchanged or not absolute, then reverses the chain, so the
// top-most folder comes first and path itself comes last.
std::vector<std::string> AncestorsOf(const std::string& path) {
  std::vector<std::string> chain{path};
  for (std::string p = path;;) {
    std::string parent = rt::ParentFolder(p);
    if (parent.empty() || parent == p || !rt::IsAbsolutePath(parent)) break;
    chain.push_back(parent);
    p = parent;
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// Both icons are fetched once and cached for the process, with index 1 holding the open folder.
// SHGFI_USEFILEATTRIBUTES means no file called "folder" has to exist. A failed fetch leaves a null
// icon and is retried on the next call.
HICON FolderIcon(bool open) {
  static HICON icons[2] = {};
  HICON& icon = icons[open ? 1 : 0];
  if (!icon) {
    SHFILEINFOA fi{};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0);
    if (SHGetFileInfoA("folder", FILE_ATTRIBUTE_DIRECTORY, &fi, sizeof fi, flags)) icon = fi.hIcon;
  }
  return icon;
}

std::string CurrentFolder() {
  char buf[MAX_PATH] = "";
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buf);
  // Falls back to "C:\" when the call fails or the path does not fit.
  return n > 0 && n < MAX_PATH ? rt::WithoutTrailingSlash(std::string(buf, n)) : std::string("C:\\");
}
}  // namespace

// --- DriveListBox ---------------------------------------------------------------------------------

DriveListBox::DriveListBox(Form& owner, std::string name) : Control(owner, std::move(name)) {}

Control::NativeLook DriveListBox::Look() const {
  return {"COMBOBOX", static_cast<DWORD>(CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP), 0, ""};
}

void DriveListBox::AfterCreate() {
  // The native height of a drop-down list includes its open list.
  SetWindowPos(hwnd_, nullptr, 0, 0, ToPixels(Width()), ToPixels(Height()) + 200, SWP_NOMOVE | SWP_NOZORDER);
  PushAll();
}

void DriveListBox::Fill() const {
  if (filled_) return;
  filled_ = true;
  // The selected entry, or the current folder on the first fill, is remembered as a drive letter,
  // so a refill keeps the same drive selected even when labels change.
  std::string chosen = listIndex_ >= 0 ? drives_[static_cast<size_t>(listIndex_)] : CurrentFolder();
  drives_.clear();
  char buf[512] = "";
  DWORD n = GetLogicalDriveStringsA(sizeof buf, buf);
  // GetLogicalDriveStringsA returns the length without the final null. A result of 0 or one that
  // does not fit skips the loop, which leaves an empty list and listIndex_ at -1.
  for (const char* p = buf; n && n < sizeof buf && *p; p += strlen(p) + 1) {
    std::string root = p;  // "C:\"
    std::string text = rt::LCase(root.substr(0, 2));
    // Only fixed drives are asked for their label: asking an empty floppy or CD drive stalls.
    char label[MAX_PATH + 1] = "";
    UINT type = GetDriveTypeA(root.c_str());
    if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
        GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0) && *label)
      text += std::string(" [") + label + "]";
    drives_.push_back(text);
  }
  // With no matching letter, for example when the current folder has no drive letter, the first
  // drive is selected.
  listIndex_ = drives_.empty() ? -1 : 0;
  char letter = DriveLetterOf(chosen);
  for (size_t i = 0; i < drives_.size(); ++i)
    if (DriveLetterOf(drives_[i]) == letter) listIndex_ = static_cast<int>(i);
}

void DriveListBox::PushAll() {
  if (!hwnd_) return;
  Fill();
  // CB_RESETCONTENT and CB_ADDSTRING take the entries in drives_ order, so combo indices equal
  // drives_ indices.
  pushing_ = true;
  SendMessageA(hwnd_, CB_RESETCONTENT, 0, 0);
  for (const auto& d : drives_) SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.c_str()));
  SendMessageA(hwnd_, CB_SETCURSEL, listIndex_, 0);
  pushing_ = false;
}

const std::string& DriveListBox::Drive() const {
  // The static empty string keeps the returned reference valid when nothing is selected.
  static const std::string none;
  Fill();
  return listIndex_ >= 0 ? drives_[static_cast<size_t>(listIndex_)] : none;
}

int DriveListBox::ListCount() const {
  Fill();
  return static_cast<int>(drives_.size());
}

std::string DriveListBox::List(int index) const {
  Fill();
  return index >= 0 && index < ListCount() ? drives_[static_cast<size_t>(index)] : std::string();
}

int DriveListBox::ListIndex() const {
  Fill();
  return listIndex_;
}

bool DriveListBox::SetListIndex(int index) {
  Fill();
  if (index < 0 || index >= ListCount()) return false;
  // Choosing the entry already selected returns true without firing Change. Out-of-range indices
  // return false and change nothing.
  if (index == listIndex_) return true;
  listIndex_ = index;
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, CB_SETCURSEL, index, 0);
    pushing_ = false;
  }
  Fire(Change);
  return true;
}

bool DriveListBox::SetDrive(const std::string& drive) {
  // Only the letter is compared, so "d", "D:" and "d:\x" all select drive d.
  char letter = DriveLetterOf(drive);
  if (!letter) return false;
  for (int i = 0; i < ListCount(); ++i)
    if (DriveLetterOf(List(i)) == letter) return SetListIndex(i);
  return false;
}

void DriveListBox::Refresh() {
  // The first Fill makes listIndex_ meaningful before the cache is dropped, so the refill keeps
  // that drive selected.
  Fill();
  filled_ = false;
  Fill();
  PushAll();
}

bool DriveListBox::OnCommand(WORD code) {
  if (!hwnd_ || pushing_) return false;
  if (code == CBN_SELCHANGE) {
    int i = static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
    if (i >= 0) SetListIndex(i);
  }
  return true;
}

// --- FolderListBox --------------------------------------------------------------------------------

FolderListBox::FolderListBox(Form& owner, std::string name) : Control(owner, std::move(name)) {}

Control::NativeLook FolderListBox::Look() const {
  DWORD s = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
  return {"LISTBOX", s, WS_EX_CLIENTEDGE, ""};
}

// The item height is the font's text height, at least 16 so the icon fits, plus 2.
void FolderListBox::AfterCreate() {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, FontHandle(GetFont()));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, std::max<int>(16, tm.tmHeight) + 2);
  PushAll();
}

void FolderListBox::EnsureListed() const {
  if (listed_) return;
  listed_ = true;
  // An empty path_ stands for the process's current folder. A folder that cannot be listed still
  // gets its ancestor chain, with no sub-folders.
  if (path_.empty()) path_ = CurrentFolder();
  ancestors_ = AncestorsOf(path_);
  if (!ListSubFolders(path_, subs_, subsWide_)) {
    subs_.clear();
    subsWide_.clear();
  }
}

int FolderListBox::Depth() const {
  EnsureListed();
  return static_cast<int>(ancestors_.size()) - 1;
}

const std::string& FolderListBox::Path() const {
  EnsureListed();
  return path_;
}

bool FolderListBox::SetPath(const std::string& path) {
  EnsureListed();
  std::string full;
  std::vector<std::string> subs;
  std::vector<std::wstring> wide;
  // The path is resolved and listed into locals first, so on failure the control keeps its old
  // folder.
  if (!ResolveFolder(path, full) || !ListSubFolders(full, subs, wide)) return false;
  // The comparison ignores case, so "c:\Foo" after "C:\foo" refreshes the list without firing
  // Change.
  bool moved = !rt::EqualsNoCase(full, path_);
  path_ = full;
  ancestors_ = AncestorsOf(full);
  subs_ = std::move(subs);
  subsWide_ = std::move(wide);
  listIndex_ = -1;
  PushAll();
  if (moved) Fire(Change);
  return true;
}

void FolderListBox::Refresh() {
  EnsureListed();
  std::vector<std::string> subs;
  std::vector<std::wstring> wide;
  // On failure the old list stays.
  if (!ListSubFolders(path_, subs, wide)) return;
  subs_ = std::move(subs);
  subsWide_ = std::move(wide);
  listIndex_ = -1;
  PushAll();
}

int FolderListBox::ListCount() const {
  EnsureListed();
  return static_cast<int>(subs_.size());
}

std::string FolderListBox::List(int index) const {
  EnsureListed();
  if (index >= 0) return index < ListCount() ? subs_[static_cast<size_t>(index)] : std::string();
  // With Depth 2 there are three chain entries: -1 gives row 2 (the open folder) and -3 gives row
  // 0 (the top). -4 gives row -1 and returns "".
  int row = Depth() + 1 + index;  // -1 is the open folder, the last of the chain
  return row >= 0 ? ancestors_[static_cast<size_t>(row)] : std::string();
}

std::wstring FolderListBox::WideList(int index) const {
  EnsureListed();
  // Only sub-folders have wide paths, so negative indices return "".
  return index >= 0 && index < ListCount() ? subsWide_[static_cast<size_t>(index)] : std::wstring();
}

bool FolderListBox::SetListIndex(int index) {
  EnsureListed();
  int row = Depth() + 1 + index;
  // Both ancestors (negative) and sub-folders are accepted. Highlighting fires Click, and only
  // SetPath opens a folder and fires Change.
  if (row < 0 || index >= ListCount()) return false;
  if (index == listIndex_) return true;
  listIndex_ = index;
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, LB_SETCURSEL, row, 0);
    pushing_ = false;
  }
  Fire(Click);
  return true;
}

void FolderListBox::PushAll() {
  if (!hwnd_) return;
  EnsureListed();
  pushing_ = true;
  // Redraw is switched off while the list is rebuilt and the control is repainted once afterwards.
  SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < ancestors_.size(); ++i) {
    // Only the top entry is shown as a full path. Deeper ones show only their last name.
    std::string text = i == 0 ? ancestors_[i] : rt::FileNameOf(ancestors_[i]);
    SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  for (const auto& s : subs_)
    SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rt::FileNameOf(s).c_str()));
  SendMessageA(hwnd_, LB_SETCURSEL, Depth() + 1 + listIndex_, 0);
  SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
  pushing_ = false;
}

void FolderListBox::OpenHighlighted() {
  // With listIndex_ at -1 this reopens the open folder, which relists it without firing Change.
  std::string target = List(listIndex_);
  if (!target.empty()) SetPath(target);
}

bool FolderListBox::OnCommand(WORD code) {
  if (!hwnd_ || pushing_) return false;
  if (code == LBN_SELCHANGE) {
    int row = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
    // Subtracting Depth() + 1 turns the native row back into the relative index.
    if (row >= 0) SetListIndex(row - Depth() - 1);
  } else if (code == LBN_DBLCLK) {
    OpenHighlighted();
  }
  return true;
}

LRESULT FolderListBox::SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) {
  // The dialog manager asks which keys the control takes. Adding DLGC_WANTMESSAGE for Enter sends
  // the key here instead of to the default button.
  if (m == WM_GETDLGCODE) {
    // Enter opens the highlighted folder rather than pressing the window's default button.
    auto* msg = reinterpret_cast<MSG*>(l);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
      handled = true;
      return DefSubclassProc(h, m, w, l) | DLGC_WANTMESSAGE;
    }
  } else if (m == WM_KEYDOWN && w == VK_RETURN) {
    handled = true;
    OpenHighlighted();
  }
  // Other messages leave handled false, so the default procedure takes them.
  return 0;
}

bool FolderListBox::OnDrawItem(DRAWITEMSTRUCT* d) {
  if (d->CtlType != ODT_LISTBOX) return false;
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  // An itemID of -1 comes with an empty list, so only the focus rectangle is drawn.
  if (d->itemID == static_cast<UINT>(-1)) {
    if (d->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
    return true;
  }
  int row = static_cast<int>(d->itemID);
  int depth = Depth();
  // Chain rows are indented by their row and every sub-folder one step deeper. With Depth 2, rows
  // 3 and up get level 3, so x is left + 32.
  int level = row <= depth ? row : depth + 1;
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int x = r.left + 2 + level * 10;
  int cy = r.bottom - r.top;
  // Chain rows get the open-folder icon and sub-folders the closed one.
  if (HICON icon = FolderIcon(row <= depth))
    DrawIconEx(dc, x, r.top + (cy - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
  char text[MAX_PATH] = "";
  SendMessageA(d->hwndItem, LB_GETTEXT, d->itemID, reinterpret_cast<LPARAM>(text));
  HGDIOBJ old = SelectObject(dc, FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT t{x + 20, r.top, r.right - 2, r.bottom};
  DrawTextA(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
  if (d->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
  return true;
}

}  // namespace forms
