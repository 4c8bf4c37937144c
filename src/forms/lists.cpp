/*
 * Keeps each list's items in vectors of its own and mirrors them into the native list box or combo
 * box whenever a window exists, so items, selection and text can be set before creation and are
 * pushed in one pass by AfterCreate. ListBox stores each item's code page spelling in items_ and,
 * in the parallel entries_, its data, selection flag and, only for items the code page cannot
 * spell, its wide letters; the native list box is fed the wide form. ComboBox keeps its text apart
 * from its selection and sets pushing_ around its own messages so OnCommand ignores their echoes.
 * FileListBox fills the list box from a folder listing filtered by attributes and patterns, then
 * swaps in wide names for the rows the code page cannot spell.
 */
#include "forms/lists.h"

#include <algorithm>

#include "forms/form.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace forms {

namespace {
// Ordering for the combo box's sorted inserts: true only when the user locale's case-insensitive
// comparison of the code page texts puts a first, so texts equal but for case are not less than
// each other.
bool LessNoCase(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_LESS_THAN;
}
// The position after every item that does not sort after text (an upper bound), so a new item
// lands behind its equals; items must already be in LessNoCase order. Example: inserting "b" into
// "A","B","c" gives 2.
int SortedPosition(const std::vector<std::string>& items, const std::string& text) {
  return static_cast<int>(std::upper_bound(items.begin(), items.end(), text, LessNoCase) - items.begin());
}
// A list box's own order: by the letters, ignoring case (as the code page's comparison orders the
// items it spells).
bool LessNoCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_LESS_THAN;
}
}  // namespace

// --- ListBox ----------------------------------------------------------------------------------

ListBox::ListBox(Form& owner, std::string name) : Control(owner, std::move(name)) {}

Control::NativeLook ListBox::Look() const {
  // Every list box reports clicks, keeps the height it is given instead of rounding to whole rows,
  // and owns its strings; kSimple and kExtended each add one selection style, kSingle adds
  // neither.
  DWORD s = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS;
  if (multi_ == kSimple) s |= LBS_MULTIPLESEL;
  if (multi_ == kExtended) s |= LBS_EXTENDEDSEL;
  return {"LISTBOX", s, WS_EX_CLIENTEDGE, "", true};  // a wide window: it shows every item by its letters
}

// Items and selection set before the window existed are sent to it now.
void ListBox::AfterCreate() { PushAll(); }

void ListBox::PushAll() {
  if (!hwnd_) return;
  // Redrawing is off while the box is emptied and refilled so it is not repainted once per item;
  // turning it back on does not repaint by itself, hence the Invalidate at the end.
  SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < ListCount(); ++i)
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideList(i).c_str()));
  if (multi_ == kSingle) {
    // A listIndex_ of -1 clears the native selection.
    SendMessageA(hwnd_, LB_SETCURSEL, listIndex_, 0);
  } else {
    // Multi-select boxes get each stored selection flag back, then the caret on the current item.
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].selected) SendMessageA(hwnd_, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    if (listIndex_ >= 0) SendMessageA(hwnd_, LB_SETCARETINDEX, listIndex_, FALSE);
  }
  SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
  Invalidate();
}

int ListBox::AddItem(const std::string& text, int index) { return Insert(text, std::wstring(), index); }

int ListBox::AddWideItem(const std::wstring& text, int index) {
  // The wide letters are kept only when the conversion lost something, so a fully spelled item
  // keeps an empty wide and Spelled reports true for it.
  bool lossy = false;
  std::string spelled = rt::ToAnsi(text, &lossy);
  return Insert(std::move(spelled), lossy ? text : std::wstring(), index);
}

int ListBox::Insert(std::string text, std::wstring wide, int index) {
  int n = ListCount();
  if (!sorted_) {
    // An out-of-range index, including the default -1, appends.
    if (index < 0 || index > n) index = n;
  } else {
    // Sorted lists ignore index and compare by letters: the kept wide text, or else the code page
    // text widened.
    const std::wstring letters = wide.empty() ? rt::ToWide(text) : wide;
    // Binary search for the first item that sorts after the new one, so equals keep their
    // insertion order. Example: items "apple","Banana","cherry" and new "banana": mid 1 is not
    // greater, so lo becomes 2; mid 2 "cherry" is greater, so hi becomes 2; the index is 2.
    int lo = 0, hi = n;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (LessNoCase(letters, WideList(mid))) hi = mid;
      else lo = mid + 1;
    }
    index = lo;
  }
  // items_ and entries_ stay the same length and in the same order; every insert and erase touches
  // both.
  items_.insert(items_.begin() + index, std::move(text));
  entries_.insert(entries_.begin() + index, Entry{0, false, std::move(wide)});
  // The current item moved down one row, so the index follows it rather than pointing at the new
  // item.
  if (listIndex_ >= index) ++listIndex_;
  // NewIndex reports where the last insert landed, which in a sorted list can differ from the
  // index asked for.
  newIndex_ = index;
  PushItem(index);
  return index;
}

void ListBox::PushItem(int index) const {
  if (hwnd_) SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(WideList(index).c_str()));
}

bool ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return false;
  items_.erase(items_.begin() + index);
  entries_.erase(entries_.begin() + index);
  // Removing the current item leaves no current item and fires no Click.
  if (listIndex_ == index) listIndex_ = -1;
  else if (listIndex_ > index) --listIndex_;
  if (hwnd_) SendMessageA(hwnd_, LB_DELETESTRING, index, 0);
  return true;
}

void ListBox::Clear() {
  items_.clear();
  entries_.clear();
  // Clearing drops the current item without a Click.
  listIndex_ = -1;
  newIndex_ = -1;
  if (hwnd_) SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
}

void ListBox::ReplaceItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Every replaced item starts with no data, no selection and no wide letters, no item is current,
  // and no Click is fired.
  entries_.assign(items_.size(), Entry{});
  listIndex_ = -1;
  newIndex_ = -1;
  PushAll();
}

std::string ListBox::List(int index) const {
  return index >= 0 && index < ListCount() ? items_[static_cast<size_t>(index)] : std::string();
}

std::wstring ListBox::WideList(int index) const {
  if (index < 0 || index >= ListCount()) return std::wstring();
  const Entry& e = entries_[static_cast<size_t>(index)];
  // Items kept without wide letters are widened from the code page text on each call.
  return e.wide.empty() ? rt::ToWide(items_[static_cast<size_t>(index)]) : e.wide;
}

bool ListBox::Spelled(int index) const {
  // Out-of-range indexes count as spelled.
  return index < 0 || index >= ListCount() || entries_[static_cast<size_t>(index)].wide.empty();
}

bool ListBox::SetList(int index, const std::string& text) {
  if (index < 0 || index >= ListCount()) return false;
  items_[static_cast<size_t>(index)] = text;
  // The new text is code page text, so any kept wide letters are dropped; a sorted list keeps the
  // item at its old row without re-sorting.
  entries_[static_cast<size_t>(index)].wide.clear();
  if (hwnd_) {
    // Deleting the native row drops its selection, so whether it was selected is read first and
    // put back after the reinsert.
    bool sel = multi_ == kSingle ? listIndex_ == index : entries_[static_cast<size_t>(index)].selected;
    SendMessageA(hwnd_, LB_DELETESTRING, index, 0);
    PushItem(index);
    if (sel) {
      if (multi_ == kSingle) SendMessageA(hwnd_, LB_SETCURSEL, index, 0);
      else SendMessageA(hwnd_, LB_SETSEL, TRUE, index);
    }
  }
  return true;
}

intptr_t ListBox::ItemData(int index) const {
  return index >= 0 && index < ListCount() ? entries_[static_cast<size_t>(index)].data : 0;
}

bool ListBox::SetItemData(int index, intptr_t data) {
  if (index < 0 || index >= ListCount()) return false;
  entries_[static_cast<size_t>(index)].data = data;
  return true;
}

bool ListBox::SetListIndex(int index) {
  // -1 is accepted and means no current item.
  if (index < -1 || index >= ListCount()) return false;
  // Setting the current index again succeeds without a Click.
  if (index == listIndex_) return true;
  listIndex_ = index;
  if (multi_ == kSingle) {
    // In single mode the flags mirror listIndex_, with at most one item selected.
    for (auto& e : entries_) e.selected = false;
    if (index >= 0) entries_[static_cast<size_t>(index)].selected = true;
    if (hwnd_) SendMessageA(hwnd_, LB_SETCURSEL, index, 0);
  } else if (hwnd_ && index >= 0) {
    SendMessageA(hwnd_, LB_SETCARETINDEX, index, FALSE);
  }
  // Click runs even before the window exists.
  Fire(Click);
  return true;
}

bool ListBox::Selected(int index) const {
  if (index < 0 || index >= ListCount()) return false;
  return multi_ == kSingle ? listIndex_ == index : entries_[static_cast<size_t>(index)].selected;
}

bool ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= ListCount()) return false;
  if (multi_ == kSingle) {
    // Single mode maps selection onto the current index: selecting fires Click through
    // SetListIndex, and deselecting an item other than the current one changes nothing.
    if (selected) return SetListIndex(index);
    if (listIndex_ == index) return SetListIndex(-1);
    return true;
  }
  // Multi-select changes fire no Click.
  entries_[static_cast<size_t>(index)].selected = selected;
  if (hwnd_) SendMessageA(hwnd_, LB_SETSEL, selected, index);
  return true;
}

int ListBox::SelCount() const {
  if (multi_ == kSingle) return listIndex_ >= 0 ? 1 : 0;
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; }));
}

// Without a window there is no scroll position: reads give 0 and SetTopIndex does nothing.
int ListBox::TopIndex() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0)) : 0; }

void ListBox::SetTopIndex(int index) {
  if (hwnd_) SendMessageA(hwnd_, LB_SETTOPINDEX, index, 0);
}

bool ListBox::OnCommand(WORD code) {
  if (!hwnd_) return false;
  if (code == LBN_SELCHANGE) {
    if (multi_ == kSingle) {
      // LB_GETCURSEL gives a negative value when nothing is selected, which becomes -1;
      // SetListIndex fires Click only when the index actually changed.
      int i = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
      SetListIndex(i < 0 ? -1 : i);
    } else {
      // Multi-select boxes reread every row's flag and take the caret as the current item, firing
      // Click on every selection change.
      for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].selected = SendMessageA(hwnd_, LB_GETSEL, i, 0) > 0;
      int caret = static_cast<int>(SendMessageA(hwnd_, LB_GETCARETINDEX, 0, 0));
      listIndex_ = caret >= 0 && caret < ListCount() ? caret : -1;
      Fire(Click);
    }
  } else if (code == LBN_DBLCLK) {
    Fire(DblClick);
  }
  // Every notification counts as handled once the window exists.
  return true;
}

// --- ComboBox ---------------------------------------------------------------------------------

ComboBox::ComboBox(Form& owner, std::string name, int style) : Control(owner, std::move(name)), style_(style) {
  // Editable styles start with the control's name as their text; a drop-down list starts with
  // none.
  if (style_ != kDropdownList) text_ = Name();
}

Control::NativeLook ComboBox::Look() const {
  DWORD s = WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
  // kDropdownCombo and any unknown style value fall back to CBS_DROPDOWN.
  s |= style_ == kDropdownList ? CBS_DROPDOWNLIST : style_ == kSimpleCombo ? CBS_SIMPLE : CBS_DROPDOWN;
  return {"COMBOBOX", s, 0, ""};
}

void ComboBox::AfterCreate() {
  // The native height of a drop-down combo box includes its open list.
  if (style_ != kSimpleCombo)
    SetWindowPos(hwnd_, nullptr, 0, 0, ToPixels(Width()), ToPixels(Height()) + 200, SWP_NOMOVE | SWP_NOZORDER);
  // A simple combo is left at its given size because its list is already part of its layout.
  PushAll();
}

void ComboBox::PushAll() {
  if (!hwnd_) return;
  // pushing_ makes OnCommand ignore any notifications these calls raise, so filling the box is not
  // taken for user input.
  pushing_ = true;
  SendMessageA(hwnd_, CB_RESETCONTENT, 0, 0);
  for (const auto& t : items_) SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  SendMessageA(hwnd_, CB_SETCURSEL, listIndex_, 0);
  // A drop-down list shows only its selected item, so only the editable styles get text_ back.
  if (style_ != kDropdownList) SetWindowTextA(hwnd_, text_.c_str());
  pushing_ = false;
}

int ComboBox::FindExact(const std::string& text) const {
  // The first item equal ignoring case wins.
  for (size_t i = 0; i < items_.size(); ++i)
    if (rt::EqualsNoCase(items_[i], text)) return static_cast<int>(i);
  return -1;
}

bool ComboBox::SetText(const std::string& text) {
  // A drop-down list selects the matching item through SetListIndex, which fires Click and no
  // Change.
  if (style_ == kDropdownList) {
    int i = FindExact(text);
    if (i < 0) return false;
    return SetListIndex(i);
  }
  // The same text again fires no Change.
  if (text == text_) return true;
  text_ = text;
  int i = -1;
  // The editable styles match case-sensitively and, with no break, the last equal item wins: items
  // "a","b","a" with text "a" give index 2. No Click is fired for that index.
  for (size_t k = 0; k < items_.size(); ++k)
    if (items_[k] == text) i = static_cast<int>(k);
  listIndex_ = i;
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, CB_SETCURSEL, i, 0);
    SetWindowTextA(hwnd_, text_.c_str());
    pushing_ = false;
  }
  Fire(Change);
  return true;
}

int ComboBox::AddItem(const std::string& text, int index) {
  int n = ListCount();
  // Sorted combos ignore index and use the code page comparison; text_ is not touched.
  if (sorted_) index = SortedPosition(items_, text);
  else if (index < 0 || index > n) index = n;
  items_.insert(items_.begin() + index, text);
  // The current item moved down one row, so the index follows it.
  if (listIndex_ >= index) ++listIndex_;
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    pushing_ = false;
  }
  return index;
}

bool ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return false;
  items_.erase(items_.begin() + index);
  // Removing the current item clears the index but leaves text_ as it was and fires nothing.
  if (listIndex_ == index) listIndex_ = -1;
  else if (listIndex_ > index) --listIndex_;
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, CB_DELETESTRING, index, 0);
    pushing_ = false;
  }
  return true;
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  // Editable styles keep what was typed; PushAll writes it back after emptying the native box.
  if (style_ == kDropdownList) text_.clear();
  PushAll();
}

std::string ComboBox::List(int index) const {
  return index >= 0 && index < ListCount() ? items_[static_cast<size_t>(index)] : std::string();
}

bool ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  if (index == listIndex_) return true;
  listIndex_ = index;
  std::string old = text_;
  // Example: items "x","y" with text "typed": index 1 makes the text "y" and fires Click, then
  // Change; index -1 afterwards leaves "y" in an editable style but empties a drop-down list's
  // text.
  text_ = index >= 0 ? items_[static_cast<size_t>(index)] : (style_ == kDropdownList ? "" : text_);
  if (hwnd_) {
    pushing_ = true;
    SendMessageA(hwnd_, CB_SETCURSEL, index, 0);
    if (style_ != kDropdownList) SetWindowTextA(hwnd_, text_.c_str());
    pushing_ = false;
  }
  Fire(Click);
  // Change is for the editable styles only, and only when the text really changed.
  if (style_ != kDropdownList && text_ != old) Fire(Change);
  return true;
}

bool ComboBox::OnCommand(WORD code) {
  // Returning false while pushing_ drops notifications caused by this control's own messages.
  if (!hwnd_ || pushing_) return false;
  if (code == CBN_SELCHANGE) {
    int i = static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
    SetListIndex(i < 0 ? -1 : i);
  } else if (code == CBN_EDITCHANGE) {
    int n = GetWindowTextLengthA(hwnd_);
    // The buffer holds the terminator too; resize then trims it to the count actually copied.
    std::string t(static_cast<size_t>(n) + 1, '\0');
    t.resize(GetWindowTextA(hwnd_, t.data(), n + 1));
    if (t != text_) {
      text_ = t;
      // Typing selects the last item equal to the text, case-sensitively, without a Click; Change
      // fires only when the text actually differs.
      listIndex_ = -1;
      for (size_t k = 0; k < items_.size(); ++k)
        if (items_[k] == t) listIndex_ = static_cast<int>(k);
      Fire(Change);
    }
  }
  return true;
}

// --- FileListBox ------------------------------------------------------------------------------

FileListBox::FileListBox(Form& owner, std::string name) : ListBox(owner, std::move(name)) {}

Control::NativeLook FileListBox::Look() const {
  NativeLook look = ListBox::Look();
  look.wide = true;  // so that it shows a name by its letters
  return look;
}

void FileListBox::AfterCreate() {
  // The base pushes the code page spellings first; the rows that lost letters are replaced
  // afterwards.
  ListBox::AfterCreate();
  ShowWideNames();
}

// The rows of names the code page cannot spell get the names themselves in place of the items' "?".
void FileListBox::ShowWideNames() {
  // entries_ here are this class's file entries, one per item; the rows are rewritten only while
  // the two line up.
  if (!hwnd_ || entries_.size() != static_cast<size_t>(ListCount())) return;
  bool changed = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].wide.empty()) continue;
    // Each affected row is deleted and reinserted at the same index with its wide name; that drops
    // the selection, which is reapplied once at the end.
    SendMessageW(hwnd_, LB_DELETESTRING, i, 0);
    SendMessageW(hwnd_, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(entries_[i].wide.c_str()));
    changed = true;
  }
  if (changed) SendMessageW(hwnd_, LB_SETCURSEL, ListIndex(), 0);
}

bool FileListBox::Fill(const std::string& folder) {
  std::vector<rt::FileEntry> entries;
  // The folder is listed with "*" and filtered here; on failure the previous items and entries
  // stay.
  if (!rt::ListFolder(folder, "*", rt::ListWhat::Files, entries)) return false;
  // Example: "*.txt; *.log" gives "*.txt" and " *.log", each trimmed before matching; a file is
  // kept when any of them matches.
  std::vector<std::string> patterns = rt::SplitAtChar(pattern_, ';');
  std::vector<std::string> names;
  entries_.clear();
  for (const auto& e : entries) {
    // Hidden and system files need their switches; read-only files are listed unless turned off,
    // since readOnly_ starts true.
    if ((e.attributes & FILE_ATTRIBUTE_HIDDEN) && !hidden_) continue;
    if ((e.attributes & FILE_ATTRIBUTE_SYSTEM) && !system_) continue;
    if ((e.attributes & FILE_ATTRIBUTE_READONLY) && !readOnly_) continue;
    bool match = false;
    for (const auto& p : patterns) match = match || rt::NameMatches(e, rt::Trim(p));
    if (!match) continue;
    names.push_back(e.name);
    entries_.push_back(e);
  }
  // Item i is the code page name of entry i; ReplaceItems leaves no item current and fires no
  // Click.
  ReplaceItems(std::move(names));
  ShowWideNames();
  return true;
}

bool FileListBox::SetPath(const std::string& folder) {
  std::string f = rt::WithoutTrailingSlash(folder);
  // A folder that cannot be found, or nothing left once the trailing slash is removed, is refused
  // and path_ stays.
  if (f.empty() || !rt::FolderExists(f)) return false;
  if (!Fill(f)) return false;
  // path_ changes only after a successful fill.
  path_ = f;
  return true;
}

bool FileListBox::SetPattern(const std::string& pattern) {
  // A refused pattern leaves pattern_ and the list untouched.
  if (rt::FindCharOf(pattern, "\\/:\"<>|") != std::string::npos) return false;
  pattern_ = pattern.empty() ? "*.*" : pattern;
  // The list refills only once a path has been set; a failed refill still returns true.
  if (!path_.empty()) Fill(path_);
  return true;
}

void FileListBox::Refresh() {
  // Without a path there is nothing to refill.
  if (!path_.empty()) Fill(path_);
}

}  // namespace forms
