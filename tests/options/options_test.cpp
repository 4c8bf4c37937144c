// The options window: opening and closing it from the main window, its pages, the option flags
// that store at once, the start-up entry, the general "Apply", and the home page, boss key and
// language pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "runtime/app.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/windowutils.h"
#include "shared/wipe.h"

namespace {

using opt::ExplorerValue;
using opt::OptionsTest;
using opt::RawValue;
using opt::SetExplorerValue;
using opt::SetRawValue;
using opt::Stored;

std::string Opt(const char* name) { return settings::Read(settings::kOptionOption, name); }

std::string NativeText(HWND h) {
  char text[256] = "";
  GetWindowTextA(h, text, sizeof text);
  return text;
}

// The names of the values and sub-keys of the settings key ("" when it does not exist).
std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, settings::kRoot, 0, KEY_READ, &k) != ERROR_SUCCESS) return names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name;
    if (RegEnumValueA(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  for (DWORD i = 0; RegEnumKeyA(k, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(std::string(name) + "\\");
  RegCloseKey(k);
  return names;
}

// --- opening and closing ---------------------------------------------------------------------------

TEST_F(OptionsTest, OnAnEmptyStoreTheWindowShowsTheDefaultsAndWritesNothing) {
  Form3& f = Open();
  EXPECT_FALSE(Main().Enabled()) << "the main window waits while the options are open";
  ASSERT_TRUE(f.IsLoaded());
  EXPECT_TRUE(IsWindowVisible(f.hWnd()));
  EXPECT_EQ(&f.CurrentPage(), &f.Frame3);
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(f.Check1[i].Value(), 0) << i;
  EXPECT_EQ(f.Combo1.Text(), "3");
  EXPECT_EQ(f.Combo1.ListCount(), 10);
  EXPECT_EQ(f.Combo2.Text(), "A");
  EXPECT_EQ(f.Combo3.Text(), "U");
  EXPECT_EQ(f.Combo3.ListCount(), 26);
  for (forms::OptionButton* o : {&f.Option1, &f.Option2, &f.Option3, &f.Option4, &f.Option5, &f.Option6, &f.Option7,
                                 &f.Option8, &f.Option9})
    EXPECT_FALSE(o->Value()) << o->Name();
  for (forms::TextBox* t : {&f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5}) EXPECT_EQ(t->Text(), "0") << t->Name();
  EXPECT_EQ(f.Text10.Text(), "");
  EXPECT_EQ(f.Text6.Text(), "english");
  EXPECT_EQ(f.Label7.Caption(), "Velk Rezeza Pro team");
  EXPECT_EQ(StoredNames(), std::vector<std::string>{}) << "opening writes nothing";
  EXPECT_FALSE(opt::HasRunValue(settings::kRunKeys[0]));

  // Captions from the language file, each the window text of its control for screen readers.
  EXPECT_EQ(f.Caption(), "Options");
  EXPECT_EQ(NativeText(f.chameleonButton7.hWnd()), "Shedule");
  EXPECT_EQ(NativeText(f.chameleonButton13.hWnd()), "Boss Key");
  EXPECT_EQ(NativeText(f.Check1[2].hWnd()), "Load Velk Rezeza Automatially at windows StartUp");
  EXPECT_EQ(f.Option1.Caption(), "Every .... .......");
  EXPECT_EQ(f.Frame4.Caption(), "Security Options");

  // The close box closes it like "Exit".
  SendMessageA(f.hWnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(OptionsWindow().IsLoaded());
  EXPECT_TRUE(Main().Enabled());
}

TEST_F(OptionsTest, WithoutALanguageFileTheCaptionsAreEmptyButBossKeyKeepsItsOwn) {
  Main().txtlang.SetText("missing.ini");
  Form3& f = Open();
  EXPECT_EQ(f.Caption(), "");
  for (controls::chameleonButton* b : {&f.chameleonButton3, &f.chameleonButton6, &f.chameleonButton7, &f.chameleonButton8})
    EXPECT_EQ(b->Caption(), "") << b->Name();
  EXPECT_EQ(f.chameleonButton13.Caption(), "Boss Key");
  EXPECT_EQ(f.chameleonButton15.Caption(), "Apply");
  EXPECT_EQ(f.Option3.Caption(), " .......");
}

// Each box shows what the program goes by: the option flags, the guard's switch for box 0, the
// start-up entry Windows reads for box 2 and the start-up erase for box 4.
TEST_F(OptionsTest, OnAFullStoreEveryControlIsRestored) {
  for (const char* i : {"0", "1", "2", "3", "4", "5", "6", "7"}) settings::Write(settings::kOptionOption, i, "1");
  settings::Write(settings::kProtectHome, "1");
  settings::Write(settings::kTimer, settings::kWinStart, "1");
  mw::SetUserValue(settings::kRunKeys[1], settings::kStartupEntry, "C:\\elsewhere\\Velk Rezeza Pro.exe s");
  settings::Write(settings::kSecureValue, "7");
  settings::Write(settings::kShowHideKey, " h ");
  settings::Write(settings::kBossKey, "K");
  settings::Write(settings::kOptionBoss, settings::kBossAction, "2");
  settings::Write(settings::kTimer, settings::kScheduleMode, "2");
  settings::Write(settings::kTimer, settings::kScheduleValue, "5");
  settings::Write(settings::kTimerOption, settings::kTimerOpt, "2");
  for (int i = 1; i <= 5; ++i) settings::Write(settings::kTimerOption, "t" + rt::NumberText(i), rt::NumberText(i * 10) + "x");
  mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://start.example/");
  mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Browser");
  Form3& f = Open();
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(f.Check1[i].Value(), 1) << i;
  EXPECT_EQ(f.Combo1.Text(), "7");
  EXPECT_EQ(f.Combo2.Text(), "H");
  EXPECT_EQ(f.Combo3.Text(), "K");
  EXPECT_TRUE(f.Option8.Value());
  EXPECT_TRUE(f.Option2.Value());
  EXPECT_EQ(f.Text1.Text(), "10") << "the boxes show the number their stored text begins with";
  EXPECT_EQ(f.Text2.Text(), "5") << "but the unit's own the interval it runs by";
  EXPECT_EQ(f.Text5.Text(), "50");
  EXPECT_EQ(f.Text10.Text(), "http://start.example/");
  EXPECT_EQ(f.Text20.Text(), "Browser");
  // Opening writes nothing: the start-up entry stays as it was.
  EXPECT_FALSE(opt::HasRunValue(settings::kRunKeys[0]));
  EXPECT_EQ(opt::RunValue(settings::kRunKeys[1]), "C:\\elsewhere\\Velk Rezeza Pro.exe s");
}

TEST_F(OptionsTest, StoredTextsLoadAsTheirNumbersOrTheDefaults) {
  struct Case {
    const char* passes;
    const char* passesShown;
    const char* key;
    const char* keyShown;
    const char* boss;
    const char* bossShown;
    const char* action;
    forms::OptionButton Form3::*chosen;
    // What the general "Apply" leaves stored: a value in effect as shown stays as it is, any other
    // becomes what the window shows.
    const char* passesAfter;
    const char* keyAfter;
    const char* bossAfter;
  } cases[] = {
      // A stored count outside 1 to 10 shows the count erasing takes for it.
      {"abc", "1", "", "A", "", "U", "1", &Form3::Option7, "abc", "A", "U"},
      // Each key as the main window takes it: the show/hide key's first letter or digit (of either
      // case), the boss key's one capital letter; one the list has no letter for shows none and
      // stays as it is stored.
      {"   ", "3", "z", "Z", "b", "", "3", &Form3::Option9, "3", "z", "b"},
      {"4 times", "4", "7", "", "?", "", "4", nullptr, "4 times", "7", "?"},
      {"10", "10", "AB", "A", " Q ", "Q", "", nullptr, "10", "AB", " Q "},
      {"0", "1", "", "A", "", "U", "", nullptr, "0", "A", "U"},
      {"-5", "1", "", "A", "", "U", "", nullptr, "-5", "A", "U"},
      {"25", "10", "", "A", "", "U", "", nullptr, "25", "A", "U"},
      {"7.9", "7", "", "A", "", "U", "", nullptr, "7.9", "A", "U"},
  };
  for (const Case& c : cases) {
    settings::Write(settings::kSecureValue, c.passes);
    settings::Write(settings::kShowHideKey, c.key);
    settings::Write(settings::kBossKey, c.boss);
    settings::Write(settings::kOptionBoss, settings::kBossAction, c.action);
    Form3& f = Open();
    EXPECT_EQ(f.Combo1.Text(), c.passesShown) << c.passes;
    if (!rt::Trim(c.passes).empty()) {
      EXPECT_EQ(rt::NumberText(WipePasses()), c.passesShown) << "what erasing makes";
    }
    EXPECT_EQ(f.Combo2.Text(), c.keyShown) << c.key;
    EXPECT_EQ(f.Combo3.Text(), c.bossShown) << c.boss;
    for (forms::OptionButton Form3::*o : {&Form3::Option7, &Form3::Option8, &Form3::Option9})
      EXPECT_EQ((f.*o).Value(), o == c.chosen) << c.action;
    f.chameleonButton9_Click();
    EXPECT_EQ(settings::Read(settings::kSecureValue), c.passesAfter) << c.passes;
    EXPECT_EQ(settings::Read(settings::kShowHideKey), c.keyAfter) << c.key;
    EXPECT_EQ(settings::Read(settings::kBossKey), c.bossAfter) << c.boss;
    EXPECT_EQ(settings::Read(settings::kOptionBoss, settings::kBossAction), c.action);
    // Nor does the boss key's own "Apply" change a letter in effect as shown.
    f.chameleonButton15_Click();
    EXPECT_EQ(settings::Read(settings::kBossKey), c.bossAfter);
    f.chameleonButton4_Click();
    MessageForm().Reset();
  }
}

TEST_F(OptionsTest, EveryWayOfClosingEnablesTheMainWindowAndStoresNothing) {
  Form1& main = Main();
  main.Load();
  struct Way {
    const char* what;
    std::function<void(Form3&)> close;
  } ways[] = {
      {"Exit", [](Form3& f) { SendMessageA(f.chameleonButton4.hWnd(), BM_CLICK, 0, 0); }},
      {"close box", [](Form3& f) { SendMessageA(f.hWnd(), WM_CLOSE, 0, 0); }},
      {"unloaded from outside", [](Form3& f) { f.Unload(); }},
      {"hidden with the main window in stealth mode", [&main](Form3&) {
         main.StealthKey().Press();
       }},
      {"the end of the Windows session", [](Form3& f) {
         EXPECT_TRUE(SendMessageA(f.hWnd(), WM_QUERYENDSESSION, 0, 0)) << "never refuses it";
         SendMessageA(f.hWnd(), WM_ENDSESSION, TRUE, 0);
       }},
  };
  for (const Way& w : ways) {
    main.Show();
    main.a5.PerformClick();  // the tray menu's "Options"
    Form3& f = OptionsWindow().Get();
    ASSERT_TRUE(f.IsLoaded()) << w.what;
    EXPECT_FALSE(main.Enabled()) << w.what;
    EXPECT_FALSE(IsWindowEnabled(main.hWnd())) << w.what;
    f.chameleonButton6_Click();
    f.Text10.SetText("http://typed.example/");
    f.chameleonButton3_Click();
    f.Combo1.SetText("9");
    w.close(f);
    EXPECT_FALSE(OptionsWindow().IsLoaded()) << w.what;
    EXPECT_TRUE(main.Enabled()) << w.what;
    EXPECT_TRUE(IsWindowEnabled(main.hWnd())) << w.what;
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"cn"})) << w.what;
    EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "") << w.what;
  }
}

TEST_F(OptionsTest, APageButtonShowsItsPageWhereTheGeneralPageStandsAndKeepsTheOthersAsTheyAre) {
  Form3& f = Open();
  struct Page {
    controls::chameleonButton* button;
    forms::Frame* page;
  } pages[] = {{&f.chameleonButton6, &f.Frame1}, {&f.chameleonButton7, &f.Frame2}, {&f.chameleonButton13, &f.Frame7},
               {&f.chameleonButton8, &f.Frame5}, {&f.chameleonButton3, &f.Frame3}};
  f.Text20.SetText("typed title");
  for (const Page& p : pages) {
    SendMessageA(p.button->hWnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(&f.CurrentPage(), p.page) << p.button->Name();
    for (const Page& other : pages) {
      EXPECT_EQ(other.page->Visible(), other.page == p.page) << other.page->Name();
      EXPECT_EQ(other.button->Value(), other.page == p.page) << "the shown page's button stays down";
    }
    EXPECT_EQ(p.page->Left(), 120);
    EXPECT_EQ(p.page->Top(), 540);
  }
  // The same button twice keeps its page.
  SendMessageA(f.chameleonButton7.hWnd(), BM_CLICK, 0, 0);
  SendMessageA(f.chameleonButton7.hWnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(&f.CurrentPage(), &f.Frame2);
  EXPECT_TRUE(f.chameleonButton7.Value());
  EXPECT_EQ(f.Text20.Text(), "typed title");
}

// --- the option flags and the start-up entry -----------------------------------------------------------

TEST_F(OptionsTest, EachBoxStoresItsStateTheMomentItChanges) {
  Form3& f = Open();
  for (int i = 0; i <= 7; ++i) {
    f.Check1[i].SetValue(1);
    EXPECT_EQ(Opt(rt::NumberText(i).c_str()), "1") << i;
  }
  // A click on the screen takes the same road.
  SendMessageA(f.Check1[6].hWnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(Opt("6"), "0");
  EXPECT_EQ(f.Check1[6].Value(), 0);
  // Box 0 is the home-page guard's switch.
  EXPECT_EQ(settings::Read(settings::kProtectHome), "1");
  f.Check1[0].SetValue(0);
  EXPECT_EQ(Opt("0"), "0");
  EXPECT_EQ(settings::Read(settings::kProtectHome), "0");
  // Apply does not write the boxes again; closing keeps what they stored.
  settings::Write(settings::kOptionOption, "5", "x");
  f.chameleonButton9_Click();
  EXPECT_EQ(Opt("5"), "x");
  MessageForm().Reset();
  f.chameleonButton4_Click();
  EXPECT_EQ(Opt("7"), "1");
}

TEST_F(OptionsTest, TheStartUpEntryIsTheQuotedProgramPathAndUntickingRemovesItFromBothRunKeys) {
  ts::WriteFile(ts::ProgramDir() + "\\lang\\placeholder.txt", "");
  Form3& f = Open();
  SendMessageA(f.Check1[2].hWnd(), BM_CLICK, 0, 0);
  std::string command = "\"" + ts::ProgramDir() + "\\Velk Rezeza Pro.exe\" s";
  EXPECT_EQ(StartupCommand(), command);
  for (const char* key : settings::kRunKeys) EXPECT_EQ(opt::RunValue(key), command) << key;
  EXPECT_EQ(Opt("2"), "1");
  // The command line the main program gets from it is "s".
  EXPECT_EQ(rt::CommandLineArgs(command), "s");

  SendMessageA(f.Check1[2].hWnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(Opt("2"), "0");
  for (const char* key : settings::kRunKeys) EXPECT_FALSE(opt::HasRunValue(key)) << key;
  f.chameleonButton4_Click();

  // The box shows whether Windows starts the program, whatever its own value says; opening writes
  // nothing.
  settings::Write(settings::kOptionOption, "2", "1");
  Form3& without = Open();
  EXPECT_EQ(without.Check1[2].Value(), 0);
  without.chameleonButton4_Click();
  for (const char* key : settings::kRunKeys) EXPECT_FALSE(opt::HasRunValue(key)) << key;
  settings::Write(settings::kOptionOption, "2", "0");
  mw::SetUserValue(settings::kRunKeys[1], settings::kStartupEntry, command);
  Form3& with = Open();
  EXPECT_EQ(with.Check1[2].Value(), 1);
  with.chameleonButton4_Click();
  EXPECT_EQ(Opt("2"), "0");
  EXPECT_FALSE(opt::HasRunValue(settings::kRunKeys[0]));
}

// --- the general "Apply" ---------------------------------------------------------------------------------

TEST_F(OptionsTest, ApplyStoresEveryPageAndAStepThatFailsStopsNoOther) {
  rt::SetClockForTests(SYSTEMTIME{2026, 12, 4, 10, 21, 30, 0, 0});
  ts::WriteFile(ts::ProgramDir() + "\\lang\\German.INI", "[001]\r\n146=\"German.INI\"\r\n087=\"Neue Sprache\"\r\n");
  Form3& f = Open();
  f.Option9.SetValue(true);
  f.Combo3.SetText("k");
  f.Option2.SetValue(true);
  f.Text2.SetText("4");
  f.Text6.SetText("German.INI");
  f.Text10.SetText("  http://home.example/ ");
  f.Text20.SetText(" Home ");
  f.Combo1.SetText(" 10 ");
  f.Combo2.SetText("Q");
  f.chameleonButton9_Click();
  EXPECT_EQ(settings::Read(settings::kOptionBoss, settings::kBossAction), "3");
  EXPECT_EQ(settings::Read(settings::kBossKey), "K");
  EXPECT_EQ(settings::Read(settings::kTimer, settings::kScheduleMode), "2");
  EXPECT_EQ(settings::Read(settings::kTimer, settings::kNextHour), "1");
  EXPECT_EQ(settings::Read(settings::kLanguage), "German.INI");
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://home.example/");
  EXPECT_EQ(settings::Read(settings::kTitlePage), "Home");
  EXPECT_EQ(settings::Read(settings::kSecureValue), "10");
  EXPECT_EQ(settings::Read(settings::kShowHideKey), "Q");
  // The language notice, in the language still in use.
  frmmsg& m = MessageForm().Get();
  EXPECT_TRUE(m.IsLoaded());
  EXPECT_EQ(m.Text1.Text(), "The new language will be used the next time Velk Rezeza Pro starts.");
  EXPECT_EQ(m.Label1.Caption(), "Language File Name");
  MessageForm().Reset();

  // An hour schedule of a day or more is refused with a notice; the other pages are stored.
  std::vector<std::string> notices;
  rt::SetMessageBoxHandler([&](const rt::MessageBoxCall& c) {
    notices.push_back(c.text);
    return IDOK;
  });
  f.Text2.SetText("24");
  f.Option7.SetValue(true);
  f.Combo1.SetText("2");
  f.chameleonButton9_Click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("1 to 23 hours"), std::string::npos) << notices[0];
  EXPECT_EQ(settings::Read(settings::kTimer, settings::kScheduleValue), "4") << "the schedule stays as it was";
  EXPECT_EQ(settings::Read(settings::kOptionBoss, settings::kBossAction), "1");
  EXPECT_EQ(settings::Read(settings::kSecureValue), "2");
  EXPECT_TRUE(OptionsWindow().IsLoaded()) << "the window stays open";
  MessageForm().Reset();

  // A count erasing does not make is refused with a notice and never stored; the rest is.
  f.Text2.SetText("4");
  bool r = false;
  for (const char* typed : {"12", "0", "", "two", "3.5", "-1", "1 0"}) {
    SCOPED_TRACE(typed);
    notices.clear();
    f.Combo1.SetText(typed);
    const char* letter = (r = !r) ? "R" : "S";
    f.Combo2.SetText(letter);
    f.chameleonButton9_Click();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Secure erasing overwrites a file 1 to 10 times: choose or type a number from 1 to 10. The "
                          "number of times was not changed.");
    EXPECT_EQ(settings::Read(settings::kSecureValue), "2");
    EXPECT_EQ(settings::Read(settings::kShowHideKey), letter);
    MessageForm().Reset();
  }
  notices.clear();
  f.Combo1.SetText(" 07 ");
  f.chameleonButton9_Click();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(settings::Read(settings::kSecureValue), "7");
}

// Whatever form the browser's start page and title are stored in, the window shows them as stored,
// and a general "Apply" that changes only the overwrite passes leaves both exactly as they were:
// their kind, their text, a missing one missing. What it stores besides is what the window showed
// and nothing had in effect: the default letters of the two keys, and the protected copies of a
// start page and a title shown.
TEST_F(OptionsTest, TheGeneralApplyStoresOnlyWhatTheUserChanged) {
  using namespace std::string_literals;
  struct Kind {
    const char* what;
    Stored stored;
    const char* shown;
  } kinds[] = {
      {"text", {REG_SZ, "http://my.example/\0"s}, "http://my.example/"},
      {"expandable text", {REG_EXPAND_SZ, "%USERPROFILE%\\start.htm\0"s}, "%USERPROFILE%\\start.htm"},
      {"missing", {}, ""},
      {"not a text", {REG_BINARY, "\x01\x02\x03"s}, ""},
  };
  for (const Kind& page : kinds) {
    for (const Kind& title : kinds) {
      SCOPED_TRACE(std::string("start page: ") + page.what + ", title: " + title.what);
      ts::ResetRegistry();
      Stored titleStored = title.stored;
      if (titleStored.kind == REG_SZ) titleStored.bytes = "My Browser\0"s;
      std::string titleShown = titleStored.kind == REG_SZ ? "My Browser" : title.shown;
      SetExplorerValue(settings::kStartPage, page.stored);
      SetExplorerValue(settings::kWindowTitle, titleStored);
      Form3& f = Open();
      EXPECT_EQ(f.Text10.Text(), page.shown);
      EXPECT_EQ(f.Text20.Text(), titleShown) << "never the start page's text";
      f.Combo1.SetText("5");
      f.chameleonButton9_Click();
      f.chameleonButton4_Click();
      EXPECT_EQ(ExplorerValue(settings::kStartPage), page.stored);
      EXPECT_EQ(ExplorerValue(settings::kWindowTitle), titleStored);
      std::vector<std::string> want = {"booskey", "key", "secure_value"};
      if (*page.shown) want.push_back("homepage");
      if (!titleShown.empty()) want.push_back("titlepage");
      std::vector<std::string> names = StoredNames();
      std::sort(names.begin(), names.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(names, want);
      EXPECT_EQ(settings::Read(settings::kSecureValue), "5");
      EXPECT_EQ(settings::Read(settings::kHomePage), page.shown);
      EXPECT_EQ(settings::Read(settings::kTitlePage), titleShown);
    }
  }
}

// After a general "Apply" with nothing touched, each value the window shows is the one in effect: one
// nothing stores is stored as shown (the defaults), one stored otherwise than shown is stored anew,
// and one in effect as shown is not written (its kind stays).
TEST_F(OptionsTest, AfterTheGeneralApplyWhatTheWindowShowsIsInEffect) {
  const Stored none;
  auto text = [](const char* t) { return Stored{REG_SZ, std::string(t) + '\0'}; };
  auto expandable = [](const char* t) { return Stored{REG_EXPAND_SZ, std::string(t) + '\0'}; };
  struct Case {
    const char* what;
    const char* subKey;
    const char* name;
    Stored stored, after;
    const char* startUpBox;  // the start-up erase's box's own value, as a click stored it
  } cases[] = {
      {"passes, none stored: 3 shown", "", "secure_value", none, text("3"), ""},
      {"passes stored as shown", "", "secure_value", expandable("7"), expandable("7"), ""},
      {"passes beyond 10: the 10 shown are made", "", "secure_value", text("25"), text("25"), ""},
      {"show/hide key, none stored: A shown", "", "key", none, text("A"), ""},
      {"show/hide key stored as shown", "", "key", expandable("q"), expandable("q"), ""},
      {"show/hide key no letter of the list: none shown, and it stays", "", "key", text("7"), text("7"), ""},
      {"boss key, none stored: U shown", "", "booskey", none, text("U"), ""},
      {"boss key stored as shown", "", "booskey", expandable("K"), expandable("K"), ""},
      {"boss key in lower case, which makes no key: none shown, and it stays", "", "booskey", text("k"), text("k"), ""},
      {"start-up erase, neither stored", "timer", "winstart", none, none, ""},
      {"start-up erase stored as shown", "timer", "winstart", expandable("1"), expandable("1"), "1"},
      // The box shows what the main window goes by, whatever its own value says.
      {"start-up erase's box ticked, not stored", "timer", "winstart", none, none, "1"},
      {"start-up erase stored, its box clear", "timer", "winstart", text("1"), text("1"), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ts::ResetRegistry();
    SetRawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(c.subKey), c.name, c.stored);
    if (*c.startUpBox) settings::Write(settings::kOptionOption, settings::kOptEraseAtStartup, c.startUpBox);
    Form3& f = Open();
    f.chameleonButton9_Click();
    EXPECT_EQ(RawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(c.subKey), c.name), c.after);
    // What secure erasing, the two keys and the start-up erase go by is what the window shows: a
    // key's letter, none for no key or one the list has no letter for.
    auto letterOf = [](int code) { return code >= 'A' && code <= 'Z' ? std::string(1, static_cast<char>(code)) : ""; };
    EXPECT_EQ(WipePasses(), PassCountOf(f.Combo1.Text()));
    EXPECT_EQ(letterOf(ShowHideKeyCode(settings::Read(settings::kShowHideKey))), f.Combo2.Text());
    EXPECT_EQ(letterOf(BossKeyCode(settings::Read(settings::kBossKey))), f.Combo3.Text());
    EXPECT_EQ(settings::IsOn(settings::kTimer, settings::kWinStart), f.Check1[4].Value() == forms::CheckBox::kChecked);
    f.chameleonButton4_Click();
  }
}

// Settings that cannot be written (a store a standard user may not write) are said, all in one
// notice; the window then shows what is in effect, and a key whose letter was not stored stays the
// key it was. Once the store can be written, the next "Apply" stores them.
TEST_F(OptionsTest, WhatCannotBeStoredIsSaidAndTheWindowShowsWhatIsInEffect) {
  settings::Write(settings::kBossKey, "K");
  settings::Write(settings::kShowHideKey, "Q");
  Form1& main = Main();
  main.Load();
  main.Timer1.SetEnabled(false);
  ASSERT_EQ(main.hk1.KeyCode(), 'K');
  std::vector<std::string> notices;
  rt::SetMessageBoxHandler([&](const rt::MessageBoxCall& c) {
    notices.push_back(c.text);
    return IDOK;
  });
  main.chameleonButton8_Click();
  Form3& f = OptionsWindow().Get();
  ASSERT_EQ(f.Combo1.Text(), "3");
  f.Combo3.SetText("M");
  {
    mw::ReadOnlyKey readOnly(settings::KeyPath());
    f.chameleonButton9_Click();
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0],
            "These settings could not be stored, so they stay as they were. The window shows them as they are:\r\n"
            "Boss Key\r\nOverwrite Tracks File(s)");
  EXPECT_EQ(f.Combo3.Text(), "K");
  EXPECT_EQ(main.hk1.KeyCode(), 'K');
  EXPECT_EQ(f.Combo1.Text(), "3") << "none stored: the passes erasing makes";
  EXPECT_EQ(settings::Read(settings::kBossKey), "K");
  EXPECT_EQ(settings::Read(settings::kShowHideKey), "Q") << "in effect as shown: not asked for";
  EXPECT_EQ(RawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(), "secure_value"), Stored{});

  notices.clear();
  f.Combo3.SetText("M");
  f.Combo1.SetText("4");
  f.chameleonButton9_Click();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(settings::Read(settings::kBossKey), "M");
  EXPECT_EQ(main.hk1.KeyCode(), 'M');
  EXPECT_EQ(settings::Read(settings::kSecureValue), "4");
  f.chameleonButton4_Click();
}

// The home page's own "Apply" writes what the boxes changed, as text; a start page the browser
// expands stays one it expands, and is protected as one. A title the browser holds as no text is
// shown as none, and an empty box leaves it as it is.
TEST_F(OptionsTest, TheHomePageApplyKeepsAnExpandableStartPageExpandable) {
  using namespace std::string_literals;
  SetExplorerValue(settings::kStartPage, {REG_EXPAND_SZ, "%USERPROFILE%\\start.htm\0"s});
  SetExplorerValue(settings::kWindowTitle, {REG_BINARY, "\x01"s});
  Form3& f = Open();
  f.Text10.SetText(" %USERPROFILE%\\home.htm ");
  f.chameleonButton2_Click();
  EXPECT_EQ(ExplorerValue(settings::kStartPage), (Stored{REG_EXPAND_SZ, "%USERPROFILE%\\home.htm\0"s}));
  EXPECT_EQ(ExplorerValue(settings::kWindowTitle), (Stored{REG_BINARY, "\x01"s}));
  EXPECT_EQ(RawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kHomePage),
            (Stored{REG_EXPAND_SZ, "%USERPROFILE%\\home.htm\0"s}));
  EXPECT_EQ(RawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kTitlePage), Stored{});
  f.chameleonButton4_Click();
}

// --- home page -----------------------------------------------------------------------------------------

TEST_F(OptionsTest, TheHomePageIsStoredForTheBrowserAndTheRunningGuardKeepsIt) {
  mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://old.example/");
  mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Old");
  settings::Write(settings::kHomePage, "http://old.example/");
  settings::Write(settings::kTitlePage, "Old");
  settings::Write(settings::kProtectHome, "1");
  Form1& main = Main();
  main.Load();
  main.Timer1.SetEnabled(false);
  main.Show();
  main.chameleonButton8_Click();
  Form3& f = OptionsWindow().Get();
  f.chameleonButton1_Click();  // "Use Blank"
  EXPECT_EQ(f.Text10.Text(), "about:blank");
  EXPECT_EQ(f.Text20.Text(), "");
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://old.example/") << "not stored yet";
  f.chameleonButton2_Click();
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "about:blank");
  EXPECT_TRUE(mw::UserValueExists(settings::kExplorerMain, settings::kWindowTitle));
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kWindowTitle), "");
  EXPECT_EQ(settings::Read(settings::kHomePage), "about:blank");
  EXPECT_EQ(settings::Read(settings::kTitlePage), "");
  // The guard's next tick asks nothing: the change was the user's own (a question would fail the test).
  main.Timer1_Timer();
  EXPECT_EQ(main.Text12.Text(), "about:blank");
  f.chameleonButton4_Click();
}

// --- boss key ---------------------------------------------------------------------------------------

TEST_F(OptionsTest, TheBossKeyPageStoresTheActionAndTheLetterTheMainWindowTakesAtItsNextStart) {
  Form3& f = Open();
  f.chameleonButton15_Click();
  EXPECT_EQ(settings::Read(settings::kOptionBoss, settings::kBossAction), "") << "no action chosen";
  EXPECT_EQ(settings::Read(settings::kBossKey), "U");
  f.chameleonButton13_Click();
  SendMessageA(f.Option8.hWnd(), BM_CLICK, 0, 0);
  f.Combo3.SetListIndex(10);
  SendMessageA(f.chameleonButton15.hWnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(settings::Read(settings::kOptionBoss, settings::kBossAction), "2");
  EXPECT_EQ(settings::Read(settings::kBossKey), "K");
  f.chameleonButton4_Click();
  MainFormInstance().Reset();
  Main().Load();
  EXPECT_EQ(Main().hk1.KeyCode(), 'K');
}

// --- language ------------------------------------------------------------------------------------------

class LanguagePage : public opt::AnsweringTest {};

TEST_F(LanguagePage, BrowsingTakesTheNameOfAnIniFileAndRefusesAnyOther) {
  ts::WriteFile(ts::ProgramDir() + "\\lang\\German.INI", "[001]\r\n");
  Form3& f = Open();
  chosen = ts::ProgramDir() + "\\lang\\German.INI";
  f.chameleonButton11_Click();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].initDir, ts::ProgramDir() + "\\lang");
  EXPECT_EQ(dialogs[0].fileName, "*.ini");
  EXPECT_EQ(f.Text6.Text(), "German.INI");
  f.chameleonButton10_Click();
  EXPECT_EQ(settings::Read(settings::kLanguage), "German.INI") << "the name keeps its case";
  EXPECT_EQ(f.Text6.Text(), "German.INI");
  EXPECT_TRUE(MessageForm().IsLoaded());
  MessageForm().Reset();

  // Cancelled: nothing changes.
  chosen = std::nullopt;
  f.chameleonButton11_Click();
  EXPECT_EQ(f.Text6.Text(), "German.INI");
  for (const char* name : {"readme.txt", "abc.xini", "ini"}) {
    chosen = ts::ProgramDir() + "\\lang\\" + name;
    f.Text6.SetText("German.INI");
    f.chameleonButton11_Click();
    EXPECT_EQ(notices, std::vector<std::string>{"Please Only ini files"}) << name;
    EXPECT_EQ(f.Text6.Text(), "") << name;
    notices.clear();
  }
  settings::Write(settings::kLanguage, "before.ini");
  f.chameleonButton10_Click();  // an empty box: nothing at all
  EXPECT_EQ(settings::Read(settings::kLanguage), "before.ini");
  EXPECT_FALSE(MessageForm().Exists());
}

// The file the dialog gives is read by a spelling that names it: a folder whose name the code page
// cannot spell by its short name. A file whose own name it cannot spell, or in a folder nothing
// names, is refused with a word, never taken as the look-alike beside it.
TEST_F(LanguagePage, ALanguageFileIsTakenAsTheSystemNamesItOrRefused) {
  const std::wstring scratch = rt::ToWide(ts::Scratch());
  ts::WriteWideFile(scratch + L"\\\x0416\x0443\x043a\\German.ini", "[001]\r\n");
  ts::WriteWideFile(scratch + L"\\lang\\\x0141odz.ini", "[001]\r\n");
  ts::WriteFile(ts::Scratch() + "\\lang\\Lodz.ini", "[001]\r\n");  // the look-alike
  const char kRefused[] = "This language file cannot be taken: Windows cannot spell its name here. Give it a name of "
                          "letters Windows can spell here:\r\n";
  struct Case {
    std::wstring file;
    bool shortNames;
    const char* taken;  // "" refused
  } cases[] = {{scratch + L"\\\x0416\x0443\x043a\\German.ini", true, "German.ini"},
               {scratch + L"\\\x0416\x0443\x043a\\German.ini", false, ""},
               {scratch + L"\\lang\\\x0141odz.ini", true, ""}};
  Form3& f = Open();
  std::vector<forms::FileDialogCall> wideCalls;
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::ToAnsi(c.file));
    rt::SetShortNamesForTests(c.shortNames);
    forms::SetWideFileDialogHandler([&](const forms::FileDialogCall& call) -> std::optional<std::wstring> {
      wideCalls.push_back(call);
      return c.file;
    });
    notices.clear();
    f.Text6.SetText("before.ini");
    f.chameleonButton11_Click();
    ASSERT_FALSE(wideCalls.empty());
    EXPECT_TRUE(wideCalls.back().wide);
    EXPECT_EQ(f.Text6.Text(), c.taken);
    EXPECT_EQ(notices, *c.taken ? std::vector<std::string>{}
                                : std::vector<std::string>{kRefused + rt::ToAnsi(c.file)});
  }
}

TEST_F(LanguagePage, SetNewLanguageOnStoresTheFileNameWithIniAndOnlyForAFileOfTheLangFolder) {
  ts::WriteFile(ts::ProgramDir() + "\\lang\\german.ini", "[001]\r\n087=\"Neu\"\r\n");
  Form3& f = Open();
  f.Text6.SetText(" german ");
  f.chameleonButton10_Click();
  EXPECT_EQ(f.Text6.Text(), "german.ini");
  EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  ASSERT_TRUE(MessageForm().IsLoaded());
  EXPECT_EQ(MessageForm()->Caption(), "Velk Rezeza Pro");
  EXPECT_EQ(MessageForm()->Text1.Text(), "The new language will be used the next time Velk Rezeza Pro starts.");
  MessageForm().Reset();
  // A name without a file there would leave the program without captions: refused with a notice.
  f.Text6.SetText("klingon");
  f.chameleonButton10_Click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "There is no language file of this name in the program's lang folder:\r\n" + ts::ProgramDir() +
                            "\\lang\\klingon.ini");
  EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  EXPECT_FALSE(MessageForm().Exists());
  // Only a plain file name: a path that reaches a file outside the lang folder is refused too.
  ts::WriteFile(ts::Scratch() + "\\outside.ini", "[001]\r\n087=\"Elsewhere\"\r\n");
  for (const std::string& path : {std::string("..\\..\\outside.ini"), ts::Scratch() + "\\outside.ini"}) {
    notices.clear();
    f.Text6.SetText(path);
    f.chameleonButton10_Click();
    ASSERT_EQ(notices.size(), 1u) << path;
    EXPECT_EQ(notices[0].substr(0, notices[0].find('\r')), "There is no language file of this name in the program's lang folder:");
    EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  }
  EXPECT_FALSE(MessageForm().Exists());
}

TEST_F(LanguagePage, ALanguageWhoseNameIsNotItsFilesStaysWhenApplyRuns) {
  // The language's own name (key 146) fills the box at opening; it need not name a file.
  ts::WriteFile(ts::ProgramDir() + "\\lang\\fr.ini", "[001]\r\n146=\"Francais\"\r\n");
  Main().txtlang.SetText("fr.ini");
  settings::Write(settings::kLanguage, "fr.ini");
  Form3& f = Open();
  EXPECT_EQ(f.Text6.Text(), "Francais");
  f.chameleonButton9_Click();
  EXPECT_EQ(settings::Read(settings::kLanguage), "fr.ini");
  EXPECT_EQ(notices, std::vector<std::string>{});
  EXPECT_FALSE(MessageForm().Exists());
}

// The main window keeps the language it started with until its next start, and the window shows
// that language's own name when it opens again: a general "Apply" then leaves the language the user
// chose as it is. The notice that a new language comes at the next start comes once, for a new one.
TEST_F(LanguagePage, ALanguageChosenStaysChosen) {
  ts::WriteFile(ts::ProgramDir() + "\\lang\\german.ini", "[001]\r\n146=\"Deutsch\"\r\n");
  Form3& f = Open();
  f.chameleonButton8_Click();
  f.Text6.SetText("german");
  f.chameleonButton10_Click();
  EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  EXPECT_TRUE(MessageForm().IsLoaded());
  MessageForm().Reset();
  f.chameleonButton9_Click();
  f.chameleonButton10_Click();
  EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  EXPECT_FALSE(MessageForm().Exists()) << "nothing new to tell";
  f.chameleonButton4_Click();

  Form3& again = Open();
  EXPECT_EQ(again.Text6.Text(), "english");
  again.chameleonButton9_Click();
  EXPECT_EQ(settings::Read(settings::kLanguage), "german.ini");
  EXPECT_FALSE(MessageForm().Exists());
  EXPECT_EQ(notices, std::vector<std::string>{});
  again.chameleonButton4_Click();
}

TEST_F(LanguagePage, TheLinkOpensTheMakersPageAndSaysWhenItCannot) {
  std::vector<rt::ProcessStart> starts;
  INT_PTR result = 42;
  rt::SetProcessStartHandler([&](const rt::ProcessStart& p) -> INT_PTR {
    starts.push_back(p);
    return result;
  });
  Form3& f = Open();
  f.chameleonButton8_Click();
  // A click on the label, as its page tells of it.
  SendMessageA(GetParent(f.Label4.hWnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(f.Label4.hWnd()), STN_CLICKED),
               reinterpret_cast<LPARAM>(f.Label4.hWnd()));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].viaShell);
  EXPECT_TRUE(rt::EqualsNoCase(starts[0].verb, "open"));
  EXPECT_EQ(starts[0].file, Form3::kLanguagePage);
  EXPECT_FALSE(MessageForm().Exists());
  result = 2;  // the shell could not open it
  f.Label4_Click();
  ASSERT_TRUE(MessageForm().IsLoaded());
  EXPECT_EQ(MessageForm()->Text1.Text(), std::string("Visit our web site\r ") + Form3::kLanguagePage);
  EXPECT_EQ(MessageForm()->Label1.Caption(), "Web site");
}

}  // namespace

namespace {

TEST_F(OptionsTest, EveryButtonIsTheOwnerDrawnOneWithTheSettingsOfTheSecondaryWindows) {
  using controls::ButtonTypeKind;
  using controls::ColorSchemeKind;
  Form3& f = Open();
  f.chameleonButton12_Click();
  Form6& e = LanguageEditor().Get();
  for (forms::Form* w : {static_cast<forms::Form*>(&f), static_cast<forms::Form*>(&e)}) {
    for (forms::Control* c : w->Controls()) {
      EXPECT_EQ(dynamic_cast<forms::PushButton*>(c), nullptr) << c->Name();
      auto* b = dynamic_cast<controls::chameleonButton*>(c);
      if (!b) continue;
      bool standard = b == &f.chameleonButton11 || b == &e.chameleonButton1 || b == &e.chameleonButton3 ||
                      b == &e.chameleonButton2;
      EXPECT_EQ(b->ButtonType(), standard ? ButtonTypeKind::Standard : ButtonTypeKind::FlatHover) << b->Name();
      bool system = w == &e && standard;
      EXPECT_EQ(b->ColorScheme(), system ? ColorSchemeKind::SystemColors : ColorSchemeKind::CustomColors) << b->Name();
      EXPECT_EQ(b->BackColor(), controls::kButtonFace) << b->Name();
      EXPECT_EQ(b->ForeColor(), RGB(0, 0, 0)) << b->Name();
      EXPECT_EQ(b->ForeOver(), RGB(192, 0, 0)) << b->Name();
      EXPECT_EQ(b->FontName(), "Arial") << b->Name();
      EXPECT_EQ(b->FontBold(), b == &f.chameleonButton12) << b->Name();
      EXPECT_EQ(b->PicturePosition(), controls::PicturePositionKind::PictureLeft) << b->Name();
      EXPECT_TRUE(b->SoftBevel()) << b->Name();
      // A caption for screen readers, or, for the picture alone, a tool tip that names it.
      EXPECT_TRUE(!b->Caption().empty() || !b->ToolTipText().empty()) << b->Name();
    }
  }
}

}  // namespace
