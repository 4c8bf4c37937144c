#include "plugins/pathentry.h"

#include <algorithm>

#include "plugins/plugineditor.h"
#include "runtime/files.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/language.h"
#include "shared/pluginentries.h"
#include "shared/pluginfile.h"

forms::DefaultInstance<PathEntryDialog>& PathEntry() {
  static forms::DefaultInstance<PathEntryDialog> instance;
  return instance;
}

namespace {

// A folder and a name below it: one "\" between them, none added after a drive root's.
std::string Below(const std::string& folder, const std::string& name) {
  return rt::JoinPath(folder, name);
}

// Whether the path is spelled by its long names. A short (8.3) name names the file today, but a
// plug-in keeps its entries, and another day or another machine may give that short name to
// another file.
bool ByLongNames(const std::string& path) {
  std::wstring wide = rt::ToWide(path);
  DWORD n = GetLongPathNameW(wide.c_str(), nullptr, 0);
  if (n == 0) return false;
  std::wstring long_(n, L'\0');
  n = GetLongPathNameW(wide.c_str(), long_.data(), n);
  if (n == 0 || n >= long_.size()) return false;
  long_.resize(n);
  return rt::SameName(rt::WithoutTrailingSlash(long_), rt::WithoutTrailingSlash(wide));
}

// True when the path names, as the code page spells it, the file or folder the lists show. A
// letter the code page cannot spell is listed as "?", a wildcard to the plug-in engine ("?????.txt"
// would erase every five-letter .txt of the folder), or as a look-alike letter, which names no file
// or another one; and a folder opened by its short name (the process's current one, say) is named
// by no entry.
bool SpelledAsListed(const std::string& path, bool folder) {
  if (rt::HasWildcard(path)) return false;
  return (folder ? rt::FolderExists(path) : rt::FileExists(path)) && ByLongNames(path);
}

// Whether the code page spells every letter of a name the system gives.
bool Spells(const std::wstring& name) {
  bool lossy = false;
  rt::ToAnsi(name, &lossy);
  return !lossy;
}

// A box's text for a notice, with "?" for each letter the code page lacks (never a near letter,
// which would look like the one typed).
std::string Marked(const forms::TextBox& box) { return rt::ToAnsi(box.WideText()); }

// A wildcard the plug-in engine matches as the file list does: one pattern, not empty, no ";"
// list, nothing that names a folder or that no file name holds.
bool IsOnePattern(const std::string& wildcard) {
  if (wildcard.empty() || rt::FindCharOf(wildcard, ";\\/:\"<>|") != std::string::npos) return false;
  return std::none_of(wildcard.begin(), wildcard.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

}  // namespace

PathEntryDialog::PathEntryDialog()
    : Form("PathEntryDialog"),
      Frame1(*this, "Frame1", "Select folder and files to be erased"),
      Frame2(*this, "Frame2", "File(s) and Folder That will Be erased"),
      Drive1(*this, "Drive1"),
      Dir1(*this, "Dir1"),
      File1(*this, "File1"),
      Label1(*this, "Label1", "Wild card ( like *.tmp)"),
      Text1(*this, "Text1", "*.*"),
      Check1(*this, "Check1", "Include SubFolders when cleaning"),
      Text2(*this, "Text2"),
      Text3(*this, "Text3", "a"),
      Text4(*this, "Text4", "0"),
      Command4(*this, "Command4", "Select Folder"),
      Command3(*this, "Command3", "Select File"),
      Command2(*this, "Command2", "Add"),
      command1(*this, "command1", "Cancel"),
      Lang([] { return PluginEditor()->txtlang.Text(); }) {
  SetCaption("Folder and file editor");
  SetBorder(forms::Border::FixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(6630, 5340);

  // The drive, folder and file lists with the wildcard and the sub-folder box.
  Frame1.Move(120, 120, 6390, 3600);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Drive1, &Dir1, &File1, &Label1, &Text1, &Check1})
    c->SetContainer(&Frame1);
  Drive1.Move(180, 330, 2970, 315);
  Dir1.Move(180, 750, 2970, 2325);
  File1.Move(3270, 330, 2940, 1965);
  Label1.Move(3270, 2430, 2940, 255);
  Text1.Move(3270, 2730, 2940, 315);
  Check1.Move(180, 3180, 5000, 285);
  // Every file is listed, hidden and system ones too: a plug-in may name any of them.
  File1.SetShowHidden(true);
  File1.SetShowSystem(true);

  // The entry box.
  Frame2.Move(120, 3810, 6390, 825);
  Text2.SetContainer(&Frame2);
  Text2.Move(180, 330, 6030, 315);

  // Select Folder, Select File, Add, Cancel in one row under the entry box.
  int x = 120;
  for (controls::chameleonButton* button : {&Command4, &Command3, &Command2, &command1}) {
    button->Move(x, 4800, 1500, 405);
    button->Apply(controls::ButtonSettings{});
    x += 1630;
  }
  SetCancelButton(&command1);  // Escape is Cancel, as in every dialog

  Text3.SetVisible(false);
  Text4.SetVisible(false);

  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.Change = [this] { Dir1_Change(); };
  Dir1.Unopened = [this] { Dir1_Unopened(); };
  Text1.Change = [this] { Text1_Change(); };
  Text2.Change = [this] { Text2_Change(); };
  File1.Click = [this] { File1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  command1.Click = [this] { command1_Click(); };
}

void PathEntryDialog::Form_Load() {
  SetCaption(Lang("172"));
  Frame1.SetCaption(Lang("164"));
  Frame2.SetCaption(Lang("167"));
  Check1.SetCaption(Lang("165"));
  Label1.SetCaption(Lang("166"));
  Command4.SetCaption(Lang("168"));
  Command3.SetCaption(Lang("169"));
  Command2.SetCaption(Lang("157"));
  command1.SetCaption(Lang("170"));
  CenterOnScreen();
  // The file list starts where the folder list starts: the process's current folder.
  File1.SetPattern(rt::Trim(Text1.Text()));
  File1.SetPath(Dir1.Path());
}

void PathEntryDialog::Drive1_Change() { Dir1.SetPath(Drive1.Drive()); }

void PathEntryDialog::Dir1_Change() { File1.SetPath(Dir1.Path()); }

// A folder the user opened that the folder list cannot open because the code page cannot spell
// its name: no entry could name it or anything in it, and the user hears so.
void PathEntryDialog::Dir1_Unopened() {
  std::wstring folder = Dir1.WideList(Dir1.ListIndex());
  if (!Spells(folder)) UnspellableFolder(folder);
}

// The folder highlighted in the folder list, where the code page cannot spell it, is refused with a
// word; true when it is.
bool PathEntryDialog::RefuseHighlighted() {
  if (Dir1.ListIndex() < 0) return false;
  std::wstring folder = Dir1.WideList(Dir1.ListIndex());
  if (Spells(folder)) return false;
  UnspellableFolder(folder);
  return true;
}

void PathEntryDialog::UnspellableFolder(const std::wstring& folder) {
  Notice(Lang.Or("242", "Windows cannot spell this folder's name in a plug-in, so no entry can name it or anything in it. "
                        "Nothing was added:") +
         "\r\n" + rt::ToAnsi(folder));
}

void PathEntryDialog::Notice(const std::string& text) {
  rt::MsgBox(hWnd(), text, PluginEditorWindow::kTitle, MB_OK | MB_ICONEXCLAMATION);
}

// A wildcard with letters the code page lacks would list by its near letters or "?" (other files
// than those it names): the list keeps its pattern, as it does for one no file name could match.
void PathEntryDialog::Text1_Change() {
  if (Text1.Spelled()) File1.SetPattern(rt::Trim(Text1.Text()));
}

// The kind goes by the text the box holds: while it is what the last Select put there (also once
// edited back to it), the Select's; otherwise the path is the user's own, and Add forms it as a
// typed one. Kept as the Select put it over an edited path, the Select's kind would name what the
// user did not type (a folder's prefix over a file name, say, which erases every file of that name
// below the folder).
void PathEntryDialog::Text2_Change() {
  const std::string kind = !selectedKind_.empty() && Text2.WideText() == selected_ ? selectedKind_ : "0";
  if (Text4.Text() != kind) Text4.SetText(kind);
}

// The entry box holds what a Select made, of its kind. The Select's text and kind are known
// before the box changes (its change event compares with them), then the text as the box holds it.
void PathEntryDialog::Selected(const std::string& path, const char* kind) {
  selectedKind_ = kind;
  selected_ = rt::ToWide(path);
  Text2.SetText(path);
  selected_ = Text2.WideText();
  Text4.SetText(kind);
}

void PathEntryDialog::File1_Click() {
  if (File1.ListIndex() >= 0) Text3.SetText(rt::NumberText(File1.ListIndex()));
}

void PathEntryDialog::Command3_Click() {
  if (rt::Trim(Text3.Text()) == "a") {
    Notice(Lang("186"));
    return;
  }
  // With no file selected in the list as it now stands (the folder or the wildcard changed since),
  // the entry names the folder itself: a file entry that erases nothing, never some other file.
  std::string name;
  if (File1.ListIndex() >= 0) name = File1.List(static_cast<int>(rt::ValInt(Text3.Text())));
  std::string path = Below(Dir1.Path(), name);
  if (!SpelledAsListed(name.empty() ? Dir1.Path() : path, name.empty())) {
    Unspellable(path);
    return;
  }
  Selected(path, "2");
}

void PathEntryDialog::Command4_Click() {
  // A folder the user picked but the list could not open: never its parent in its place.
  if (RefuseHighlighted()) return;
  if (!Text1.Spelled()) {
    Unspellable(Below(Dir1.Path(), rt::Trim(Marked(Text1))));
    return;
  }
  std::string wildcard = rt::Trim(Text1.Text());
  if (!IsOnePattern(wildcard)) {
    WildcardRefused();
    return;
  }
  if (!SpelledAsListed(Dir1.Path(), true)) {
    Unspellable(Dir1.Path());
    return;
  }
  Selected(Below(Dir1.Path(), wildcard), "1");
}

void PathEntryDialog::WildcardRefused() {
  Notice(Lang.Or("275", "The wildcard must be one pattern such as *.tmp: not empty, no list with ; and none of \\ / : < > "
                        "| or a double quote. Nothing was added."));
}

// A path typed by hand, in the form the runs take (they use only "file=" and "folder=" lines):
// "folder=" for a folder, that is a path ending in "\" or naming a folder that is there, with the
// wildcard box's pattern in it, as Select Folder makes it; "folder=" for a name with a wildcard;
// "file=" for any other full path (a file here or on the machines the plug-in is for). False, and
// the user told, for a path that is not a full one or whose wildcard the runs would match
// otherwise.
bool PathEntryDialog::TypedEntry(const std::string& path, std::string& line) {
  if (!rt::IsAbsolutePath(path) || rt::HasWildcard(rt::ParentFolder(path))) {
    Notice(Lang.Or("243", "Type the full path of a file, such as C:\\Temp\\list.txt, or of the files of a folder, such as "
                          "C:\\Temp\\*.tmp, or choose one and press Select File or Select Folder. Nothing was added:") +
           "\r\n" + path);
    return false;
  }
  if (rt::EndsWithSlash(path) || (!rt::HasWildcardInName(path) && rt::FolderExists(path))) {
    if (!Text1.Spelled()) {
      Unspellable(Below(path, rt::Trim(Marked(Text1))));
      return false;
    }
    std::string wildcard = rt::Trim(Text1.Text());
    if (!IsOnePattern(wildcard)) {
      WildcardRefused();
      return false;
    }
    line = "folder=" + Below(path, wildcard);
  } else if (rt::HasWildcardInName(path)) {
    if (!IsOnePattern(rt::FileNameOf(path))) {
      WildcardRefused();
      return false;
    }
    line = "folder=" + path;
  } else {
    line = "file=" + path;
  }
  return true;
}

void PathEntryDialog::Unspellable(const std::string& path) {
  Notice(Lang.Or("274", "Windows cannot spell this name in the plug-in: the entry would erase other files in its place. "
                        "Nothing was added:") +
         "\r\n" + path);
}

void PathEntryDialog::Command2_Click() {
  // A typed or pasted letter the code page lacks would reach the plug-in as a near letter or "?".
  if (!Text2.Spelled()) {
    Unspellable(rt::Trim(WithoutLineBreaks(Marked(Text2))));
    return;
  }
  std::string path = rt::Trim(WithoutLineBreaks(Text2.Text()));  // one entry is one line of the plug-in
  if (path.empty()) {
    Notice(Lang("185"));
    return;
  }
  std::string kind = Text4.Text(), line;
  if (kind == "1") line = "folder=" + path;
  else if (kind == "2") line = "file=" + path;
  else if (!TypedEntry(path, line)) return;
  line += Check1.Value() == forms::CheckBox::kChecked ? ",1" : ",0";
  if (!RunsTake(line)) return;
  PluginEditor()->List1.AddItem(line);
  Unload();
}

// True when the runs take the line as the entry it is: one they would refuse is not added, and
// the user hears why.
bool PathEntryDialog::RunsTake(const std::string& line) {
  std::string file, refused;
  plugins::FolderEntry folder;
  switch (plugins::ReadFilesLine(line, file, folder, refused)) {
    case plugins::FilesLine::File:
    case plugins::FilesLine::Folder: return true;
    case plugins::FilesLine::SystemFolder:
      Notice(Lang.Or("226", "The runs never erase a drive, the Windows folder, a Program Files folder or a profile "
                            "folder as a whole: choose a folder below it, or a wildcard such as *.tmp without "
                            "Include SubFolders. Nothing was added:") +
             "\r\n" + refused);
      return false;
    default:
      Notice(Lang.Or("227", "The runs do not take this path as it is written: a file, or the files of a folder, named "
                            "by the full path, with no part that is . or .., no doubled \\, no name ending in a dot "
                            "or a blank, and no device such as CON. Nothing was added:") +
             "\r\n" + (refused.empty() ? line : refused));
      return false;
  }
}

void PathEntryDialog::command1_Click() { Unload(); }
