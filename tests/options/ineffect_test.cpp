// What the options window shows is what the program goes by: each setting as the program reads it,
// whatever form it was stored in; opening the window and an "Apply" with nothing changed write
// nothing; a setting kept in several values is stored whole or not at all, and what could not be
// stored is said truly.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/registry.h"
#include "shared/schedule.h"
#include "shared/wipe.h"

namespace {

using opt::EveryValue;
using opt::ExplorerValue;
using opt::RawValue;
using opt::SetExplorerValue;
using opt::Stored;
using namespace std::string_literals;

std::string Timer(const char* name) { return settings::Read(settings::kTimer, name); }
Stored Text(const std::string& t) { return Stored{REG_SZ, t + '\0'}; }
Stored Text(const std::wstring& t) { return Stored{REG_SZ, opt::Utf8(t) + '\0'}; }

// A start page and a title with letters a Western code page lacks.
const std::wstring kLetteredPage = L"http://\u043f\u043e\u0447\u0442\u0430.example/\u0416";
const std::wstring kLetteredTitle = L"Start \u2192 Home";
void SetExplorerText(const char* name, const std::wstring& text) {
  ASSERT_TRUE(reg::PutHeld(HKEY_CURRENT_USER, settings::kExplorerMain, name, reg::TextValue(text)));
}

// Box 0 and box 4 as the program goes by them: the guard's switch, the start-up erase.
bool FlagOnAsTheProgramGoesBy(int box) {
  return box == 0 ? settings::IsOn("", settings::kProtectHome) : settings::IsOn(settings::kTimer, settings::kWinStart);
}

// True when another program could not take this hot key: this one holds it.
bool Held(UINT modifiers, UINT key) {
  if (!RegisterHotKey(nullptr, 0x7777, modifiers, key)) return true;
  UnregisterHotKey(nullptr, 0x7777);
  return false;
}

// The main window loaded (its own timer stopped), the options window opened from it, and every
// message box answered: a question of the guard with `answer`, a notice with OK, each kept.
class InEffect : public opt::OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      ((c.style & MB_YESNO) ? questions : notices).push_back(c.text);
      return (c.style & MB_YESNO) ? answer : IDOK;
    });
  }
  Form1& LoadMain() {
    Form1& main = Main();
    main.Load();
    main.Timer1.SetEnabled(false);
    return main;
  }
  Form3& OpenFrom(Form1& main) {
    main.chameleonButton8_Click();
    return OptionsWindow().Get();
  }
  // A new case: no window, nothing stored, nothing said.
  void Afresh() {
    OptionsWindow().Reset();
    MainFormInstance().Reset();
    ts::ResetRegistry();
    opt::ClearUserSettings();
    questions.clear();
    notices.clear();
  }
  // The defaults the window shows where nothing is stored, stored: a general "Apply" stores nothing
  // more unless something is not in effect as shown.
  static void StoreTheDefaultsShown() {
    settings::Write(settings::kShowHideKey, "A");
    settings::Write(settings::kBossKey, "U");
    settings::Write(settings::kSecureValue, "3");
  }
  std::vector<std::string> questions, notices;
  int answer = IDNO;
};

// Stored forms of every kind against opening the window, the general "Apply" and each page's own:
// the window shows what the program goes by, and only the defaults it shows where nothing is stored
// are written; afterwards the program does what the window showed.
TEST_F(InEffect, EachSettingShowsAsTheProgramGoesByItAndAnApplyWithNothingChangedKeepsIt) {
  const SYSTEMTIME today = mw::At(2026, 12, 13);
  // The guard on, the user's page protected, and a website's page in the browser.
  const auto websitesPage = [] {
    settings::Write(settings::kProtectHome, "1");
    settings::Write(settings::kHomePage, "http://mine.example/");
    mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://bought.example/");
  };
  const auto showsWebsitesPage = [](Form3& f) { EXPECT_EQ(f.Text10.Text(), "http://bought.example/"); };
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<void(Form3&)> shown;
    std::map<std::string, Stored> defaults;  // what the general "Apply" adds
    std::function<void(Form1&)> effect;      // what the program then does
    std::function<void(Form1&)> meanwhile = [](Form1&) {};  // before the window opens
  } cases[] = {
      {"a fresh install",
       [] {},
       [](Form3& f) {
         for (int i = 0; i <= 7; ++i) EXPECT_EQ(f.Check1[i].Value(), 0) << i;
         EXPECT_EQ(f.Combo1.Text(), "3");
         EXPECT_EQ(f.Combo2.Text(), "A");
         EXPECT_EQ(f.Combo3.Text(), "U");
         EXPECT_EQ(f.Text3.Text(), "0");
       },
       {{"settings\\key", Text("A")}, {"settings\\booskey", Text("U")}, {"settings\\secure_value", Text("3")}},
       [](Form1& main) {
         EXPECT_EQ(main.hk1.KeyCode(), 'U');
         EXPECT_TRUE(main.hk1.Registered());
         EXPECT_EQ(SecureErasePasses(), 0);
       }},
      {"a schedule every 2 days stored without the page's boxes",
       [&] {
         settings::Write(settings::kTimer, settings::kScheduleMode, "3");
         settings::Write(settings::kTimer, settings::kScheduleValue, "2");
         settings::Write(settings::kTimer, settings::kNextDay, mw::Date(2026, 12, 18));
       },
       [](Form3& f) {
         EXPECT_TRUE(f.Option3.Value());
         EXPECT_EQ(f.Text3.Text(), "2") << "the interval it runs by";
         EXPECT_EQ(f.Text4.Text(), "0");
       },
       {},
       [](Form1&) {
         auto due = [](const SYSTEMTIME& at) {
           return schedule::IsDue(schedule::kDays, schedule::IntervalOf(schedule::kDays, Timer("value")),
                                  schedule::ReadStored(schedule::kDays), at);
         };
         EXPECT_FALSE(due(mw::At(2026, 12, 17)));
         EXPECT_TRUE(due(mw::At(2026, 12, 18)));
       }},
      {"the show/hide key stored as a digit",
       [] {
         settings::Write(settings::kOptionOption, settings::kOptStealth, "1");
         settings::Write(settings::kShowHideKey, "5");
       },
       [](Form3& f) {
         EXPECT_EQ(f.Check1[5].Value(), 1);
         EXPECT_EQ(f.Combo2.ListIndex(), -1) << "no letter of the list";
       },
       {},
       [](Form1& main) {
         EXPECT_TRUE(main.ShowHideKeyTaken());
         EXPECT_TRUE(Held(MOD_ALT, '5'));
       }},
      {"the show/hide key stored as a longer text",
       [] {
         settings::Write(settings::kOptionOption, settings::kOptStealth, "1");
         settings::Write(settings::kShowHideKey, "ab");
       },
       [](Form3& f) { EXPECT_EQ(f.Combo2.Text(), "A"); },
       {},
       [](Form1&) { EXPECT_TRUE(Held(MOD_ALT, 'A')); }},
      // Without a key the program does not go stealth (its window could not come back): the box
      // shows it clear. The "Apply" that stores the key shown puts the stored stealth mode in
      // effect, and the box then shows it.
      {"stealth mode stored on with no show/hide key",
       [] { settings::Write(settings::kOptionOption, settings::kOptStealth, "1"); },
       [](Form3& f) {
         EXPECT_EQ(f.Check1[5].Value(), 0);
         EXPECT_EQ(f.Combo2.Text(), "A");
       },
       {{"settings\\key", Text("A")}, {"settings\\booskey", Text("U")}, {"settings\\secure_value", Text("3")}},
       [](Form1& main) {
         EXPECT_TRUE(main.InStealthMode());
         EXPECT_TRUE(Held(MOD_ALT, 'A'));
         EXPECT_EQ(OptionsWindow()->Check1[5].Value(), 1);
       }},
      {"secure erasing stored as 1.5, which erasing takes as off",
       [] { settings::Write(settings::kOptionOption, settings::kOptSecureErase, "1.5"); },
       [](Form3& f) { EXPECT_EQ(f.Check1[3].Value(), 0); },
       {},
       [](Form1&) { EXPECT_EQ(SecureErasePasses(), 0); }},
      {"the guard's switch on without its box's own value",
       [] {
         settings::Write(settings::kProtectHome, "1");
         settings::Write(settings::kHomePage, "http://home.example/");
         mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://home.example/");
       },
       [](Form3& f) { EXPECT_EQ(f.Check1[0].Value(), 1); },
       {},
       [this](Form1& main) {
         mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://bought.example/");
         answer = IDYES;
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 10));
         EXPECT_EQ(questions.size(), 1u) << "the guard asks";
         EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://home.example/");
       }},
      {"a start page protected, no window title anywhere",
       [] {
         settings::Write(settings::kHomePage, "http://home.example/");
         SetExplorerValue(settings::kStartPage, {REG_EXPAND_SZ, "http://home.example/\0"s});
       },
       [](Form3& f) {
         EXPECT_EQ(f.Text10.Text(), "http://home.example/");
         EXPECT_EQ(f.Text20.Text(), "");
       },
       {},
       [](Form1&) { EXPECT_EQ(ExplorerValue(settings::kWindowTitle), Stored{}) << "an empty box creates none"; }},
      // A protected copy changes only by the user's choice: a website's page shown in the box is
      // not taken as the protected one by an "Apply" that changed nothing.
      {"protected copies other than the browser's, the guard off",
       [] {
         settings::Write(settings::kHomePage, "http://mine.example/");
         settings::Write(settings::kTitlePage, "Mine");
         mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://bought.example/");
         mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Bought");
       },
       [](Form3& f) {
         EXPECT_EQ(f.Check1[0].Value(), 0);
         EXPECT_EQ(f.Text10.Text(), "http://bought.example/");
       },
       {},
       [this](Form1& main) {
         settings::Write(settings::kProtectHome, "1");
         answer = IDYES;
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 10));
         EXPECT_EQ(questions.size(), 1u);
         EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://mine.example/");
         EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kWindowTitle), "Mine");
       }},
      {"a website's page before the guard's first look",
       websitesPage,
       showsWebsitesPage,
       {},
       [this](Form1& main) {
         answer = IDYES;
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 10));
         EXPECT_EQ(questions.size(), 1u);
         EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://mine.example/");
       }},
      {"a website's page after a Yes the browser's key did not take",
       websitesPage,
       showsWebsitesPage,
       {},
       [this](Form1& main) {
         EXPECT_EQ(main.Text12.Text(), "http://mine.example/") << "still the protected page";
         // The next change of the page brings the question again, and "Yes" puts the user's back.
         mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://other.example/");
         answer = IDYES;
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 20));
         EXPECT_EQ(questions.size(), 1u);
         EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://mine.example/");
       },
       [this](Form1& main) {
         {
           mw::ReadOnlyKey readOnly(settings::kExplorerMain, HKEY_CURRENT_USER);
           answer = IDYES;
           mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 0));
         }
         EXPECT_EQ(questions.size(), 1u);
         EXPECT_EQ(notices.size(), 1u) << "the answer could not be stored";
         questions.clear();
         notices.clear();
       }},
      // The first "Apply" protects the page shown, letter for letter, and the guard puts it back so.
      {"a start page and title the code page cannot spell, the guard on",
       [] {
         settings::Write(settings::kProtectHome, "1");
         SetExplorerText(settings::kStartPage, kLetteredPage);
         SetExplorerText(settings::kWindowTitle, kLetteredTitle);
       },
       [](Form3& f) {
         EXPECT_EQ(f.Text10.WideText(), kLetteredPage);
         EXPECT_EQ(f.Text20.WideText(), kLetteredTitle);
       },
       {{"settings\\key", Text("A")},
        {"settings\\booskey", Text("U")},
        {"settings\\secure_value", Text("3")},
        {"settings\\homepage", Text(kLetteredPage)},
        {"settings\\titlepage", Text(kLetteredTitle)}},
       [this](Form1& main) {
         EXPECT_EQ(main.Text12.WideText(), kLetteredPage);
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 10));
         EXPECT_TRUE(questions.empty()) << "the browser holds what is protected";
         mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://bought.example/");
         mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Bought");
         answer = IDYES;
         mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 20));
         EXPECT_EQ(questions.size(), 1u);
         EXPECT_EQ(settings::ExplorerWideValue(settings::kStartPage), kLetteredPage);
         EXPECT_EQ(settings::ExplorerWideValue(settings::kWindowTitle), kLetteredTitle);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    rt::SetClockForTests(today);
    // Every row but the first keeps the defaults the window shows, and names the language in use.
    if (c.defaults.empty()) {
      StoreTheDefaultsShown();
      settings::Write(settings::kLanguage, "english.ini");
    }
    c.store();
    Form1& main = LoadMain();
    c.meanwhile(main);
    const std::map<std::string, Stored> before = EveryValue();
    Form3& f = OpenFrom(main);
    c.shown(f);
    EXPECT_EQ(EveryValue(), before) << "opening writes nothing";

    std::map<std::string, Stored> want = before;
    for (const auto& [name, value] : c.defaults) want[name] = value;
    f.chameleonButton9_Click();
    EXPECT_EQ(EveryValue(), want) << "the general Apply";
    f.chameleonButton15_Click();
    EXPECT_EQ(EveryValue(), want) << "the boss key's Apply";
    f.chameleonButton2_Click();
    EXPECT_EQ(EveryValue(), want) << "the home page's Apply";
    f.chameleonButton10_Click();
    want["settings\\language"] = Text("english.ini");  // "Set New Language On" names the language shown
    EXPECT_EQ(EveryValue(), want) << "the language's Apply";
    c.effect(main);
    want = EveryValue();
    // The schedule's own "Apply" counts the schedule anew from now, as it is shown.
    const std::string unit = Timer("option"), interval = Timer("value");
    f.chameleonButton5_Click();
    auto notTimer = [](std::map<std::string, Stored> values) {
      std::erase_if(values, [](const auto& v) { return v.first.rfind("settings\\timer\\", 0) == 0; });
      return values;
    };
    EXPECT_EQ(notTimer(EveryValue()), notTimer(want)) << "the schedule's Apply";
    EXPECT_EQ(Timer("option"), unit);
    EXPECT_EQ(Timer("value"), interval);
    EXPECT_TRUE(notices.empty()) << notices[0];
    if (!unit.empty()) {
      EXPECT_EQ(Timer("nextday"), mw::Date(2026, 12, 15)) << "two days from now";
    }
    f.chameleonButton4_Click();
  }
}

// A box's click stores what the program goes by, and the program acts on it at once: what the box
// shows at the next opening is what the program does. Secure erasing ticked where no number of
// passes is stored makes the passes the window shows.
TEST_F(InEffect, EachBoxsClickActsAsTheBoxShows) {
  const std::string startUp = StartupCommand();
  struct Case {
    int box;
    std::function<void()> store;
    std::map<std::string, std::string> on;  // the values a tick stores (a clear box stores "0" and no Run entry)
    std::function<bool(Form3&)> effect;     // what the program goes by
    std::map<std::string, std::string> kept = {};  // what a tick stores besides, which a clear leaves
  } cases[] = {
      {0, [] {}, {{"settings\\option\\option\\0", "1"}, {"settings\\protect_home", "1"}},
       [](Form3&) { return settings::IsOn("", settings::kProtectHome); }},
      {1, [] {}, {{"settings\\option\\option\\1", "1"}},
       [](Form3&) { return settings::IsOn(settings::kOptionOption, settings::kOptEraseAtShutdown); }},
      {2, [] {}, {{"settings\\option\\option\\2", "1"}, {"run0\\Velk Rezeza Pro", startUp}, {"run1\\Velk Rezeza Pro", startUp}},
       [](Form3&) { return StartupEntryPresent(); }},
      {3, [] { opt::SetRawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kSecureValue, Stored{}); },
       {{"settings\\option\\option\\3", "1"}},
       [](Form3& f) {
         EXPECT_EQ(f.Combo1.Text(), "3");
         return SecureErasePasses() == PassCountOf(f.Combo1.Text());
       }},
      {4, [] {}, {{"settings\\option\\option\\4", "1"}, {"settings\\timer\\winstart", "1"}},
       [](Form3&) { return settings::IsOn(settings::kTimer, settings::kWinStart); }},
      {5, [] { settings::Write(settings::kShowHideKey, "Q"); }, {{"settings\\option\\option\\5", "1"}},
       [](Form3& f) {
         EXPECT_EQ(f.Combo2.Text(), "Q");
         return Held(MOD_ALT, 'Q');
       }},
      // No key stored: stealth mode takes the "A" the window shows, or the window could not come back.
      {5, [] { opt::SetRawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kShowHideKey, Stored{}); },
       {{"settings\\option\\option\\5", "1"}},
       [](Form3& f) {
         EXPECT_EQ(f.Combo2.Text(), "A");
         return Held(MOD_ALT, 'A');
       },
       {{"settings\\key", "A"}}},
      {6, [] {}, {{"settings\\option\\option\\6", "1"}},
       [](Form3&) { return settings::IsOn(settings::kOptionOption, settings::kOptNoLog); }},
      {7, [] {}, {{"settings\\option\\option\\7", "1"}},
       [](Form3&) { return settings::IsOn(settings::kOptionOption, settings::kOptCloseBrowsers); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box));
    Afresh();
    StoreTheDefaultsShown();
    c.store();
    Form1& main = LoadMain();
    for (bool tick : {true, false}) {
      Form3& f = OpenFrom(main);
      ASSERT_EQ(f.Check1[c.box].Value(), tick ? 0 : 1);
      std::map<std::string, Stored> want = EveryValue();
      for (const auto& [name, text] : c.on) {
        if (name.rfind("run", 0) == 0)
          tick ? void(want[name] = Text(text)) : void(want.erase(name));
        else
          want[name] = Text(tick ? text : "0");
      }
      if (tick)
        for (const auto& [name, text] : c.kept) want[name] = Text(text);
      SendMessageA(f.Check1[c.box].hWnd(), BM_CLICK, 0, 0);
      EXPECT_EQ(EveryValue(), want) << (tick ? "ticked" : "cleared");
      EXPECT_EQ(c.effect(f), tick);
      f.chameleonButton4_Click();  // "Exit": nothing more is stored
      EXPECT_EQ(EveryValue(), want);
      EXPECT_EQ(OpenFrom(main).Check1[c.box].Value(), tick ? 1 : 0) << "the next opening";
      OptionsWindow()->chameleonButton4_Click();
    }
    EXPECT_TRUE(notices.empty()) << notices[0];
  }
}

// The stealth box is ticked only while the program is stealth: stealth mode stored on, with a
// show/hide key the main window holds. A tick whose key another program holds is said, and the box
// stays clear until the key can be had.
TEST_F(InEffect, TheStealthBoxShowsStealthModeOnlyWithItsKeyHeld) {
  struct Case {
    const char* flag;
    const char* key;  // nullptr: none stored
    bool heldElsewhere;
    int shown;
  } cases[] = {
      {"1", "Q", false, 1}, {"1", nullptr, false, 0}, {"1", "", false, 0}, {"1", "Q", true, 0},
      {"0", "Q", false, 0}, {"1", "5", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + (c.key ? c.key : "(none)") + (c.heldElsewhere ? " held elsewhere" : ""));
    Afresh();
    settings::Write(settings::kOptionOption, settings::kOptStealth, c.flag);
    if (c.key) settings::Write(settings::kShowHideKey, c.key);
    const bool other = c.heldElsewhere && RegisterHotKey(nullptr, 0x7778, MOD_ALT, 'Q');
    ASSERT_EQ(other, c.heldElsewhere);
    Form1& main = LoadMain();
    Form3& f = OpenFrom(main);
    EXPECT_EQ(f.Check1[5].Value(), c.shown);
    EXPECT_EQ(main.InStealthMode(), c.shown == 1);
    if (c.heldElsewhere) {
      SendMessageA(f.Check1[5].hWnd(), BM_CLICK, 0, 0);
      EXPECT_EQ(notices.size(), 1u) << "the key could not be had";
      EXPECT_EQ(f.Check1[5].Value(), 0);
      UnregisterHotKey(nullptr, 0x7778);
    } else {
      EXPECT_TRUE(notices.empty()) << notices[0];
    }
    f.chameleonButton4_Click();
  }
}

// The guard's answer while the window is open shows there at once, and a general "Apply" then keeps
// it; a box the user has edited keeps the user's text.
TEST_F(InEffect, AnAnswerOfTheGuardWhileTheWindowIsOpenShowsThere) {
  settings::Write(settings::kProtectHome, "1");
  settings::Write(settings::kHomePage, "http://home.example/");
  settings::Write(settings::kTitlePage, "Home");
  mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://home.example/");
  mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Home");
  Form1& main = LoadMain();
  Form3& f = OpenFrom(main);
  // A website changes the start page; the user keeps it.
  mw::SetUserValue(settings::kExplorerMain, settings::kStartPage, "http://bought.example/");
  answer = IDNO;
  mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 0));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(f.Text10.Text(), "http://bought.example/");
  f.chameleonButton9_Click();
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kStartPage), "http://bought.example/");
  EXPECT_EQ(settings::Read(settings::kHomePage), "http://bought.example/");

  // A website changes the title while the user types one: the user's stays in the box.
  f.Text20.SetText("Mine");
  mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Bought");
  answer = IDYES;
  mw::TickAt(main, mw::At(2026, 12, 13, 9, 0, 10));
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(mw::UserValue(settings::kExplorerMain, settings::kWindowTitle), "Home");
  EXPECT_EQ(f.Text20.Text(), "Mine");
  EXPECT_EQ(f.Text10.Text(), "http://bought.example/");
  f.chameleonButton4_Click();
}

// --- stores that fail ---------------------------------------------------------------------------------

// A start page is stored with its protected copy or not at all: a key that cannot be written (the
// program's, as a standard user meets it, or a locked browser's) leaves both as they were, which the
// notice says, the box shows, and the guard goes by.
TEST_F(InEffect, AStartPageIsStoredWithItsProtectedCopyOrNotAtAll) {
  struct Case {
    const char* what;
    HKEY root;
    std::string path;
    bool general;
  } cases[] = {
      {"the program's key read-only, the page's Apply", HKEY_LOCAL_MACHINE, settings::KeyPath(), false},
      {"the program's key read-only, the general Apply", HKEY_LOCAL_MACHINE, settings::KeyPath(), true},
      {"Internet Explorer's key read-only, the page's Apply", HKEY_CURRENT_USER, settings::kExplorerMain, false},
      {"Internet Explorer's key read-only, the general Apply", HKEY_CURRENT_USER, settings::kExplorerMain, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    StoreTheDefaultsShown();
    settings::Write(settings::kProtectHome, "1");
    settings::Write(settings::kHomePage, "http://home.example/");
    settings::Write(settings::kTitlePage, "Home");
    // A website has changed the start page, to one the code page cannot spell: the window shows it.
    SetExplorerText(settings::kStartPage, kLetteredPage);
    mw::SetUserValue(settings::kExplorerMain, settings::kWindowTitle, "Home");
    Form1& main = LoadMain();
    Form3& f = OpenFrom(main);
    ASSERT_EQ(f.Text10.WideText(), kLetteredPage);
    const std::map<std::string, Stored> before = EveryValue();
    f.Text10.SetText("http://new.example/");
    {
      mw::ReadOnlyKey readOnly(c.path, c.root);
      if (c.general)
        f.chameleonButton9_Click();
      else
        f.chameleonButton2_Click();
    }
    EXPECT_EQ(notices, std::vector<std::string>{"These settings could not be stored, so they stay as they were. The "
                                                "window shows them as they are:\r\nHome Page"});
    EXPECT_EQ(EveryValue(), before) << "every value as it was, letter for letter";
    EXPECT_EQ(f.Text10.WideText(), kLetteredPage);
    EXPECT_EQ(main.Text12.Text(), "http://home.example/") << "the guard protects what it protected";
    f.chameleonButton4_Click();
  }
}

// The schedule is stored whole or not at all: a value that cannot be written puts back every one
// written before it, and the page shows the schedule the timer still goes by.
TEST_F(InEffect, TheScheduleIsStoredWholeOrNotAtAll) {
  for (bool general : {false, true}) {
    SCOPED_TRACE(general ? "the general Apply" : "the schedule's Apply");
    Afresh();
    StoreTheDefaultsShown();
    settings::Write(settings::kTimer, settings::kScheduleMode, "3");
    opt::SetRawValue(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kTimer), "value", {REG_EXPAND_SZ, "2\0"s});
    settings::Write(settings::kTimer, settings::kNextDay, mw::Date(2026, 12, 18));
    settings::Write(settings::kTimerOption, "t3", "2");
    rt::SetClockForTests(mw::At(2026, 12, 13));
    Form1& main = LoadMain();
    Form3& f = OpenFrom(main);
    const std::map<std::string, Stored> before = EveryValue();
    f.Option4.SetValue(true);
    f.Text4.SetText("3");
    {
      mw::ReadOnlyKey readOnly(settings::KeyPath(settings::kTimerOption));
      if (general)
        f.chameleonButton9_Click();
      else
        f.chameleonButton5_Click();
    }
    EXPECT_EQ(notices, std::vector<std::string>{"These settings could not be stored, so they stay as they were. The "
                                                "window shows them as they are:\r\nShedule"});
    EXPECT_EQ(EveryValue(), before) << "each value as it was, its kind too, a missing one missing";
    EXPECT_TRUE(f.Option3.Value());
    EXPECT_EQ(f.Text3.Text(), "2");
    EXPECT_EQ(f.Text4.Text(), "0");
    f.chameleonButton4_Click();
  }
}

// A box whose setting is kept in two values (the guard's switch, the start-up erase) is stored whole
// or not at all: what was written is put back as it was, a key made for it removed again. One that
// cannot be stored is said and shows what is in effect again.
TEST_F(InEffect, ABoxThatCannotBeStoredIsSaidAndShowsWhatIsInEffect) {
  struct Case {
    int box;
    std::string readOnly;  // the key that cannot be written
    std::function<void()> store;
    std::string caption;
  } cases[] = {
      {0, settings::KeyPath(), [] { settings::Write(settings::kOptionOption, settings::kOptNoLog, "0"); },
       "Prevent Home page from being changed by websites"},
      // The option flags' key is not there yet: the click makes it, and a put back removes it.
      {4, settings::KeyPath(settings::kTimer), [] {}, "At Windows StartUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box));
    Afresh();
    c.store();
    Form1& main = LoadMain();
    Form3& f = OpenFrom(main);
    const bool optionKey = opt::SettingsKeyExists("option");
    if (c.box == 4) {
      ASSERT_FALSE(optionKey);
    }
    const std::map<std::string, Stored> before = EveryValue();
    {
      mw::ReadOnlyKey readOnly(c.readOnly);
      SendMessageA(f.Check1[c.box].hWnd(), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(notices, std::vector<std::string>{"These settings could not be stored, so they stay as they were. The "
                                                "window shows them as they are:\r\n" + c.caption});
    EXPECT_EQ(EveryValue(), before);
    EXPECT_EQ(opt::SettingsKeyExists("option"), optionKey);
    EXPECT_EQ(f.Check1[c.box].Value(), 0);
    notices.clear();
    SendMessageA(f.Check1[c.box].hWnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(FlagOnAsTheProgramGoesBy(c.box));
    EXPECT_EQ(settings::Read(settings::kOptionOption, rt::NumberText(c.box)), "1");
    f.chameleonButton4_Click();
  }
}

}  // namespace
