// The "Applications" page of the erasing-settings window: the plug-in list, whose every change of
// a tick is saved at once as the selection and work-list files the runs use, and the plug-in files
// themselves (information, import, delete), the maker's download page and the plug-in editor.
//
// The saves yield while they work, and a run rewrites the same files: each save takes its turn
// (plugins::RunBuild), so no save ever runs inside another or inside a run's rewrite.
#include <shlobj.h>

#include "erasesettings/form2.h"
#include "mainwindow/form1.h"
#include "pluginengine/engine.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/documents.h"
#include "shared/fileprop.h"
#include "shared/language.h"
#include "shared/msgform.h"
#include "shared/pluginfile.h"
#include "shared/settings.h"
#include "shared/wipe.h"

namespace {
enum SaveKind { kSaveTicks = 1, kFillList = 2 };
}  // namespace

void Form2::Save(int kind, std::function<void()> work) {
  plugins::RunBuild(this, kind, [this, work = std::move(work)] {
    forms::HandlerScope scope(*this);  // the window outlives its own work
    work();
  });
}

void Form2::Command1_Click() {
  if (plugins::BuildWorkLists(View1, List4, List5, List6).written) return;
  ShowMessageForm("Velk Rezeza Pro",
                  Lang.Or("264", "The plug-in selection could not be saved, so a run may still take the plug-ins that "
                                 "were ticked before. Close the program that holds the plug-in lists of the program "
                                 "folder, or make room on its disk, and change the ticks again:") +
                      "\r" + rt::ProgramFolder(),
                  "Plug-ins");
}

void Form2::Command3_Click() { plugins::LoadWorkLists(List7, List8, List9, List10, List11); }

void Form2::SaveSelection() {
  // With no plug-in listed, the page shows nothing the user chose: it writes nothing either.
  if (pluginsUnlisted_) return;
  selectionUnread_ = false;  // from now on it holds what the page shows
  TakePluginNoticeAway();
  Save(kSaveTicks, [this] {
    Command1_Click();
    Command3_Click();
  });
}

// Empties the list and fills it from the plugins folder, ticked as the selection file says; the
// selection is then saved again (as a run would), unless there is none, or it or the folder could
// not be read, which is said.
void Form2::FillList() {
  Save(kFillList, [this] {
    View1.Clear();
    plugins::PluginListFill fill = plugins::FillPluginList(View1, "b", nullptr);
    listFilled_ = true;
    selectionUnread_ = fill == plugins::PluginListFill::Unreadable;
    pluginsUnlisted_ = fill == plugins::PluginListFill::Unlisted;
    if (fill == plugins::PluginListFill::Ticked) {
      Command1_Click();
      Command3_Click();
    }
    ShowPluginNotice(fill);
  });
}

// The notice follows the files: it stays only while what it says holds. Until the page can read
// them again, the timer looks every second, and the list is then filled afresh (its ticks, as the
// runs take them, and no notice).
void Form2::ShowPluginNotice(plugins::PluginListFill fill) {
  std::string text;
  if (fill == plugins::PluginListFill::Unreadable)
    text = Lang.Or("295", "The plug-in selection could not be read, so no plug-in is ticked here, and runs erase "
                          "nothing by plug-ins. It is left as it is until you change a tick. Close the program that "
                          "holds it, or save it again as text, and open this page again:") +
           "\r" + plugins::SelectionFile();
  else if (fill == plugins::PluginListFill::Unlisted)
    text = Lang.Or("297", "The plugins folder could not be listed, so no plug-in is shown here, and runs erase "
                          "nothing by plug-ins. The plug-in selection is left as it is. Check that Velk Rezeza Pro "
                          "may read the folder:") +
           "\r" + plugins::PluginFolder();
  if (text.empty()) return TakePluginNoticeAway();
  pluginNotice_ = text;
  ShowMessageForm("Velk Rezeza Pro", text, "Plug-ins");
  Timer1.SetEnabled(true);
}

void Form2::TakePluginNoticeAway() {
  Timer1.SetEnabled(false);
  // Only the page's own notice: the message form may show another one by now.
  if (!pluginNotice_.empty() && MessageForm().IsLoaded() && MessageForm()->Text1.Text() == pluginNotice_)
    MessageForm()->Unload();
  pluginNotice_.clear();
}

void Form2::Timer1_Timer() {
  if (!selectionUnread_ && !pluginsUnlisted_) return TakePluginNoticeAway();
  if (plugins::PluginChoiceKnown()) FillList();
}

void Form2::chameleonButton3_Click() {
  ShowPage(Frame3);
  // The plug-ins name their files on drive C:; once in a settings store they are moved to the
  // drive of the Windows folder.
  if (rt::Val(settings::Read(settings::kOptionCheckPlugin, settings::kCheckPluginDone)) == 0) {
    RelocatePlugins();
    settings::Write(settings::kOptionCheckPlugin, settings::kCheckPluginDone, "1");
  }
  // As the ANSI calls name that very folder: nothing is recorded under another name.
  std::string cookies = ShellFolderPath(hWnd(), CSIDL_COOKIES);
  if (!cookies.empty()) {
    Text3.SetText(cookies);
    settings::Write(settings::kCookies, rt::Trim(Text3.Text()));
  }
  FillList();
}

void Form2::chameleonButton8_Click() { FillList(); }

void Form2::TickAll(bool ticked) {
  for (int row = 1; row <= View1.Count(); ++row) {
    rt::YieldIfDue();
    View1.SetChecked(row, ticked);
  }
}

void Form2::chameleonButton5_Click() {
  TickAll(true);
  SaveSelection();
}

void Form2::chameleonButton14_Click() {
  TickAll(false);
  SaveSelection();
}

// The hidden boxes 15 (all) and 14 (none) tick or untick every row and clear each other. Before
// the list has been filled there is nothing to save: a save then would empty the selection.
void Form2::PluginBoxAction(int index) {
  TickAll(index == 15);
  Check1[index == 15 ? 14 : 15].SetValue(forms::CheckBox::kUnchecked);
  if (listFilled_) SaveSelection();
}

void Form2::View1_ItemCheck(int) {
  tickSaved_ = true;
  SaveSelection();
}

void Form2::View1_Click() {
  // A click on a check box has been saved with its tick; any other click saves the ticks as well,
  // unless they are not the user's (the selection could not be read).
  if (!tickSaved_ && !selectionUnread_) SaveSelection();
  tickSaved_ = false;
}

void Form2::View1_ItemClick(int row) { Text4.SetText(rt::NumberText(row)); }

int Form2::ClickedRow() const {
  int64_t row = rt::ValInt(Text4.Text());
  return rt::Trim(Text4.Text()).empty() || !View1.Exists(static_cast<int>(row)) ? 0 : static_cast<int>(row);
}

// The file the clicked row was listed from (not a name rebuilt from its text).
std::string Form2::ClickedPluginFile() const {
  int row = ClickedRow();
  if (!row || View1.Item(row).tag.empty()) return "";
  return rt::JoinPath(plugins::PluginFolder(), View1.Item(row).tag);
}

void Form2::chameleonButton10_Click() {
  std::string file = ClickedPluginFile();
  if (file.empty()) return;
  // Read as the runs and the editor read it. A file that is gone since the list was filled shows an
  // empty header; one they cannot read (no text, or an entry the code page cannot spell) says so,
  // and is never shown misread. A header line with letters the code page lacks shows the nearest
  // letters the system has for them, "?" where it has none.
  PluginContent content;  // its header is empty where the file has no such line
  if (ReadPluginFile(file, content) == PluginRead::Unreadable) {
    ShowMessageForm("Velk Rezeza Pro",
                    Lang.Or("265", "The plug-in file could not be read as text, or it holds letters that Windows "
                                   "cannot spell here, so its information cannot be shown:") +
                        "\r" + file,
                    "Plug-ins");
    return;
  }
  std::string header[3];  // title, provider, description
  for (int i = 0; i < 3; ++i)
    header[i] = content.headerWide[i].empty() ? content.header[i] : rt::SystemAnsiSpelling(content.headerWide[i]);
  ShowMessageForm("Velk Rezeza Pro", header[2] + "\r\r  " + Lang("046") + " : " + header[1], header[0]);
}

void Form2::chameleonButton11_Click() {
  dlg1.SetCancelError(true);
  dlg1.SetFilter("*.vk|*.vk");
  dlg1.SetFileName("*.vk");
  // The name comes back as the system spells it: a letter the code page lacks never comes back as
  // a look-alike that names another file.
  dlg1.SetWide(true);
  if (dlg1.ShowOpen() != forms::DialogResult::Ok) return;
  const std::wstring wide = rt::Trim(dlg1.WideFileName());
  if (wide.empty()) return;
  // The file is read by the spelling that names it (its short form where the code page lacks a
  // letter of its folder); the plug-in takes the file's own name, which the runs list and so must
  // be spelled as it is.
  bool lossy = false;
  std::string chosen = rt::Trim(dlg1.FileName());
  const std::string spelledName = rt::ToAnsi(rt::FileNameOf(wide), &lossy);
  if (chosen.empty() || lossy) {
    ShowMessageForm("Velk Rezeza Pro",
                    Lang.Or("244", "Windows cannot spell the name of this file here, so it cannot be a plug-in and "
                                   "was not imported. Give it a name of letters Windows can spell:") +
                        "\r" + rt::ToAnsi(wide),
                    "Plug-ins");
    return;
  }
  // The name is found by the code page's characters: the second byte of a double-byte character
  // may be the one of "\", and a cut there would import the file under a name of its end.
  std::string name = PluginImportName(spelledName);
  if (name.empty()) {
    ShowMessageForm("Velk Rezeza Pro",
                    Lang.Or("276", "This is not the name of a plug-in file, so it was not imported:") +
                        "\r" + chosen,
                    "Plug-ins");
    return;
  }
  std::string target = rt::JoinPath(plugins::PluginFolder(), name);
  // Importing a plug-in onto itself leaves it as it is.
  if (rt::SameFile(chosen, target)) return;
  auto notImported = [this](const std::string& text, const std::string& file) {
    ShowMessageForm("Velk Rezeza Pro", text + "\r" + file, "Plug-ins");
  };
  auto tooLarge = [this, &chosen] {
    uint64_t size = 0;
    return rt::FileSize64(chosen, size) && size > kMaxPluginFileSize;
  };
  const std::string kTooLarge =
      Lang.Or("277", "This file is far larger than a plug-in can be (1 MiB), so it was not imported:");
  if (tooLarge()) return notImported(kTooLarge, chosen);
  std::string bytes;
  if (!rt::ReadFileBytes(chosen, bytes, kMaxPluginFileSize)) {
    // Locked, unreadable, or grown past the cap since its size was looked at.
    if (tooLarge()) return notImported(kTooLarge, chosen);
    return notImported(Lang.Or("283", "The plug-in file could not be read, so it was not imported. Close the program "
                                      "that holds it and try again:"),
                       chosen);
  }
  rt::CreateFolder(plugins::PluginFolder());
  if (!rt::WriteFileReplacing(target, bytes))
    notImported(Lang.Or("284", "The plug-in could not be written into the plugins folder, so it was not imported:"),
                target);
}

void Form2::chameleonButton9_Click() {
  SetTopmost(false);  // the question comes up in front; the window stays a normal one
  int row = ClickedRow();
  std::string file = ClickedPluginFile();
  if (file.empty()) return;
  int answer = rt::MsgBox(hWnd(), Lang("049") + "\r" + View1.Text(row) + "   ?", Lang("050"), MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return;
  // Read-only, hidden or system, it goes; where the name shares its data with another (a hard
  // link), that file keeps its attributes.
  EraseOneFile(file, rt::GetAttr(file), true, 0);
}

void Form2::chameleonButton12_Click() {
  if (OpenWebPage(Form1::kPluginPage, hWnd())) return;
  ShowMessageForm("Velk Rezeza Pro", Lang("018") + "\r" + Form1::kPluginPage, "Plug-ins");
}

void Form2::chameleonButton13_Click() {
  SetTopmost(false);  // the editor's window comes to the front
  if (rt::StartProcess("\"" + rt::JoinPath(rt::ProgramFolder(), "trelmak.exe") + "\"", SW_SHOWNORMAL)) return;
  ShowMessageForm("Velk Rezeza Pro", Lang("047") + "\r" + Lang("048"), "Plug-ins");
}
