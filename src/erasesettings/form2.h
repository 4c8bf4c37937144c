// The erasing-settings window: which trace categories the runs handle, where the Opera and
// Netscape/Mozilla profiles lie, which plug-ins run, and the plug-in files themselves. There is no
// OK or Apply: every change is stored the moment it is made, and the runs read the settings each
// time they start. The main window is disabled while this window is open; every way of closing it
// enables it again, and only "Exit" has the main window rebuild its status list.
//
// Its handlers live in three files: the window, its pages and category boxes here (form2.cpp), the
// browser profile folders in browsers.cpp and the plug-in page in pluginpage.cpp.
#pragma once

#include <functional>
#include <string>

#include "controls/chameleonbutton.h"
#include "forms/forms.h"
#include "shared/language.h"

namespace plugins {
enum class PluginListFill;
}  // namespace plugins

class Form2 : public forms::Form {
 public:
  Form2();
  ~Form2() override;

  // --- the window: tabs, pages, Exit ---------------------------------------------------------
  controls::chameleonButton chameleonButton1, chameleonButton2, chameleonButton3;  // Browsers, Windows, Applications
  forms::Frame Frame1, Frame2, Frame3;  // the three pages
  controls::chameleonButton chameleonButton4;  // Exit
  // The category boxes: the index is the category code and the value's name under "option\win".
  // 5, 6, 7, 14, 15 and 16 stay hidden and belong to no category.
  forms::ControlArray<forms::CheckBox> Check1;

  // --- the "Browsers" page ----------------------------------------------------------------------
  forms::Frame Frame6;  // Internet Explorer: boxes 0 to 4
  controls::chameleonButton chameleonButton7, chameleonButton6;    // "View" beside boxes 0 and 1
  controls::chameleonButton chameleonButton15, chameleonButton16;  // select all / none of boxes 0 to 4
  forms::Frame Frame4;  // Opera: boxes 18 to 20 and its profile folder
  forms::TextBox Text2;
  controls::chameleonButton chameleonButton19, chameleonButton21;  // Change Directory, Auto Scan
  forms::Frame Frame5;  // Netscape/Mozilla: boxes 21 to 24 and its profile folder
  forms::TextBox Text1;
  controls::chameleonButton chameleonButton20, chameleonButton22;  // Change Directory, Auto Scan
  forms::FolderListBox Dir1, Dir2;  // the scan's working lists: the profiles, one profile's folders

  // --- the "Windows" page -------------------------------------------------------------------------
  controls::chameleonButton chameleonButton17, chameleonButton18;  // select all / none of boxes 8 to 13

  // --- the "Applications" page --------------------------------------------------------------------
  forms::ImageList ImageList1;
  forms::ListView View1;  // one row per plug-in file, ticked when selected
  controls::chameleonButton chameleonButton5, chameleonButton14;  // select all / none
  controls::chameleonButton chameleonButton8, chameleonButton9, chameleonButton10, chameleonButton11;
  controls::chameleonButton chameleonButton12, chameleonButton13;
  forms::TextBox Text4;  // the row last clicked, from 1
  forms::TextBox Text3;  // the Cookies folder on its way to the setting "cookies"
  forms::ListBox List4, List5, List6;  // the builder's scratch lists
  forms::ListBox List7, List8, List9, List10, List11;  // the loaded work lists
  forms::CommonDialog dlg1;  // the Open dialog of "Import Plug In"
  // While the page cannot know the user's ticks (the selection cannot be read, or the plugins
  // folder cannot be listed), it looks again every second, and fills the list afresh once it can.
  forms::Timer Timer1;

  // --- handlers -----------------------------------------------------------------------------------
  void Check1_Click(int Index);
  void chameleonButton1_Click();  // the pages
  void chameleonButton2_Click();
  void chameleonButton3_Click();
  void chameleonButton4_Click();   // Exit
  void chameleonButton15_Click();  // select all / none
  void chameleonButton16_Click();
  void chameleonButton17_Click();
  void chameleonButton18_Click();
  void chameleonButton6_Click();  // the keep lists: cookies
  void chameleonButton7_Click();  // typed addresses

  void Text2_Change();
  void Text1_Change();
  void StoreFolderBox(forms::TextBox& box, const char* valueName, const forms::Frame& frame);
  // Once a folder box is left (it loses the focus to another control of the window, or the window
  // closes), a folder typed into it that the runs cannot take as typed is said, once for the
  // same text, and the box shows what is stored; one stored by its short name shows that. A box
  // that has the focus is left as it is where asked (the user is typing in it).
  void CheckFolderBoxes(bool leaveFocused = false);
  void FolderBox_LostFocus();  // looks at the boxes once the focus has moved
  void chameleonButton19_Click();  // Opera: Change Directory
  void chameleonButton20_Click();  // Netscape/Mozilla: Change Directory
  void chameleonButton21_Click();  // Opera: Auto Scan
  void chameleonButton22_Click();  // Netscape/Mozilla: Auto Scan
  bool Command2_Click();           // points Dir1 at the Mozilla profiles; false when they are not there

  void chameleonButton8_Click();   // Refresh
  void chameleonButton5_Click();   // Select All
  void chameleonButton14_Click();  // Select None
  void View1_Click();
  void View1_ItemClick(int row);
  void View1_ItemCheck(int row);
  void chameleonButton10_Click();  // Plug in Info
  void chameleonButton11_Click();  // Import Plug In
  void chameleonButton9_Click();   // Delete
  void chameleonButton12_Click();  // Download Plug-in
  void chameleonButton13_Click();  // Run Trelmak
  // Rewrites the selection and work-list files from the ticks; says so when they could not be.
  void Command1_Click();
  void Command3_Click();           // loads the work lists
  void Timer1_Timer();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Form_Terminate() override;
  bool WindowMessage(UINT m, WPARAM w, LPARAM l, LRESULT& result) override;

 private:
  LanguageTexts Lang;  // from the main window's language box
  void SetCaptions();
  void RestoreBoxes();
  // Box i as the runs take its category (ticked: they erase it); showing it stores nothing.
  void ShowBox(int i);
  void SelectBoxes(int first, int last, bool ticked);
  // The boxes whose setting could not be stored, and the folders the window was given that the
  // runs cannot take, said in one notice at the end of the action.
  void SayUnstored();
  void AddUnstored(const std::string& name);
  // While it lives, what the window could not store or take is said once, when it goes (the load,
  // a scan: one notice for all their stores).
  class OneNotice {
   public:
    explicit OneNotice(Form2& f) : f_(f) { ++f_.noticeHeld_; }
    ~OneNotice() {
      if (--f_.noticeHeld_ == 0) f_.SayUnstored();
    }
    OneNotice(const OneNotice&) = delete;
    OneNotice& operator=(const OneNotice&) = delete;

   private:
    Form2& f_;
  };
  void ShowPage(forms::Frame& page);
  void OrderBoxesForKeyboard();
  void LoadBrowserFolders();
  // A box shows a folder as it is stored; showing it stores nothing.
  void ShowFolder(forms::TextBox& box, const std::string& text);
  // The folder the runs take for one the window is given (Opera's record, the picker's answer, a
  // profile the scan found), as the ANSI calls name that very folder; "" when they take none
  // (no spelling serves, or it is no profile folder), which is said.
  std::string ProfileFolder(const forms::Frame& frame, const std::wstring& folder);
  // Shows a folder in its box and stores it; a store that fails is said, and the box shows again
  // what is stored.
  bool PutFolder(forms::TextBox& box, const char* valueName, const forms::Frame& frame, const std::string& shown,
                 const std::string& stored);
  void CheckFolderBox(forms::TextBox& box, const char* valueName, const forms::Frame& frame, std::wstring& said);
  // The folder picked and taken ("" when the picker was cancelled or its folder is not taken):
  // shown in the box and stored.
  std::string ChangeDirectory(forms::TextBox& box, const char* valueName, const forms::Frame& frame);
  // The plug-in page.
  void FillList();
  // The page's notice of what it could not read: shown for what this fill found, or taken away.
  void ShowPluginNotice(plugins::PluginListFill fill);
  void TakePluginNoticeAway();
  void SaveSelection();
  void TickAll(bool ticked);
  void PluginBoxAction(int index);
  int ClickedRow() const;
  std::string ClickedPluginFile() const;
  void Save(int kind, std::function<void()> work);

  bool listFilled_ = false;  // the plug-in list has been filled from the folder at least once
  bool showing_ = false;     // the boxes are being set to what is stored: nothing to store
  std::vector<std::string> unstored_;  // the boxes of this action that could not be stored
  std::vector<std::string> untaken_;   // the folders of this action the runs cannot take
  int noticeHeld_ = 0;                 // OneNotice: the notice waits for the end of the action
  std::wstring saidOpera_, saidNetscape_;  // the typed folder each box said last
  bool folderLookWaits_ = false;  // a box was left while another window was active
  bool tickSaved_ = false;   // the tick of the current click has been saved already
  // The selection file could not be read when the list was filled: the ticks shown are not the
  // user's, so it is rewritten only when the user changes a tick.
  bool selectionUnread_ = false;
  // The plugins folder could not be listed when the list was filled: no plug-in is known, so the
  // selection is not rewritten at all.
  bool pluginsUnlisted_ = false;
  std::string pluginNotice_;  // the text of the page's notice, while it may still be shown
};

// The window (made on first use; each opening after a close starts from the design).
forms::DefaultInstance<Form2>& ErasingSettings();

// Opens the window from the main window: loads it, disables the main window, shows it.
void OpenErasingSettings();

// Unloads the erasing-settings and keep-list windows where they are loaded (the keep list without
// writing its file): the main window hides itself behind the show/hide key.
void UnloadErasingSettingsWindows();
