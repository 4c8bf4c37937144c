// Every window of the program answers the keyboard as it first opens and after each change of
// page: Tab goes round the controls the user can see, all of them and no others; Enter and Escape
// press the buttons meant for them, and nothing where a window has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "erasesettings/form2.h"
#include "erasesettings/form52.h"
#include "fixture.h"
#include "mainwindow/aboutbox.h"
#include "options/form3.h"
#include "options/form6.h"
#include "shared/msgform.h"
#include "support/keyboard.h"

namespace {

class Keyboard : public mw::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Forget();
    mw::InstallEnglish();
    Main().txtlang.SetText("english.ini");
    Main().Show();
  }
  void TearDown() override {
    Forget();
    MainWindowTest::TearDown();
  }
  static void Forget() {
    for (forms::DefaultInstanceBase* w : std::initializer_list<forms::DefaultInstanceBase*>{
             &LanguageEditor(), &OptionsWindow(), &KeepListWindow(), &ErasingSettings(), &AboutBox(), &MessageForm()})
      w->Reset();
  }
};

// The names in order of name: Tab takes a frame's boxes in the order the window gives them there.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Keyboard, TabGoesRoundTheControlsInViewOfEveryWindow) {
  Form1& main = Main();
  struct Step {
    const char* window;
    std::function<forms::Form&()> open;
  };
  const Step steps[] = {
      {"main window", [&]() -> forms::Form& { return main; }},
      {"message form", [&]() -> forms::Form& {
         main.chameleonButton2.PerformClick();  // "Clear Log"
         return MessageForm().Get();
       }},
      {"about box", [&]() -> forms::Form& {
         main.chameleonButton9.PerformClick();
         return AboutBox().Get();
       }},
      {"erasing settings", [&]() -> forms::Form& {
         main.chameleonButton7.PerformClick();
         return ErasingSettings().Get();
       }},
      {"erasing settings: Windows", [&]() -> forms::Form& {
         ErasingSettings()->chameleonButton2.PerformClick();
         return ErasingSettings().Get();
       }},
      {"erasing settings: Applications", [&]() -> forms::Form& {
         ErasingSettings()->chameleonButton3.PerformClick();
         return ErasingSettings().Get();
       }},
      {"erasing settings: Browsers", [&]() -> forms::Form& {
         ErasingSettings()->chameleonButton1.PerformClick();
         return ErasingSettings().Get();
       }},
      {"keep list", [&]() -> forms::Form& {
         ErasingSettings()->chameleonButton6.PerformClick();
         return KeepListWindow().Get();
       }},
      {"options", [&]() -> forms::Form& {
         main.chameleonButton8.PerformClick();
         return OptionsWindow().Get();
       }},
      {"options: Home Page", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton6.PerformClick();
         return OptionsWindow().Get();
       }},
      {"options: Schedule", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton7.PerformClick();
         return OptionsWindow().Get();
       }},
      {"options: Boss Key", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton13.PerformClick();
         return OptionsWindow().Get();
       }},
      {"options: Language", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton8.PerformClick();
         return OptionsWindow().Get();
       }},
      {"options: General", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton3.PerformClick();
         return OptionsWindow().Get();
       }},
      {"language editor", [&]() -> forms::Form& {
         OptionsWindow()->chameleonButton12.PerformClick();
         return LanguageEditor().Get();
       }},
  };
  for (const Step& s : steps) {
    forms::Form& f = s.open();
    ASSERT_TRUE(f.IsLoaded()) << s.window;
    std::vector<std::string> round = ts::TabRound(f);
    EXPECT_FALSE(round.empty()) << s.window;
    EXPECT_EQ(Sorted(round), Sorted(ts::SeenFocusTakers(f))) << s.window;
  }
  // The options window shows its general page's controls at its first opening, and those alone.
  Forget();
  main.chameleonButton8.PerformClick();
  Form3& options = OptionsWindow().Get();
  EXPECT_EQ(ts::TabRound(options),
            (std::vector<std::string>{"chameleonButton3", "chameleonButton6", "chameleonButton7", "chameleonButton13",
                                      "chameleonButton8", "Check1(2)", "Check1(5)", "Check1(6)", "Check1(7)", "Combo2",
                                      "Check1(3)", "Combo1", "chameleonButton9", "chameleonButton4"}));
}

// Escape presses a window's Cancel or Exit where closing it loses nothing (the erasing settings
// store each change at once); Enter presses the default button. Where closing would lose what the
// user has not applied or saved, Escape does nothing.
TEST_F(Keyboard, EnterAndEscapeCloseTheWindowsMeantToCloseByThem) {
  Form1& main = Main();
  struct Case {
    const char* window;
    std::function<forms::Form&()> open;
    WORD key;
    bool closes;
  };
  auto about = [&]() -> forms::Form& {
    main.chameleonButton9.PerformClick();
    return AboutBox().Get();
  };
  auto settings = [&]() -> forms::Form& {
    main.chameleonButton7.PerformClick();
    return ErasingSettings().Get();
  };
  auto keepList = [&]() -> forms::Form& {
    main.chameleonButton7.PerformClick();
    ErasingSettings()->chameleonButton6.PerformClick();
    return KeepListWindow().Get();
  };
  auto options = [&]() -> forms::Form& {
    main.chameleonButton8.PerformClick();
    return OptionsWindow().Get();
  };
  auto editor = [&]() -> forms::Form& {
    main.chameleonButton8.PerformClick();
    OptionsWindow()->chameleonButton12.PerformClick();
    return LanguageEditor().Get();
  };
  auto mainWindow = [&]() -> forms::Form& { return main; };
  const Case cases[] = {
      {"about box", about, VK_RETURN, true},
      {"about box", about, VK_ESCAPE, true},
      {"erasing settings", settings, VK_ESCAPE, true},
      {"keep list", keepList, VK_ESCAPE, true},
      {"keep list", keepList, VK_RETURN, true},
      {"options", options, VK_ESCAPE, false},
      {"language editor", editor, VK_ESCAPE, false},
      {"main window", mainWindow, VK_ESCAPE, false},
  };
  for (const Case& c : cases) {
    forms::Form& f = c.open();
    SetForegroundWindow(f.hWnd());
    SetFocus(f.hWnd());
    ts::PressKey(c.key);
    EXPECT_EQ(!f.IsLoaded(), c.closes) << c.window << " " << c.key;
    Forget();
    main.SetEnabled(true);
  }
  // Escape is the erasing settings' "Exit": the main window's status list follows the new settings.
  auto& s = static_cast<Form2&>(settings());
  SendMessageA(s.Check1[1].hWnd(), BM_CLICK, 0, 0);
  SetFocus(s.Check1[1].hWnd());
  ts::PressKey(VK_ESCAPE);
  EXPECT_FALSE(ErasingSettings().IsLoaded());
  EXPECT_TRUE(main.Enabled());
  ASSERT_EQ(main.View100.Count(), 1);
  EXPECT_EQ(main.View100.Text(1), "Cookies");
}

}  // namespace
