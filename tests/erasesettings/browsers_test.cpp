// The Opera and Netscape/Mozilla profile folders: typed, picked, found by a scan over fixture
// profile folders in the prefix's application-data folder, and what each stores.
#include <gtest/gtest.h>

#include "fixture.h"
#include "shared/registry.h"

namespace {

using es::SettingsWindowTest;
using es::Stored;

const char* kOperaKey = "Software\\Opera Software";

// The short (8.3) spelling of an existing path, as the system gives it.
std::string ShortSpelling(const std::wstring& path) {
  wchar_t buf[MAX_PATH] = L"";
  DWORD n = GetShortPathNameW(path.c_str(), buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? rt::ToAnsi(std::wstring(buf, n)) : std::string();
}

const char kNotTaken[] = "These folders cannot be profile folders, so nothing in them is erased. A profile folder is a "
                         "full path such as C:\\Opera, in letters Windows can spell here, not a drive, the Windows "
                         "folder or another system folder. The boxes show what is in effect:";
const char kNotStored[] = "These settings could not be stored, so they stay as they were. The window shows them as they are:";

class Browsers : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kOperaKey, "Last Directory");
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      notices.push_back(c.text);
      return IDOK;
    });
  }
  void TearDown() override {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kOperaKey, "Last Directory");
    SettingsWindowTest::TearDown();
  }
  // Answers the folder picker with these folders in turn ("" cancels).
  void Pick(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    SetBrowseFolderHandler([this](const BrowseFolderCall& c) {
      calls_.push_back(c);
      // While the picker is up, the window has let go of its topmost place.
      topmostDuringPick_ = es::IsTopmost(ErasingSettings()->hWnd());
      std::wstring a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  static std::string Net(int i) { return Stored(settings::kOptionBrowser, "net" + std::to_string(i)); }
  // The user pastes a text into a box, then goes on to another control of the window.
  static void Paste(forms::TextBox& box, const std::wstring& text, forms::Control& next) {
    SetFocus(box.hWnd());
    SetWindowTextW(box.hWnd(), text.c_str());
    SetFocus(next.hWnd());
    rt::DoEvents();
  }
  std::vector<std::string> notices;
  std::vector<std::wstring> answers_;
  std::vector<BrowseFolderCall> calls_;
  bool topmostDuringPick_ = true;
};

TEST_F(Browsers, TheOperaFolderIsStoredTrimmedAtEveryChange) {
  Form2& f = Open();
  HWND box = f.Text2.hWnd();
  ASSERT_TRUE(box);
  SetWindowTextA(box, "  C:\\Opera\\profile ");  // the user types
  EXPECT_EQ(f.Text2.Text(), "  C:\\Opera\\profile ");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Opera\\profile");
  SetWindowTextA(f.Text1.hWnd(), "D:\\moz ");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "net"), "D:\\moz");
}

// A folder box whose text cannot be stored says so once and shows again what is stored.
TEST_F(Browsers, AFolderThatCannotBeStoredIsSaid) {
  struct Case {
    forms::TextBox Form2::*box;
    const char* value;
    const char* frame;
  } cases[] = {{&Form2::Text2, "opera", "Opera Settings"}, {&Form2::Text1, "net", "NetScape Settings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ts::ResetRegistry();
    notices.clear();
    settings::Write(settings::kOptionBrowser, c.value, "C:\\kept");
    Form2& f = Open();
    forms::TextBox& box = f.*c.box;
    ASSERT_EQ(box.Text(), "C:\\kept");
    {
      mw::ReadOnlyKey readOnly(settings::KeyPath(settings::kOptionBrowser));
      SetWindowTextA(box.hWnd(), "D:\\typed");
    }
    EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotStored) + "\r\n" + c.frame});
    EXPECT_EQ(box.Text(), "C:\\kept");
    EXPECT_EQ(Stored(settings::kOptionBrowser, c.value), "C:\\kept");
    f.chameleonButton4.PerformClick();
    EXPECT_EQ(notices.size(), 1u);
  }
}

TEST_F(Browsers, ChangeDirectoryStoresThePickedFolderAndADriveWithoutItsBackslash) {
  rt::CreateFolder(ts::Scratch() + "\\mozilla profile");
  Pick({L"D:\\", L"C:\\Opera Data", L"", rt::ToWide(ts::Scratch() + "\\mozilla profile")});
  Form2& f = Open();
  f.chameleonButton19.PerformClick();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].title, "Choose a folder:");
  EXPECT_EQ(calls_[0].flags, 1);
  EXPECT_EQ(calls_[0].rootFolderId, 10);
  EXPECT_FALSE(topmostDuringPick_);
  EXPECT_TRUE(es::IsTopmost(f.hWnd()));
  // A drive is no Opera folder: said as "D:", and nothing is stored.
  EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotTaken) + "\r\nOpera Settings: D:"});
  EXPECT_EQ(f.Text2.Text(), "");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "<missing>");
  f.chameleonButton19.PerformClick();
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Opera Data");
  // Cancelled: nothing is stored, the box stays, and the window is topmost again.
  f.chameleonButton19.PerformClick();
  EXPECT_EQ(f.Text2.Text(), "C:\\Opera Data");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Opera Data");
  EXPECT_TRUE(es::IsTopmost(f.hWnd()));
  // A Mozilla folder picked by hand is shown and reaches the runs, after the profiles there are.
  settings::Write(settings::kOptionBrowser, "net0", "C:\\scanned");
  f.chameleonButton20.PerformClick();
  std::string picked = ts::Scratch() + "\\mozilla profile";
  EXPECT_EQ(Stored(settings::kOptionBrowser, "net"), picked);
  EXPECT_EQ(Net(0), "C:\\scanned");
  EXPECT_EQ(Net(1), picked);
  EXPECT_EQ(Net(2), "<missing>");
}

TEST_F(Browsers, ACancelledPickerAddsNoProfileFolder) {
  std::string typed = ts::Scratch() + "\\typed folder";
  rt::CreateFolder(typed);
  Pick({L""});
  Form2& f = Open();
  settings::Write(settings::kOptionBrowser, "net0", "C:\\scanned");
  SetWindowTextA(f.Text1.hWnd(), typed.c_str());  // the user types a folder, then thinks better of it
  f.chameleonButton20.PerformClick();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(f.Text1.Text(), typed);
  EXPECT_EQ(Net(0), "C:\\scanned");
  EXPECT_EQ(Net(1), "<missing>") << "nothing was picked";
  EXPECT_TRUE(es::IsTopmost(f.hWnd()));
}

std::string WindowsFolder() {
  char buf[MAX_PATH] = "";
  GetWindowsDirectoryA(buf, MAX_PATH);
  return buf;
}

// Neither typing, nor Change Directory, nor Auto Scan ever stores a drive or the Windows folder as
// a profile folder; each says so, and the Netscape/Mozilla box still remembers what was typed.
TEST_F(Browsers, NoDriveOrWindowsFolderBecomesAProfileFolder) {
  const std::string windows = WindowsFolder();
  Pick({L"C:\\", rt::ToWide(windows), L"C:\\", rt::ToWide(windows)});
  Form2& f = Open();
  for (const std::string& typed : {std::string("C:"), std::string("C:\\"), std::string(" c:\\ "), windows, windows + "\\"}) {
    SetWindowTextA(f.Text2.hWnd(), typed.c_str());
    EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "") << typed;
  }
  SetWindowTextA(f.Text2.hWnd(), "C:\\Opera");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Opera");
  f.chameleonButton19.PerformClick();
  f.chameleonButton19.PerformClick();
  mw::SetUserValue(kOperaKey, "Last Directory", "C:\\");
  f.chameleonButton21.PerformClick();
  EXPECT_EQ(notices, (std::vector<std::string>{std::string(kNotTaken) + "\r\nOpera Settings: C:",
                                               std::string(kNotTaken) + "\r\nOpera Settings: " + windows,
                                               std::string(kNotTaken) + "\r\nOpera Settings: C:\\"}));
  EXPECT_EQ(f.Text2.Text(), "C:\\Opera") << "the folder in effect";
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Opera");

  notices.clear();
  SetWindowTextA(f.Text1.hWnd(), "C:");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "net"), "C:") << "the box remembers what was typed";
  f.chameleonButton20.PerformClick();
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(notices, (std::vector<std::string>{std::string(kNotTaken) + "\r\nNetScape Settings: C:",
                                               std::string(kNotTaken) + "\r\nNetScape Settings: " + windows}));
  EXPECT_EQ(f.Text1.Text(), "C:");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "net"), "C:");
  EXPECT_EQ(Net(0), "<missing>");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "nethand"), "<missing>");

  // A profile folder the scan finds that leads to the Windows folder is none.
  rt::CreateFolder(es::MozillaProfiles() + "\\Alice");
  ts::HostLink(windows, es::MozillaProfiles() + "\\Linked");
  f.chameleonButton22.PerformClick();
  EXPECT_EQ(Net(0), es::MozillaProfiles() + "\\Alice");
  EXPECT_EQ(Net(1), "<missing>");
  ts::HostUnlink(es::MozillaProfiles() + "\\Linked");
  EXPECT_EQ(notices.size(), 2u);
}

// A folder picked by hand by mistake is taken back by the next pick: it takes the number of the
// earlier one. A scan that takes that number makes the next pick a new one again.
TEST_F(Browsers, AHandPickReplacesTheEarlierHandPick) {
  std::string a = ts::Scratch() + "\\a", b = ts::Scratch() + "\\b", c = ts::Scratch() + "\\c";
  std::string scanned = ts::Scratch() + "\\scanned";
  for (const std::string& folder : {a, b, c, scanned}) rt::CreateFolder(folder);
  settings::Write(settings::kOptionBrowser, "net", "shown");  // no scan when the window opens
  settings::Write(settings::kOptionBrowser, "net0", scanned);
  Pick({rt::ToWide(a), rt::ToWide(b), rt::ToWide(b), rt::ToWide(scanned), rt::ToWide(a), rt::ToWide(c)});
  Form2& f = Open();
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(Net(1), a);
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(Net(1), b);
  EXPECT_EQ(Net(2), "<missing>");
  f.chameleonButton20.PerformClick();  // the same folder again
  EXPECT_EQ(Net(1), b);
  EXPECT_EQ(Net(2), "<missing>");
  // A folder that is a profile already: the mistaken pick goes, nothing else comes.
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(Net(0), scanned);
  EXPECT_EQ(Net(1), "<missing>");
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(Net(1), a);

  // A scan takes the number: the next pick is one more profile, the scanned ones stay.
  rt::CreateFolder(es::MozillaProfiles() + "\\Alice");
  rt::CreateFolder(es::MozillaProfiles() + "\\Bob");
  f.chameleonButton22.PerformClick();
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(Net(0), es::MozillaProfiles() + "\\Alice");
  EXPECT_EQ(Net(1), es::MozillaProfiles() + "\\Bob");
  EXPECT_EQ(Net(2), c);

  // A number that cannot be trusted is no earlier pick: nothing is replaced.
  for (const char* stored : {"x", "-1", "150", "2 ", "7"}) {
    SCOPED_TRACE(stored);
    settings::Write(settings::kOptionBrowser, "net2", c);
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kOptionBrowser).c_str(), "net3");
    settings::Write(settings::kOptionBrowser, "nethand", stored);
    std::string trimmed = rt::Trim(stored);
    Pick({rt::ToWide(a)});
    f.chameleonButton20.PerformClick();
    if (trimmed == "2") {
      EXPECT_EQ(Net(2), a);
      EXPECT_EQ(Net(3), "<missing>");
    } else {
      EXPECT_EQ(Net(2), c);
      EXPECT_EQ(Net(3), a);
      EXPECT_EQ(Stored(settings::kOptionBrowser, "nethand"), "3");
    }
  }
}

// The whole road: what the boxes are given, typed or picked, never leads an erase run to a folder
// that is not a profile folder picked or found.
TEST_F(Browsers, AnEraseRunNeverTakesWhatTheBoxesHold) {
  std::string typed = "C:\\vnet-" + rt::FileNameOf(ts::Scratch());
  ts::WriteFile(typed + "\\cookies.txt", "decoy");
  ts::WriteFile(typed + "\\cookies4.dat", "decoy");
  ASSERT_FALSE(ts::Exists("C:\\cookies.txt"));
  ts::WriteFile("C:\\cookies.txt", "decoy");
  ts::WriteFile("C:\\cookies4.dat", "decoy");
  Pick({L"C:\\", L"C:\\"});
  Form2& f = Open();
  SetWindowTextA(f.Text1.hWnd(), typed.c_str());
  f.chameleonButton19.PerformClick();
  f.chameleonButton20.PerformClick();
  EXPECT_EQ(notices.size(), 2u) << "each pick of the drive is said";
  for (const char* code : {"18", "23"}) f.Check1[std::stoi(code)].SetValue(1);
  f.chameleonButton4.PerformClick();
  Form1& m = Main();
  m.chameleonButton5_Click();
  EXPECT_TRUE(mw::DetailRows(m).empty());
  for (const std::string& decoy : {typed + "\\cookies.txt", typed + "\\cookies4.dat", std::string("C:\\cookies.txt"),
                                   std::string("C:\\cookies4.dat")})
    EXPECT_EQ(ts::ReadFile(decoy), "decoy") << decoy;
  DeleteFileA("C:\\cookies.txt");
  DeleteFileA("C:\\cookies4.dat");
  rt::DeleteTree(typed);
}

TEST_F(Browsers, OperasOwnRecordFillsTheBoxAtLoadAndAutoScanStoresIt) {
  mw::SetUserValue(kOperaKey, "Last Directory", "C:\\Program Files\\Opera ");
  Form2& f = Open();
  EXPECT_EQ(f.Text2.Text(), "C:\\Program Files\\Opera ");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Program Files\\Opera");
  SetWindowTextA(f.Text2.hWnd(), "elsewhere");
  f.chameleonButton21.PerformClick();
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "C:\\Program Files\\Opera ");  // as Opera records it
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kOperaKey, "Last Directory");
  f.chameleonButton21.PerformClick();
  EXPECT_EQ(f.Text2.Text(), "");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "");
}

TEST_F(Browsers, AStoredOperaFolderWinsOverOperasRecord) {
  settings::Write(settings::kOptionBrowser, "opera", "C:\\mine");
  mw::SetUserValue(kOperaKey, "Last Directory", "C:\\theirs");
  Form2& f = Open();
  EXPECT_EQ(f.Text2.Text(), "C:\\mine");
}

TEST_F(Browsers, TheScanRecordsEveryProfileFolderOrItsSltFolder) {
  std::string profiles = es::MozillaProfiles();
  rt::CreateFolder(profiles + "\\Alice\\abcd1234.SLT");
  rt::CreateFolder(profiles + "\\Alice\\chrome");
  rt::CreateFolder(profiles + "\\Bob\\cache");
  ts::WriteFile(profiles + "\\not a folder.txt", "x");
  Form2& f = Open();  // "net" is empty: the window scans as it opens
  EXPECT_EQ(Net(0), profiles + "\\Alice\\abcd1234.SLT");
  EXPECT_EQ(Net(1), profiles + "\\Bob");
  EXPECT_EQ(Net(2), "<missing>");
  EXPECT_EQ(f.Text1.Text(), profiles + "\\Bob");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "net"), profiles + "\\Bob");
  // A later scan that finds fewer leaves the higher numbers of the earlier one.
  settings::Write(settings::kOptionBrowser, "net2", "C:\\earlier");
  rt::DeleteTree(profiles + "\\Bob");
  f.chameleonButton22.PerformClick();
  EXPECT_EQ(Net(0), profiles + "\\Alice\\abcd1234.SLT");
  EXPECT_EQ(Net(1), profiles + "\\Bob");
  EXPECT_EQ(Net(2), "C:\\earlier");
  EXPECT_EQ(f.Text1.Text(), profiles + "\\Alice\\abcd1234.SLT");
}

TEST_F(Browsers, AScanWithoutProfilesRecordsNothing) {
  // No profiles folder at all: never the program folder's own folders.
  for (const char* own : {"lang", "plugins", "backup"}) rt::CreateFolder(ts::ProgramDir() + "\\" + own);
  Form2& f = Open();
  EXPECT_TRUE(es::ValueNames(settings::kOptionBrowser).empty());
  EXPECT_EQ(f.Text1.Text(), "");
  // A profiles folder without profiles.
  rt::CreateFolder(es::MozillaProfiles());
  f.chameleonButton22.PerformClick();
  EXPECT_TRUE(es::ValueNames(settings::kOptionBrowser).empty());
}

TEST_F(Browsers, WithAFolderStoredTheWindowDoesNotScan) {
  rt::CreateFolder(es::MozillaProfiles() + "\\Alice");
  settings::Write(settings::kOptionBrowser, "net", "C:\\chosen");
  Form2& f = Open();
  EXPECT_EQ(f.Text1.Text(), "C:\\chosen");
  EXPECT_EQ(Net(0), "<missing>");
}

// Every source of a folder against every kind of name: Opera's record (as the window opens, and
// by Auto Scan), the picker, a pasted folder and a profile the scan lists. The folder is taken as
// the system names it: as it is spelled where the code page has its letters, by its short name
// where not, and not at all where it has none, or where it is one of the system's own folders
// (which only the Netscape/Mozilla box remembers when typed). What is not taken is said, and the
// box shows what is in effect.
TEST_F(Browsers, AFolderFromAnySourceIsTakenAsTheSystemNamesIt) {
  enum Source { kOperaAtOpening, kOperaAutoScan, kPickedOpera, kPickedNetscape, kTypedOpera, kTypedNetscape, kScanned };
  const char* sourceNames[] = {"Opera's record at opening", "Auto Scan", "picked for Opera", "picked for Netscape",
                               "typed for Opera", "typed for Netscape", "scanned profile"};
  struct Name {
    const wchar_t* name;  // below the test's folder; nullptr: the drive C:
    bool shortNames;
    enum { kAsItIs, kByItsShortName, kNotTaken } taken;
  };
  const Name names[] = {{L"plain", true, Name::kAsItIs},
                        {L"caf\x00e9", true, Name::kAsItIs},
                        {L"\x0141ukasz", true, Name::kByItsShortName},
                        {L"\x0416\x0435\x043d\x044f", true, Name::kByItsShortName},
                        {L"\x0141ukasz", false, Name::kNotTaken},
                        {nullptr, true, Name::kNotTaken}};
  const std::string before = ts::Scratch() + "\\before";
  rt::CreateFolder(before);
  for (int source = kOperaAtOpening; source <= kScanned; ++source) {
    for (const Name& n : names) {
      if (source == kScanned && !n.name) continue;  // no drive is a profile the scan lists
      const bool opera = source == kOperaAtOpening || source == kOperaAutoScan || source == kPickedOpera ||
                         source == kTypedOpera;
      const std::wstring folder = !n.name                ? std::wstring(L"C:\\")
                                  : source == kScanned   ? rt::ToWide(es::MozillaProfiles()) + L"\\" + n.name
                                                         : rt::ToWide(ts::Scratch()) + L"\\" + n.name;
      SCOPED_TRACE(std::string(sourceNames[source]) + ": " + rt::ToAnsi(folder) + (n.shortNames ? "" : ", no short names"));
      ts::ResetRegistry();
      ForgetWindows();
      ClearMozilla();
      notices.clear();
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kOperaKey, "Last Directory");
      if (n.name) ts::WriteWideFile(folder + L"\\cookies4.dat", "x");
      // What was in effect before: a stored folder (none for Opera's record at opening).
      if (source != kOperaAtOpening) settings::Write(settings::kOptionBrowser, settings::kOpera, before);
      settings::Write(settings::kOptionBrowser, settings::kNetscape, before);
      if (source == kOperaAtOpening || source == kOperaAutoScan) {
        ASSERT_TRUE(reg::WriteWideString(HKEY_CURRENT_USER, kOperaKey, L"Last Directory", folder));
      }
      if (source == kPickedOpera || source == kPickedNetscape) Pick({folder});
      rt::SetShortNamesForTests(n.shortNames);

      Form2& f = Open();
      forms::TextBox& box = opera ? f.Text2 : f.Text1;
      switch (source) {
        case kOperaAutoScan: f.chameleonButton21.PerformClick(); break;
        case kPickedOpera: f.chameleonButton19.PerformClick(); break;
        case kPickedNetscape: f.chameleonButton20.PerformClick(); break;
        case kTypedOpera: Paste(f.Text2, folder, f.Text1); break;
        case kTypedNetscape: Paste(f.Text1, folder, f.Text2); break;
        case kScanned: f.chameleonButton22.PerformClick(); break;
        default: break;
      }
      // What the runs take for the folder (nothing: ""), and what the window then stores: a folder
      // it is given is not stored at all (what was stored stays); a typed one is stored as no
      // folder, but a typed drive stays in the Netscape/Mozilla box, which only remembers it.
      const std::string taken = n.taken == Name::kAsItIs          ? rt::ToAnsi(folder)
                                : n.taken == Name::kByItsShortName ? ShortSpelling(folder)
                                                                   : "";
      const bool typed = source == kTypedOpera || source == kTypedNetscape;
      const bool rememberedDrive = source == kTypedNetscape && !n.name;
      const std::string inEffect = !taken.empty()   ? taken
                                   : rememberedDrive ? "C:\\"
                                   : typed           ? ""
                                   : source == kOperaAtOpening ? ""
                                                               : before;
      const bool said = taken.empty() && !rememberedDrive;
      if (source == kScanned || source == kPickedNetscape) {
        EXPECT_EQ(Net(0), taken.empty() ? "<missing>" : taken);
      }
      if (source != kScanned) {
        const std::string value = Stored(settings::kOptionBrowser, opera ? "opera" : "net");
        EXPECT_EQ(value, source == kOperaAtOpening && inEffect.empty() ? "<missing>" : inEffect);
      }
      EXPECT_EQ(box.Text(), inEffect) << "the box shows what is in effect";
      // The picker's drive is said as it is stored, without its "\\".
      const bool picked = source == kPickedOpera || source == kPickedNetscape;
      const std::string shown = picked && !n.name ? "C:" : rt::ToAnsi(folder);
      const std::string frame = opera ? "Opera Settings: " : "NetScape Settings: ";
      EXPECT_EQ(notices, said ? std::vector<std::string>{std::string(kNotTaken) + "\r\n" + frame + shown}
                              : std::vector<std::string>{});
      f.chameleonButton4.PerformClick();
      EXPECT_EQ(notices.size(), said ? 1u : 0u) << "said once";
      rt::SetShortNamesForTests(true);
    }
  }
}

// While the user types, the box passes through texts that are no folder of theirs ("C:" on the
// way to "C:\\Users"): nothing is said until the box is left, and then once for the same text.
TEST_F(Browsers, ATypedFolderIsLookedAtWhenTheBoxIsLeftAndSaidOnce) {
  const std::string folder = ts::Scratch() + "\\Opera";
  Form2& f = Open();
  SetFocus(f.Text2.hWnd());
  for (size_t i = 1; i <= folder.size(); ++i) {
    SetWindowTextA(f.Text2.hWnd(), folder.substr(0, i).c_str());  // the user types, one letter at a time
    rt::DoEvents();
  }
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), folder);
  SetFocus(f.Text1.hWnd());
  rt::DoEvents();
  EXPECT_TRUE(notices.empty()) << "a folder the runs take is not said";
  EXPECT_EQ(f.Text2.Text(), folder);

  // Left on a drive: said once, and the box shows what the runs take.
  SetFocus(f.Text2.hWnd());
  SetWindowTextA(f.Text2.hWnd(), "C:");
  EXPECT_TRUE(notices.empty());
  SetFocus(f.Text1.hWnd());
  rt::DoEvents();
  EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotTaken) + "\r\nOpera Settings: C:"});
  EXPECT_EQ(f.Text2.Text(), "");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "");
  SetFocus(f.Text2.hWnd());
  SetWindowTextA(f.Text2.hWnd(), "C:");
  SetFocus(f.Text1.hWnd());
  rt::DoEvents();
  EXPECT_EQ(notices.size(), 1u) << "the same text is said once";
  EXPECT_EQ(f.Text2.Text(), "");

  // Closing the window looks at a box left as it was.
  SetFocus(f.Text2.hWnd());
  SetWindowTextA(f.Text2.hWnd(), "Opera");
  f.chameleonButton4.PerformClick();
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices.back(), std::string(kNotTaken) + "\r\nOpera Settings: Opera");
}

// The box is left for "Change Directory", and the picker is the active window as the look at the
// box comes: the box is looked at once the window is active again, not dropped.
TEST_F(Browsers, ABoxLeftForThePickerIsLookedAtOnceTheWindowIsBack) {
  Form2& f = Open();
  HWND picker = CreateWindowExA(0, "STATIC", "Choose a folder:", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(picker);
  SetBrowseFolderHandler([&](const BrowseFolderCall&) {
    SetForegroundWindow(picker);
    rt::DoEvents();
    EXPECT_EQ(GetActiveWindow(), picker);
    return std::wstring();  // cancelled
  });
  SetFocus(f.Text2.hWnd());
  SetWindowTextA(f.Text2.hWnd(), "C:");
  SetFocus(f.chameleonButton19.hWnd());
  f.chameleonButton19.PerformClick();
  EXPECT_TRUE(notices.empty()) << "not while another window is active";
  DestroyWindow(picker);
  SetForegroundWindow(f.hWnd());
  rt::DoEvents();
  EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotTaken) + "\r\nOpera Settings: C:"});
  EXPECT_EQ(f.Text2.Text(), "");
  EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "");
}

// A system folder is no Opera folder however it is typed: it is said once the box is left, and
// nothing is stored.
TEST_F(Browsers, ASystemFolderIsRefusedHoweverItIsSpelled) {
  const std::wstring programFiles = SpecialFolderPathWide(CSIDL_PROGRAM_FILES);
  const std::string shortName = ShortSpelling(programFiles);
  ASSERT_FALSE(shortName.empty());
  Form2& f = Open();
  for (const std::string& typed : {rt::ToAnsi(programFiles), shortName, rt::LCase(shortName) + "\\",
                                   shortName + "\\.\\", shortName + "\\x\\.."}) {
    SCOPED_TRACE(typed);
    notices.clear();
    Paste(f.Text2, rt::ToWide(typed), f.Text1);
    EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotTaken) + "\r\nOpera Settings: " + typed});
    EXPECT_EQ(f.Text2.Text(), "");
    EXPECT_EQ(Stored(settings::kOptionBrowser, "opera"), "");
  }
}

// The runs erase in the folder Opera names, by its short name, never in the look-alike folder the
// system's ANSI calls would give ("Lukasz", another user's); without short names nothing is stored
// and the opening says so.
TEST_F(Browsers, TheRunsEraseInTheFolderOperaNamesNeverInItsLookAlike) {
  const std::wstring real = rt::ToWide(ts::Scratch()) + L"\\\x0141ukasz\\Opera";
  const std::string lookAlike = ts::Scratch() + "\\Lukasz\\Opera";
  ASSERT_EQ(rt::SystemAnsiSpelling(real), lookAlike);
  ts::WriteFile(lookAlike + "\\cookies4.dat", "another user's");
  ASSERT_TRUE(reg::WriteWideString(HKEY_CURRENT_USER, kOperaKey, L"Last Directory", real));
  settings::Write(settings::kOptionWin, "18", "1");
  for (bool shortNames : {true, false}) {
    SCOPED_TRACE(shortNames ? "short names" : "no short names");
    ts::WriteWideFile(real + L"\\cookies4.dat", "the user's");
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kOptionBrowser).c_str(), "opera");
    rt::SetShortNamesForTests(shortNames);
    notices.clear();
    Form2& f = Open();
    f.chameleonButton4.PerformClick();
    EXPECT_EQ(notices.size(), shortNames ? 0u : 1u);
    Form1& m = Main();
    m.chameleonButton5_Click();
    EXPECT_EQ(ts::WideExists(real + L"\\cookies4.dat"), !shortNames);
    EXPECT_EQ(ts::ReadFile(lookAlike + "\\cookies4.dat"), "another user's");
    EXPECT_EQ(mw::DetailRows(m), shortNames ? std::vector<std::string>{"Cleaning Opera Cookies  <OK>"}
                                            : std::vector<std::string>{});
  }
}

// A settings store the program may not write: opening the window stores what it finds (Opera's
// record, the Mozilla profiles) and says in one notice what it could not, naming the folders; with
// the folders stored already it writes nothing, and says nothing.
TEST_F(Browsers, OpeningWithTheFoldersKeyReadOnlySaysOnceWhatItCouldNotStore) {
  const std::string opera = ts::Scratch() + "\\Opera";
  rt::CreateFolder(opera);
  mw::SetUserValue(kOperaKey, "Last Directory", opera);
  rt::CreateFolder(es::MozillaProfiles() + "\\Alice");
  rt::CreateFolder(es::MozillaProfiles() + "\\Bob");
  settings::Write(settings::kOptionBrowser, "kept", "x");  // the key is there
  {
    mw::ReadOnlyKey readOnly(settings::KeyPath(settings::kOptionBrowser));
    Form2& f = Open();
    EXPECT_EQ(notices, std::vector<std::string>{std::string(kNotStored) + "\r\nOpera Settings: " + opera +
                                                "\r\nNetScape Settings: " + es::MozillaProfiles() + "\\Alice" +
                                                "\r\nNetScape Settings: " + es::MozillaProfiles() + "\\Bob"});
    EXPECT_EQ(f.Text2.Text(), "") << "the boxes show what is in effect";
    EXPECT_EQ(f.Text1.Text(), "");
    f.chameleonButton4.PerformClick();
    EXPECT_EQ(notices.size(), 1u);
  }
  EXPECT_EQ(es::ValueNames(settings::kOptionBrowser), es::Lines{"kept"});

  notices.clear();
  settings::Write(settings::kOptionBrowser, "opera", opera);
  settings::Write(settings::kOptionBrowser, "net", "C:\\chosen");
  mw::ReadOnlyKey readOnly(settings::KeyPath(settings::kOptionBrowser));
  Form2& f = Open();
  EXPECT_EQ(f.Text2.Text(), opera);
  EXPECT_EQ(f.Text1.Text(), "C:\\chosen");
  f.chameleonButton4.PerformClick();
  EXPECT_TRUE(notices.empty());
}

// The scan starts in the application-data folder the shell names, by its letters: by its short
// name where the code page lacks some, and where it has none the scan records nothing and says so.
TEST_F(Browsers, TheScanStartsInTheApplicationDataFolderTheShellNames) {
  const std::wstring appData = rt::ToWide(ts::Scratch()) + L"\\\x0141ukasz\\AppData";
  const std::wstring alice = appData + L"\\Mozilla\\Profiles\\Alice";
  ts::WriteWideFile(alice + L"\\cookies.txt", "the user's");
  rt::CreateFolder(ts::Scratch() + "\\Lukasz\\AppData\\Mozilla\\Profiles\\Bob");  // another user's
  es::ShellFolderFor redirect("AppData", appData);
  for (bool shortNames : {true, false}) {
    SCOPED_TRACE(shortNames ? "short names" : "no short names");
    ts::ResetRegistry();
    notices.clear();
    rt::SetShortNamesForTests(shortNames);
    Form2& f = Open();  // "net" is empty: the window scans as it opens
    EXPECT_EQ(Net(0), shortNames ? ShortSpelling(alice) : "<missing>");
    EXPECT_EQ(Net(1), "<missing>");
    EXPECT_EQ(notices, shortNames ? std::vector<std::string>{}
                                  : std::vector<std::string>{std::string(kNotTaken) + "\r\nNetScape Settings: " +
                                                             rt::ToAnsi(appData) + "\\Mozilla\\Profiles"});
    f.chameleonButton4.PerformClick();
  }
  rt::SetShortNamesForTests(true);
}

}  // namespace
