// Every window of the program answers the keyboard as it first opens and after each change of
// page: Tab goes round the controls the user can see, all of them and no others; Enter and Escape
// press the buttons meant for them, and nothing where a window has none.
#include <gtest/gtest.h>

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

// Presses a button of one window, as the user does, and gives the window that is then in front.
template <class From, class To>
std::function<forms::Form&()> Pressing(forms::DefaultInstance<From>& (*from)(), controls::chameleonButton From::*button,
                                       forms::DefaultInstance<To>& (*to)()) {
  return [=]() -> forms::Form& {
    (from().Get().*button).PerformClick();
    return to().Get();
  };
}

TEST_F(Keyboard, TabGoesRoundTheControlsInViewOfEveryWindow) {
  struct Step {
    const char* window;
    std::function<forms::Form&()> open;
  };
  const Step steps[] = {
      {"main window", []() -> forms::Form& { return MainForm(); }},
      {"message form", Pressing(MainFormInstance, &Form1::chameleonButton2, MessageForm)},  // "Clear Log"
      {"about box", Pressing(MainFormInstance, &Form1::chameleonButton9, AboutBox)},
      {"erasing settings", Pressing(MainFormInstance, &Form1::chameleonButton7, ErasingSettings)},
      {"erasing settings: Windows", Pressing(ErasingSettings, &Form2::chameleonButton2, ErasingSettings)},
      {"erasing settings: Applications", Pressing(ErasingSettings, &Form2::chameleonButton3, ErasingSettings)},
      {"erasing settings: Browsers", Pressing(ErasingSettings, &Form2::chameleonButton1, ErasingSettings)},
      {"keep list", Pressing(ErasingSettings, &Form2::chameleonButton6, KeepListWindow)},
      {"options", Pressing(MainFormInstance, &Form1::chameleonButton8, OptionsWindow)},
      {"options: Home Page", Pressing(OptionsWindow, &Form3::chameleonButton6, OptionsWindow)},
      {"options: Schedule", Pressing(OptionsWindow, &Form3::chameleonButton7, OptionsWindow)},
      {"options: Boss Key", Pressing(OptionsWindow, &Form3::chameleonButton13, OptionsWindow)},
      {"options: Language", Pressing(OptionsWindow, &Form3::chameleonButton8, OptionsWindow)},
      {"options: General", Pressing(OptionsWindow, &Form3::chameleonButton3, OptionsWindow)},
      {"language editor", Pressing(OptionsWindow, &Form3::chameleonButton12, LanguageEditor)},
  };
  for (const Step& s : steps) {
    forms::Form& f = s.open();
    ASSERT_TRUE(f.IsLoaded()) << s.window;
    EXPECT_TRUE(ts::TabReachesWhatIsSeen(f)) << s.window;
  }
  // The options window shows its general page's controls at its first opening, and those alone.
  Forget();
  forms::Form& options = Pressing(MainFormInstance, &Form1::chameleonButton8, OptionsWindow)();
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
  auto about = Pressing(MainFormInstance, &Form1::chameleonButton9, AboutBox);
  auto settings = Pressing(MainFormInstance, &Form1::chameleonButton7, ErasingSettings);
  auto keepList = [&]() -> forms::Form& {
    settings();
    return Pressing(ErasingSettings, &Form2::chameleonButton6, KeepListWindow)();
  };
  auto options = Pressing(MainFormInstance, &Form1::chameleonButton8, OptionsWindow);
  auto editor = [&]() -> forms::Form& {
    options();
    return Pressing(OptionsWindow, &Form3::chameleonButton12, LanguageEditor)();
  };
  auto mainWindow = [&]() -> forms::Form& { return main; };
  struct Case {
    const char* window;
    std::function<forms::Form&()> open;
    WORD key;
    bool closes;
  } cases[] = {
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
