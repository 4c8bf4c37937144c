// The erasing-settings window itself: how it opens, its captions, the category boxes and what they
// store, the pages, every way of closing, and a whole erase run that follows a tick in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "categories/categories.h"
#include "fixture.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/windowutils.h"

namespace {

using es::Lines;
using es::SettingsWindowTest;
using es::Stored;

// Adds nothing to SettingsWindowTest; each test below uses the fixture's Open, Main,
// ErasingSettings and KeepListWindow under the Window group name.
class Window : public SettingsWindowTest {};

TEST_F(Window, OpensOnAnEmptyStoreWithEveryBoxClearAndWritesNothing) {
  Form2& f = Open();
  Form1& main = Main();
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(IsWindowVisible(f.hWnd()));
  EXPECT_TRUE(es::IsTopmost(f.hWnd()));
  // Opening the settings window disables the main window. The form's Enabled flag and the Win32
  // window state are checked separately, since either could be left out of step with the other.
  EXPECT_FALSE(main.Enabled());
  EXPECT_FALSE(IsWindowEnabled(main.hWnd()));
  // Centred on the screen.
  RECT r;
  GetWindowRect(f.hWnd(), &r);
  // Both centres use integer division, so a tolerance of one pixel absorbs the rounding. For
  // example, a window from 100 to 401 gives 250, while a 1024-wide screen gives 512.
  EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  // Every index from 0 to 24 is checked, the hidden boxes too: an empty store must leave each one
  // at 0.
  for (int i = 0; i <= 24; ++i) EXPECT_EQ(f.Check1[i].Value(), 0) << i;
  EXPECT_TRUE(es::ValueNames(settings::kOptionWin).empty());
  EXPECT_TRUE(es::ValueNames(settings::kOptionBrowser).empty());
  // Opening alone must not create the plug-in selection file.
  EXPECT_FALSE(ts::Exists(ts::ProgramDir() + "\\slectplg.cln"));
  // It opens on the "Browsers" page.
  EXPECT_TRUE(f.Frame1.Visible());
  EXPECT_FALSE(f.Frame2.Visible());
  EXPECT_FALSE(f.Frame3.Visible());
}

TEST_F(Window, CaptionsComeFromTheLanguageFile) {
  Form2& f = Open();
  EXPECT_EQ(es::WindowText(f.hWnd()), "Erase Settings");
  // Each case pairs a control with its caption. Leading spaces, as in "  Windows" or "  OK", are
  // part of the expected text and must match exactly.
  struct Case {
    forms::CaptionedControl* control;
    const char* caption;
  } cases[] = {
      {&f.chameleonButton1, "Browsers"},     {&f.Frame1, "Browsers"},
      {&f.chameleonButton2, "  Windows"},    {&f.Frame2, "  Windows"},
      {&f.chameleonButton3, "Applications"}, {&f.Frame3, "Applications"},
      {&f.Frame6, "Internet Explorer"},      {&f.Frame4, "Opera Settings"},
      {&f.Frame5, "NetScape Settings"},      {&f.chameleonButton6, "View"},
      {&f.chameleonButton7, "View"},         {&f.Check1[0], "Location Bar History"},
      {&f.Check1[1], "Cookies"},             {&f.Check1[18], "Cookies"},
      {&f.Check1[23], "Cookies"},            {&f.Check1[19], "Location Bar History"},
      {&f.Check1[22], "Location Bar History"}, {&f.Check1[4], "Index.dat"},
      {&f.Check1[13], "Recent Documents History"}, {&f.Check1[17], "Clipboard"},
      {&f.chameleonButton21, "Auto Scan"},   {&f.chameleonButton20, "Change Directory"},
      {&f.chameleonButton5, "Select All"},   {&f.chameleonButton15, "Select All"},
      {&f.chameleonButton14, "Select Non"},  {&f.chameleonButton18, "Select Non"},
      {&f.chameleonButton13, "Run Trelmak"}, {&f.chameleonButton4, "Exit"},
  };
  // Name() is streamed on failure, so a mismatch names the control rather than an array position.
  for (const auto& c : cases) EXPECT_EQ(c.control->Caption(), c.caption) << c.control->Name();
  EXPECT_EQ(f.View1.ColumnText(1), "Application Plugins");
  // A shown button carries its caption as its window text, so screen readers find it by name.
  EXPECT_EQ(es::WindowText(f.chameleonButton4.hWnd()), "Exit");
  EXPECT_EQ(es::WindowText(f.Check1[0].hWnd()), "Location Bar History");
  // These six codes have boxes in the array that are never shown.
  for (int hidden : {5, 6, 7, 14, 15, 16}) EXPECT_FALSE(f.Check1[hidden].Visible()) << hidden;
}

TEST_F(Window, EveryButtonIsAnOwnerDrawnOneWithItsSettings) {
  Form2& f = Open();
  // The cookie View button opens the keep-list window, so its buttons are checked and counted
  // together with those of the settings window.
  f.chameleonButton6.PerformClick();
  Form52& keep = KeepListWindow().Get();
  // These eight buttons carry their picture above the caption. Every other chameleonButton carries
  // it to the left.
  std::vector<controls::chameleonButton*> pluginButtons = {&f.chameleonButton5,  &f.chameleonButton14, &f.chameleonButton8,
                                                           &f.chameleonButton9,  &f.chameleonButton10, &f.chameleonButton11,
                                                           &f.chameleonButton12, &f.chameleonButton13};
  int buttons = 0;
  for (forms::Form* w : {static_cast<forms::Form*>(&f), static_cast<forms::Form*>(&keep)}) {
    for (forms::Control* c : w->Controls()) {
      // No plain PushButton may remain on either form.
      EXPECT_EQ(dynamic_cast<forms::PushButton*>(c), nullptr) << c->Name();
      auto* b = dynamic_cast<controls::chameleonButton*>(c);
      if (!b) continue;
      ++buttons;
      EXPECT_EQ(b->ButtonType(), controls::ButtonTypeKind::FlatHover) << b->Name();
      EXPECT_EQ(b->ColorScheme(), controls::ColorSchemeKind::CustomColors) << b->Name();
      EXPECT_EQ(b->BackColor(), controls::kButtonFace) << b->Name();
      EXPECT_EQ(b->ForeColor(), RGB(64, 64, 64)) << b->Name();
      EXPECT_EQ(b->ForeOver(), RGB(192, 0, 0)) << b->Name();
      EXPECT_EQ(b->FontName(), "Arial") << b->Name();
      EXPECT_TRUE(b->SoftBevel()) << b->Name();
      bool top = std::find(pluginButtons.begin(), pluginButtons.end(), b) != pluginButtons.end();
      EXPECT_EQ(b->PicturePosition(),
                top ? controls::PicturePositionKind::PictureTop : controls::PicturePositionKind::PictureLeft)
          << b->Name();
      // Of all the buttons on both forms, only the keep list's orubutton2 is bold.
      EXPECT_EQ(b->FontBold(), b == &keep.orubutton2) << b->Name();
    }
  }
  // Counted over both forms together, so a button added to or removed from either one changes the
  // expected total.
  EXPECT_EQ(buttons, 22 + 7);
}

TEST_F(Window, WithoutTheLanguageFileTheCaptionsAreEmptyButIndexDat) {
  // With the language file gone, every caption read from it comes back empty.
  DeleteFileA((ts::ProgramDir() + "\\lang\\english.ini").c_str());
  Form2& f = Open();
  EXPECT_EQ(f.Caption(), "");
  EXPECT_EQ(f.Check1[1].Caption(), "");
  EXPECT_EQ(f.chameleonButton4.Caption(), "");
  // Index.dat keeps its caption, so that text does not come from the language file.
  EXPECT_EQ(f.Check1[4].Caption(), "Index.dat");
}

// Each box shows its category as the runs take it, and opening the window writes nothing: a value
// the runs do not take as on ("0.6", "2") shows a clear box and stays as it is.
TEST_F(Window, StoredBoxesShowWhatTheRunsEraseAndOpeningWritesNothing) {
  // The values cover text the runs take as on (" 1 ", "1", "1.0") and text they take as off
  // ("0.0", "abc", "3", "2", "0.6"), as the two loops below spell out.
  const std::pair<const char*, const char*> stored[] = {{"0", " 1 "}, {"8", "0.0"}, {"10", "1"}, {"11", "abc"},
                                                        {"12", "3"},  {"17", "1.0"}, {"24", "2"}, {"9", "0.6"}};
  for (auto [code, text] : stored) settings::Write(settings::kOptionWin, code, text);
  Form2& f = Open();
  // Every box is compared with settings::IsOn for its code, so the window and the erase runs read
  // a stored value the same way.
  for (int i = 0; i <= 24; ++i)
    EXPECT_EQ(f.Check1[i].Value() == forms::CheckBox::kChecked, settings::IsOn(settings::kOptionWin, std::to_string(i)))
        << i;
  for (int i : {0, 10, 17}) EXPECT_EQ(f.Check1[i].Value(), 1) << i;
  for (int i : {8, 9, 11, 12, 24}) EXPECT_EQ(f.Check1[i].Value(), 0) << i;
  // Each raw text reads back unchanged and no extra value name appears. This shows that opening
  // neither rewrote nor added anything.
  for (auto [code, text] : stored) EXPECT_EQ(Stored(settings::kOptionWin, code), text) << code;
  EXPECT_EQ(es::ValueNames(settings::kOptionWin).size(), std::size(stored));
}

TEST_F(Window, StoredOnesInTheHiddenPluginBoxesLeaveTheSelectionAlone) {
  // The plug-in, its selection file and its file list are laid down before opening, so any rewrite
  // of them on open would show as changed content.
  Plugin("a.vk", "A\r\nP\r\nD\r\nfiles\r\nfile=C:\\a.txt,0\r\nregistry\r\n");
  ts::WriteFile(ts::ProgramDir() + "\\slectplg.cln", "a\r\n");
  ts::WriteFile(ts::ProgramDir() + "\\plgfile.cln", "C:\\a.txt\r\n");
  ts::WriteFile(ts::ProgramDir() + "\\plgfoldr.cln", "");
  ts::WriteFile(ts::ProgramDir() + "\\plgreg.cln", "");
  // Codes 14 and 15 belong to hidden boxes. Storing 1 in them must not alter the plug-in
  // selection.
  for (const char* code : {"14", "15"}) settings::Write(settings::kOptionWin, code, "1");
  Form2& f = Open();
  EXPECT_EQ(Cln("slectplg.cln"), "a\r\n");
  EXPECT_EQ(Cln("plgfile.cln"), "C:\\a.txt\r\n");
  // Showing them writes nothing.
  EXPECT_EQ(Stored(settings::kOptionWin, "14"), "1");
  EXPECT_EQ(Stored(settings::kOptionWin, "15"), "1");
  // The page still shows the selection as it was.
  f.chameleonButton3.PerformClick();
  // View1 rows are numbered from 1, so row 1 is the single plug-in a.
  ASSERT_EQ(f.View1.Count(), 1);
  EXPECT_TRUE(f.View1.Checked(1));
  EXPECT_EQ(Cln("slectplg.cln"), "a\r\n");
}

TEST_F(Window, EveryBoxStoresItsValueAtOnce) {
  Form2& f = Open();
  // Each page's tab is clicked before its boxes get a BM_CLICK, so that the boxes being clicked
  // are shown ones with window handles.
  const std::vector<std::pair<controls::chameleonButton*, std::vector<int>>> pages = {
      {&f.chameleonButton1, {0, 1, 2, 3, 4, 18, 19, 20, 21, 22, 23, 24}},
      {&f.chameleonButton2, {8, 9, 10, 11, 12, 13, 17}}};
  for (const auto& [tab, boxes] : pages) {
    tab->PerformClick();
    for (int i : boxes) {
      ASSERT_TRUE(f.Check1[i].hWnd()) << i;
      SendMessageA(f.Check1[i].hWnd(), BM_CLICK, 0, 0);  // the user's click
      EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "1") << i;
      SendMessageA(f.Check1[i].hWnd(), BM_CLICK, 0, 0);
      EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "0") << i;  // stored, never deleted
    }
  }
  // The 12 Browsers boxes plus the 7 Windows boxes give 19 value names. An unticked box stores 0
  // rather than removing its value.
  EXPECT_EQ(es::ValueNames(settings::kOptionWin).size(), 19u);
}

// A box whose category cannot be stored (the settings key read-only, as a standard user meets it)
// is said, once for the whole action, and then shows again what the runs take; the other boxes of
// the action that could be stored are.
TEST_F(Window, AStoreThatFailsIsSaidOnceAndTheBoxShowsWhatTheRunsTake) {
  std::vector<std::string> notices;
  // Every message box is captured and answered with OK, so the notices can be compared as a list
  // of texts.
  rt::SetMessageBoxHandler([&](const rt::MessageBoxCall& c) {
    notices.push_back(c.text);
    return IDOK;
  });
  // Each expected notice is this heading followed by one line per category that could not be
  // stored. Each line starts with \r\n and names the page and the box.
  const std::string heading = "These settings could not be stored, so they stay as they were. The window shows them "
                              "as they are:";
  struct Case {
    const char* what;
    std::function<void(Form2&)> act;
    std::string said;
  } cases[] = {
      {"a click", [](Form2& f) { SendMessageA(f.Check1[1].hWnd(), BM_CLICK, 0, 0); },
       "\r\nInternet Explorer: Cookies"},
      {"Select All beside the Internet Explorer boxes", [](Form2& f) { f.chameleonButton15.PerformClick(); },
       "\r\nInternet Explorer: Cookies\r\nInternet Explorer: Temporary Internet Files (cache)\r\nInternet Explorer: Internet History (Need Close IE browsers First)"},
      {"Select None on the Windows page", [](Form2& f) { f.chameleonButton18.PerformClick(); },
       "\r\nWindows: Recycle Bin\r\nWindows: Windows Temp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The registry is reset for every case, so each case starts from the same four stored codes.
    ts::ResetRegistry();
    notices.clear();
    for (const char* code : {"0", "4", "8", "10"}) settings::Write(settings::kOptionWin, code, "1");
    Form2& f = Open();
    {
      // The action runs while this guard is alive. The guard is destroyed at the end of the block,
      // before the notices and boxes are checked.
      mw::ReadOnlyKey readOnly(settings::KeyPath(settings::kOptionWin));
      c.act(f);
    }
    // Each action yields exactly one notice however many boxes failed; Select All beside Internet
    // Explorer names three in it.
    EXPECT_EQ(notices, std::vector<std::string>{heading + c.said});
    // Each box shows what the runs take: the ones stored, and no other.
    for (int i = 0; i <= 24; ++i)
      EXPECT_EQ(f.Check1[i].Value(), i == 0 || i == 4 || i == 8 || i == 10 ? 1 : 0) << "box " << i;
    for (const char* code : {"0", "4", "8", "10"}) EXPECT_EQ(Stored(settings::kOptionWin, code), "1") << code;
    EXPECT_EQ(es::ValueNames(settings::kOptionWin).size(), 4u) << "nothing else stored";
    // Exit closes the window, so the next case opens a fresh one.
    f.chameleonButton4.PerformClick();
  }
}

// The boxes shown are the categories of the table, each on a frame of a page with its caption: a
// category added to the table without its box, or a box left of one taken out, shows here.
TEST_F(Window, TheShownBoxesAreTheCategoriesOfTheTable) {
  Form2& f = Open();
  std::set<int> codes, shown;
  for (const categories::Category& c : categories::kCategories) {
    int code = static_cast<int>(rt::ValInt(c.code));
    // The code text must read back as NumberText of its own value, so a code with other spelling
    // fails here.
    ASSERT_EQ(rt::NumberText(code), c.code);
    // Each code indexes Check1, so it must lie below the array's count.
    ASSERT_LT(code, f.Check1.Count()) << c.code;
    codes.insert(code);
    const forms::CheckBox& box = f.Check1[code];
    EXPECT_FALSE(box.Caption().empty()) << c.code;
    const forms::Frame* frame = box.Container();
    // A category box must sit in one of the three browser frames or in the Windows frame.
    EXPECT_TRUE(frame == &f.Frame6 || frame == &f.Frame4 || frame == &f.Frame5 || frame == &f.Frame2) << c.code;
  }
  for (int i = 0; i < f.Check1.Count(); ++i)
    if (f.Check1[i].Visible()) shown.insert(i);
  // The visible boxes and the table codes must match as sets, in both directions.
  EXPECT_EQ(shown, codes);
}

TEST_F(Window, SelectAllAndNoneTouchOnlyTheirOwnBoxes) {
  Form2& f = Open();
  // Box 2 is ticked through SetValue and its stored value then deleted. This separates a write by
  // Select All from a box that was already ticked.
  f.Check1[2].SetValue(1);
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kOptionWin).c_str(), "2");
  f.chameleonButton15.PerformClick();
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "1") << i;
  EXPECT_EQ(Stored(settings::kOptionWin, "2"), "<missing>");  // it was ticked already: no write
  EXPECT_EQ(es::ValueNames(settings::kOptionWin).size(), 4u);
  // On the Windows page, this button stores 1 for codes 8 to 13 and leaves 17 and the Browsers
  // boxes from 18 to 24 as they were.
  f.chameleonButton17.PerformClick();
  for (int i = 8; i <= 13; ++i) EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "1") << i;
  EXPECT_EQ(f.Check1[17].Value(), 0);  // the clipboard is not one of them
  EXPECT_EQ(Stored(settings::kOptionWin, "17"), "<missing>");
  for (int i : {18, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(f.Check1[i].Value(), 0) << i;
  f.chameleonButton18.PerformClick();
  for (int i = 8; i <= 13; ++i) EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "0") << i;
  // This also writes 0 for code 2, because its box was ticked before, so all of codes 0 to 4 read
  // 0.
  f.chameleonButton16.PerformClick();
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Stored(settings::kOptionWin, std::to_string(i)), "0") << i;
}

TEST_F(Window, ThePagesTakeTurnsInOnePlace) {
  Form2& f = Open();
  struct Case {
    controls::chameleonButton* tab;
    forms::Frame* page;
  } cases[] = {{&f.chameleonButton2, &f.Frame2}, {&f.chameleonButton3, &f.Frame3}, {&f.chameleonButton1, &f.Frame1}};
  for (const auto& c : cases) {
    SendMessageA(c.tab->hWnd(), BM_CLICK, 0, 0);
    for (forms::Frame* p : {&f.Frame1, &f.Frame2, &f.Frame3}) {
      EXPECT_EQ(p->Visible(), p == c.page) << c.tab->Name() << " " << p->Name();
      // Both the form's Visible flag and the real window state are checked. A page without a
      // handle counts as hidden.
      EXPECT_EQ(p->hWnd() && IsWindowVisible(p->hWnd()), p == c.page) << c.tab->Name() << " " << p->Name();
    }
    // Each page takes Frame1's left and top, so the pages share one place.
    EXPECT_EQ(c.page->Left(), f.Frame1.Left());
    EXPECT_EQ(c.page->Top(), f.Frame1.Top());
  }
}

TEST_F(Window, TabWalksTheBoxesFromTheTopDown) {
  Form2& f = Open();
  HWND first = GetNextDlgTabItem(f.Frame6.hWnd(), nullptr, FALSE);
  EXPECT_EQ(first, f.Check1[0].hWnd());
  EXPECT_EQ(GetNextDlgTabItem(f.Frame6.hWnd(), f.Check1[0].hWnd(), FALSE), f.Check1[1].hWnd());
  // After box 4, the last Internet Explorer box, the tab goes to the View button beside it.
  EXPECT_EQ(GetNextDlgTabItem(f.Frame6.hWnd(), f.Check1[4].hWnd(), FALSE), f.chameleonButton7.hWnd());
  f.chameleonButton2.PerformClick();
  EXPECT_EQ(GetNextDlgTabItem(f.Frame2.hWnd(), nullptr, FALSE), f.Check1[13].hWnd());
  // On the Windows page the order starts at 13 and goes from 8 to 17, so it follows where the
  // boxes sit, not their codes.
  EXPECT_EQ(GetNextDlgTabItem(f.Frame2.hWnd(), f.Check1[8].hWnd(), FALSE), f.Check1[17].hWnd());
}

// --- closing --------------------------------------------------------------------------------------

TEST_F(Window, ExitEnablesTheMainWindowAndRebuildsItsStatusList) {
  Form2& f = Open();
  Form1& main = Main();
  // The status list starts empty; Exit rebuilds it from the stored categories.
  EXPECT_EQ(main.View100.Count(), 0);
  SendMessageA(f.Check1[1].hWnd(), BM_CLICK, 0, 0);
  f.chameleonButton2.PerformClick();
  SendMessageA(f.Check1[11].hWnd(), BM_CLICK, 0, 0);
  SendMessageA(f.chameleonButton4.hWnd(), BM_CLICK, 0, 0);
  EXPECT_FALSE(ErasingSettings().IsLoaded());
  EXPECT_TRUE(main.Enabled());
  EXPECT_TRUE(IsWindowEnabled(main.hWnd()));
  // There is one row per ticked category, numbered from 1: Cookies for box 1, then Start Menu Run
  // History for box 11.
  ASSERT_EQ(main.View100.Count(), 2);
  EXPECT_EQ(main.View100.Text(1), "Cookies");
  EXPECT_EQ(main.View100.Text(2), "Start Menu Run History");
}

TEST_F(Window, TheCloseBoxEnablesTheMainWindowWithoutARebuild) {
  Form2& f = Open();
  Form1& main = Main();
  SendMessageA(f.Check1[1].hWnd(), BM_CLICK, 0, 0);
  // WM_CLOSE acts like the title bar's close box.
  SendMessageA(f.hWnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(ErasingSettings().IsLoaded());
  EXPECT_TRUE(main.Enabled());
  EXPECT_EQ(main.View100.Count(), 0);  // as it was until something rebuilds it
  // The tray menu's item opens it again, from its design.
  main.a4.PerformClick();
  Form2& again = ErasingSettings().Get();
  // This is a new form object, not the closed one. Its box 1 is ticked because the click before
  // closing stored it.
  EXPECT_NE(&again, &f);
  EXPECT_TRUE(IsWindowVisible(again.hWnd()));
  EXPECT_EQ(again.Check1[1].Value(), 1);
  EXPECT_FALSE(main.Enabled());
}

TEST_F(Window, TheShowHideKeyUnloadsItAndTheKeepListWithoutWriting) {
  // This sets stealth mode with Q as the show-hide key. The hotkey message with id 1 toggles the
  // main window.
  settings::Write(settings::kOptionOption, settings::kOptStealth, "1");
  settings::Write(settings::kShowHideKey, "Q");
  Form1& main = Main();
  main.Load();
  SendMessageA(main.hWnd(), WM_HOTKEY, 1, 0);  // shows the hidden window
  ASSERT_TRUE(main.Visible());
  main.chameleonButton7_Click();
  Form2& f = ErasingSettings().Get();
  f.chameleonButton6.PerformClick();
  Form52& keep = KeepListWindow().Get();
  ASSERT_TRUE(keep.IsLoaded());
  // An entry added to the keep list but never confirmed with OK must not reach cookies.vel when
  // the hotkey unloads the window.
  keep.List2.AddItem("kept.txt");
  SendMessageA(main.hWnd(), WM_HOTKEY, 1, 0);  // hides it again, and the settings windows go
  EXPECT_FALSE(main.Visible());
  EXPECT_FALSE(ErasingSettings().IsLoaded());
  EXPECT_FALSE(KeepListWindow().IsLoaded());
  EXPECT_TRUE(main.Enabled());
  EXPECT_FALSE(ts::Exists(ts::ProgramDir() + "\\cookies.vel"));
  // Unloading through the hotkey does not rebuild the status list either.
  EXPECT_EQ(main.View100.Count(), 0);
  main.Command5_Click();
}

// --- the whole way: a tick in the window, then an erase run ------------------------------------------

TEST_F(Window, AnEraseRunErasesTheCategoryTickedInTheWindowAndNothingElse) {
  // Three user lists are seeded. Only the Run list belongs to box 11, so the Find and Open/Save
  // values show that nothing else is erased.
  mw::SetUserValue(mw::kRunMru, "a", "regedit");
  mw::SetUserValue(mw::kRunMru, "MRUList", "a");
  mw::SetUserValue(mw::kFindMru, "A", "secret plans");
  mw::SetUserValue(mw::kOpenSave, "a", "C:\\docs\\report.doc");
  Form2& f = Open();
  f.chameleonButton2.PerformClick();
  SendMessageA(f.Check1[11].hWnd(), BM_CLICK, 0, 0);  // "Start Menu Run History"
  SendMessageA(f.chameleonButton4.hWnd(), BM_CLICK, 0, 0);
  Form1& main = Main();
  ASSERT_EQ(main.View100.Count(), 1);
  SendMessageA(main.chameleonButton5.hWnd(), BM_CLICK, 0, 0);  // "Start Erasing"
  EXPECT_FALSE(mw::UserValueExists(mw::kRunMru, "a"));
  EXPECT_EQ(mw::UserValue(mw::kFindMru, "A"), "secret plans");
  EXPECT_EQ(mw::UserValue(mw::kOpenSave, "a"), "C:\\docs\\report.doc");
  // After the run, the category's row reads Done in its first sub-item.
  EXPECT_EQ(main.View100.SubItem(1, 1), "Done");
  // And back in the window the box is unticked again: the next run leaves the Run history alone.
  mw::SetUserValue(mw::kRunMru, "b", "notepad");
  Form2& again = Open();
  again.chameleonButton2.PerformClick();
  // A second click unticks box 11 and stores 0, so Exit leaves the status list empty.
  SendMessageA(again.Check1[11].hWnd(), BM_CLICK, 0, 0);
  SendMessageA(again.chameleonButton4.hWnd(), BM_CLICK, 0, 0);
  // The handler is called directly. With no category ticked, the new Run value must survive the
  // run.
  main.chameleonButton5_Click();
  EXPECT_EQ(mw::UserValue(mw::kRunMru, "b"), "notepad");
  EXPECT_EQ(main.View100.Count(), 0);
}

}  // namespace
