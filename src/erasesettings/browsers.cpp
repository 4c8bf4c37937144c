// The Opera and Netscape/Mozilla profile folders of the erasing-settings window. The runs erase
// files inside them: "opera" is the Opera folder, net0, net1, ... (up to net99) the Mozilla
// profiles; "net" is only what the Netscape/Mozilla box shows, and "nethand" the number of the
// profile the user picked by hand. None of the system's own folders (a drive's root, the Windows
// folder, ...) is ever stored as a profile folder.
//
// A folder the window is given by another program (Opera's record of its folder), by the picker
// or by the shell (the application-data folder the scan starts from, the profiles it lists) is
// read as the system names it and stored as the runs' ANSI calls name that very folder: its own
// spelling, or its short name. One that neither names is never stored under another name (a
// look-alike letter would name another user's folder): it is said, and the box shows what is in
// effect. What the window finds by itself as it opens, and a scan, say what they could not store
// or take in one notice at their end.
#include <shlobj.h>

#include <vector>

#include "erasesettings/form2.h"
#include "runs/browserfolders.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "shared/fileprop.h"
#include "shared/settings.h"
#include "shared/storage.h"
#include "shared/systemfolders.h"

namespace {

constexpr int kMostProfiles = 100;  // the runs read net0 to net99
// Posted when a folder box lost the focus: it is looked at once the focus has moved.
constexpr UINT kCheckFolderBoxes = WM_APP + 0x1A0;

std::string ProfileValue(int i) { return std::string(settings::kNetscape) + rt::NumberText(i); }

bool IsOpera(const char* valueName) { return std::string(valueName) == settings::kOpera; }

// The folder Opera records for itself, in its own letters ("" when it records none).
std::wstring OperaLastDirectory() {
  std::wstring last;
  ReadRegStringWide(HKEY_CURRENT_USER, "Software\\Opera Software", "Last Directory", last);
  return last;
}

// The ANSI spelling of a folder given as wide text that names that very folder (the text itself
// where the code page spells it, blanks and all; else its short name); "" when none does.
std::string SpellingOf(const std::wstring& folder) {
  std::string f = rt::AnsiPathOf(folder);
  return f.empty() ? rt::AnsiPathOf(rt::Trim(folder)) : f;
}

// What a folder box stores for its text, trimmed: the folder as typed where the code page spells
// it, else by its short name ("" when it has none). The Opera folder is one the runs erase files
// in: what is no profile folder (relative, one of the system's own folders) is stored as "" (no
// folder). "net" only remembers the box.
std::string BoxValue(const char* valueName, const std::wstring& text) {
  std::string f = rt::AnsiPathOf(rt::Trim(text));
  return IsOpera(valueName) && !IsBrowserProfileFolder(f) ? std::string() : f;
}

// The number "nethand" holds, -1 when it holds none (a stored value is checked before it is
// trusted: two digits at most, nothing else).
int StoredHandPick() {
  std::string text = rt::Trim(settings::Read(settings::kOptionBrowser, settings::kNetscapeHandPick));
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

// A folder the user picked by hand joins the Mozilla profiles the runs erase, after the ones there
// are; a later pick takes its place instead of adding one more. A folder already among them is
// not added again, and none of the system's own folders ever is.
void HandPickProfile(const std::string& folder) {
  std::string f = rt::WithoutTrailingSlash(rt::Trim(folder));
  if (!IsBrowserProfileFolder(f) || !rt::FolderExists(f)) return;
  int count = 0, already = -1;  // the numbered values before the first gap; the one naming f
  for (; count < kMostProfiles; ++count) {
    std::string stored;
    if (!ReadRegString(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kOptionBrowser), ProfileValue(count), stored))
      break;
    if (already < 0 && rt::EqualsNoCase(rt::WithoutTrailingSlash(rt::Trim(stored)), f)) already = count;
  }
  // The earlier pick, while its number is still one the runs read (a scan may have taken it since).
  int previous = StoredHandPick();
  if (previous >= 0 && previous < count) {
    if (already == previous) return;
    if (already >= 0 && previous == count - 1) {
      // The folder is a profile already: the earlier pick, the last number, is taken back.
      fDeleteValue("HKLM", settings::KeyPath(settings::kOptionBrowser), ProfileValue(previous));
      settings::Write(settings::kOptionBrowser, settings::kNetscapeHandPick, "");
    } else {
      settings::Write(settings::kOptionBrowser, ProfileValue(previous), f);  // (the runs take a folder once)
    }
    return;
  }
  if (already >= 0 || count == kMostProfiles) return;
  settings::Write(settings::kOptionBrowser, ProfileValue(count), f);
  settings::Write(settings::kOptionBrowser, settings::kNetscapeHandPick, rt::NumberText(count));
}

// A folder's name ends in ".slt", letter case aside.
bool IsSltFolder(const std::wstring& folder) {
  return folder.size() >= 4 && rt::SameName(std::wstring_view(folder).substr(folder.size() - 4), L".slt");
}

}  // namespace

// What the window finds as it opens is stored (Opera's own record where no Opera folder is stored,
// the Mozilla profiles where "net" is empty); what is stored already is only shown.
void Form2::LoadBrowserFolders() {
  OneNotice once(*this);
  std::string opera = settings::Read(settings::kOptionBrowser, settings::kOpera);
  if (!rt::Trim(opera).empty()) {
    ShowFolder(Text2, opera);
  } else if (std::wstring last = OperaLastDirectory(); !rt::Trim(last).empty()) {
    std::string folder = ProfileFolder(Frame4, last);
    if (!folder.empty()) PutFolder(Text2, settings::kOpera, Frame4, folder, rt::Trim(folder));
  }
  std::string net = settings::Read(settings::kOptionBrowser, settings::kNetscape);
  if (!rt::Trim(net).empty())
    ShowFolder(Text1, net);
  else
    chameleonButton22_Click();
}

void Form2::ShowFolder(forms::TextBox& box, const std::string& text) {
  const bool was = showing_;
  showing_ = true;
  box.SetText(text);
  showing_ = was;
}

std::string Form2::ProfileFolder(const forms::Frame& frame, const std::wstring& folder) {
  std::string f = SpellingOf(folder);
  if (IsBrowserProfileFolder(f)) return f;
  untaken_.push_back(rt::Trim(frame.Caption()) + ": " + rt::ToAnsi(rt::Trim(folder)));
  SayUnstored();
  return "";
}

bool Form2::PutFolder(forms::TextBox& box, const char* valueName, const forms::Frame& frame, const std::string& shown,
                      const std::string& stored) {
  ShowFolder(box, shown);
  if (settings::Write(settings::kOptionBrowser, valueName, stored)) return true;
  ShowFolder(box, settings::Read(settings::kOptionBrowser, valueName));
  AddUnstored(rt::Trim(frame.Caption()) + (rt::Trim(stored).empty() ? "" : ": " + rt::Trim(stored)));
  SayUnstored();
  return false;
}

void Form2::Text2_Change() { StoreFolderBox(Text2, settings::kOpera, Frame4); }

void Form2::Text1_Change() { StoreFolderBox(Text1, settings::kNetscape, Frame5); }

// A folder box stores its text, trimmed, at every change (a name with letters the code page lacks
// by its short name, or as "" where it has none). A store that fails is said, and the box shows
// again what is stored. Whether the box shows what the runs take is looked at once it is left.
void Form2::StoreFolderBox(forms::TextBox& box, const char* valueName, const forms::Frame& frame) {
  if (showing_) return;
  if (settings::Write(settings::kOptionBrowser, valueName, BoxValue(valueName, box.WideText()))) return;
  ShowFolder(box, settings::Read(settings::kOptionBrowser, valueName));
  AddUnstored(rt::Trim(frame.Caption()));
  SayUnstored();
}

// While the user types, a box passes through texts that are no folder of theirs ("C:" on the way
// to "C:\Users\x"): it is looked at only once the user has left it for another control of this
// window, and as the window closes. Where another window is active as the look comes (the box was
// left for "Change Directory", whose picker is up), it waits until this window is active again,
// and a box that has the focus then (the user came back to it) waits until it is left.
bool Form2::WindowMessage(UINT m, WPARAM w, LPARAM, LRESULT& result) {
  if (m == WM_ACTIVATE) {
    if (LOWORD(w) != WA_INACTIVE && folderLookWaits_) PostMessageA(hWnd(), kCheckFolderBoxes, 0, 0);
    return false;
  }
  if (m != kCheckFolderBoxes) return false;
  HWND focus = GetFocus();
  if (IsLoaded() && GetActiveWindow() == hWnd() && (focus == hWnd() || IsChild(hWnd(), focus))) {
    folderLookWaits_ = false;
    CheckFolderBoxes(true);
  } else {
    folderLookWaits_ = IsLoaded();
  }
  result = 0;
  return true;
}

void Form2::FolderBox_LostFocus() {
  if (hWnd()) PostMessageA(hWnd(), kCheckFolderBoxes, 0, 0);
}

void Form2::CheckFolderBoxes(bool leaveFocused) {
  if (!IsLoaded()) return;
  OneNotice once(*this);
  HWND focus = leaveFocused ? GetFocus() : nullptr;
  if (!focus || focus != Text2.hWnd()) CheckFolderBox(Text2, settings::kOpera, Frame4, saidOpera_);
  if (!focus || focus != Text1.hWnd()) CheckFolderBox(Text1, settings::kNetscape, Frame5, saidNetscape_);
}

void Form2::CheckFolderBox(forms::TextBox& box, const char* valueName, const forms::Frame& frame, std::wstring& said) {
  const std::wstring typed = rt::Trim(box.WideText());
  const std::string stored = rt::Trim(settings::Read(settings::kOptionBrowser, valueName));
  if (typed == rt::ToWide(stored)) return;  // the box shows what the runs take
  // Stored by its short name: the box shows that. Taken as no folder: said, once for the text.
  if (stored.empty() && BoxValue(valueName, typed).empty() && typed != said) {
    said = typed;
    untaken_.push_back(rt::Trim(frame.Caption()) + ": " + rt::ToAnsi(typed));
  }
  ShowFolder(box, stored);
}

std::string Form2::ChangeDirectory(forms::TextBox& box, const char* valueName, const forms::Frame& frame) {
  OneNotice once(*this);  // said once the window is topmost again
  SetTopmost(false);      // the picker comes up in front of the window
  long flags = 0, root = 10;
  std::wstring path = BrowseFolder(hWnd(), "Choose a folder:", flags, root);
  if (path.size() == 3 && path[1] == L':' && path[2] == L'\\') path.resize(2);  // a drive's root: "D:"
  std::string folder;
  if (!rt::Trim(path).empty()) {
    folder = ProfileFolder(frame, path);
    if (!folder.empty() && !PutFolder(box, valueName, frame, rt::Trim(folder), folder)) folder.clear();
  }
  SetTopmost(true);
  return folder;
}

void Form2::chameleonButton19_Click() { ChangeDirectory(Text2, settings::kOpera, Frame4); }

// Only a folder the user picked joins the profiles: what the box holds after a cancelled picker
// may be anything typed into it.
void Form2::chameleonButton20_Click() {
  std::string picked = ChangeDirectory(Text1, settings::kNetscape, Frame5);
  if (!picked.empty()) HandPickProfile(picked);
}

// Opera's own record: missing, it empties the box and "opera"; one the runs cannot take is said,
// and nothing is stored.
void Form2::chameleonButton21_Click() {
  std::wstring last = OperaLastDirectory();
  if (rt::Trim(last).empty()) {
    PutFolder(Text2, settings::kOpera, Frame4, rt::ToAnsi(last), rt::ToAnsi(last));
    return;
  }
  std::string folder = ProfileFolder(Frame4, last);
  if (!folder.empty()) PutFolder(Text2, settings::kOpera, Frame4, folder, folder);
}

// Points Dir1 at the Mozilla profiles folder of the user's application data; false (Dir1 on the
// program folder) when it is not there, or this program cannot name it (which is said).
bool Form2::Command2_Click() {
  Dir1.SetPath(rt::ProgramFolder());
  std::wstring appData = ShellFolderPathWide(hWnd(), CSIDL_APPDATA);
  if (appData.empty()) return false;
  const NamedFolder profiles = FolderNamed(rt::JoinPath(appData, L"Mozilla\\Profiles"));
  if (profiles.Unreachable()) {
    untaken_.push_back(rt::Trim(Frame5.Caption()) + ": " + profiles.Shown());
    SayUnstored();
    return false;
  }
  return profiles.exists && !profiles.path.empty() && Dir1.SetPath(profiles.path);
}

// Every profile folder of the Mozilla profiles folder becomes one numbered value: the first of its
// own folders whose name ends in ".slt", or the profile folder itself. Without a profiles folder
// nothing is recorded: the folder the list showed before is no profile. A folder that leads to one
// of the system's own is none either, nor one this program cannot name (which is said). A hand
// pick whose number the scan takes is gone.
void Form2::chameleonButton22_Click() {
  OneNotice once(*this);
  if (!Command2_Click()) return;
  std::vector<std::wstring> profiles;
  for (int i = 0; i < Dir1.ListCount(); ++i) profiles.push_back(Dir1.WideList(i));
  int recorded = 0;
  bool netUnstored = false;
  for (const std::wstring& profile : profiles) {
    rt::YieldIfDue();
    if (recorded == kMostProfiles || !IsLoaded()) break;
    const NamedFolder named = FolderNamed(profile);
    if (!named.exists) continue;  // gone since it was listed
    std::wstring chosen = profile;
    if (!named.path.empty() && Dir2.SetPath(named.path)) {
      std::vector<std::wstring> inside;
      for (int j = 0; j < Dir2.ListCount(); ++j) inside.push_back(Dir2.WideList(j));
      for (const std::wstring& folder : inside) {
        rt::YieldIfDue();
        if (IsSltFolder(folder)) {
          chosen = folder;
          break;
        }
      }
    }
    std::string folder = ProfileFolder(Frame5, chosen);
    if (folder.empty()) continue;
    ShowFolder(Text1, folder);
    const std::string shown = rt::Trim(Frame5.Caption()) + ": " + folder;
    if (!settings::Write(settings::kOptionBrowser, settings::kNetscape, folder)) {
      netUnstored = true;
      AddUnstored(shown);
    }
    if (settings::Write(settings::kOptionBrowser, ProfileValue(recorded), folder))
      ++recorded;
    else
      AddUnstored(shown);
  }
  if (netUnstored) ShowFolder(Text1, settings::Read(settings::kOptionBrowser, settings::kNetscape));
  int handPick = StoredHandPick();
  if (handPick >= 0 && handPick < recorded) settings::Write(settings::kOptionBrowser, settings::kNetscapeHandPick, "");
}
