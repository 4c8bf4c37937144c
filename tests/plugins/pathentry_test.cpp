// The path entry dialog driven through its lists and buttons: the line it adds for a file, a
// folder, a drive root, a typed path and no selection, and its messages.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "fixture.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

using Lines = std::vector<std::string>;
using te::EditorTest;

class PathEntryTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    data = ts::Scratch() + "\\data";
    for (const char* n : {"b.log", "a.tmp", "c.tmp", "sub\\inner.tmp", "other\\x.txt"}) ts::WriteFile(data + "\\" + n, "x");
  }
  // Opens the dialog in the data folder.
  PathEntryDialog& Open() {
    PathEntryDialog& d = PathDialog();
    EXPECT_TRUE(d.Dir1.SetPath(data));
    EXPECT_EQ(d.File1.Path(), data);
    return d;
  }
  void Select(PathEntryDialog& d, const std::string& name) {
    int i = 0;
    while (i < d.File1.ListCount() && d.File1.List(i) != name) ++i;
    ASSERT_LT(i, d.File1.ListCount()) << name;
    d.File1.SetListIndex(i);
  }
  Lines Entries() { return PluginEditor()->List1.Items(); }
  std::string data;
};

TEST_F(PathEntryTest, CaptionsAndTheDesignState) {
  PathEntryDialog& d = PathDialog();
  EXPECT_EQ(d.Caption(), "Folder and file editor");
  EXPECT_EQ(d.Frame1.Caption(), "Select folder and files to be erased");
  EXPECT_EQ(d.Frame2.Caption(), "File(s) and Folder That will Be erased");
  EXPECT_EQ(d.Check1.Caption(), "Include SubFolders when cleaning");
  EXPECT_EQ(d.Label1.Caption(), "Wild card ( like *.tmp)");
  EXPECT_EQ(d.Command4.Caption(), "Select Folder");
  EXPECT_EQ(d.Command3.Caption(), "Select File");
  EXPECT_EQ(d.Command2.Caption(), "Add");
  EXPECT_EQ(d.command1.Caption(), "Cancel");
  EXPECT_EQ(d.Text1.Text(), "*.*");
  EXPECT_EQ(d.Text3.Text(), "a");
  EXPECT_EQ(d.Text4.Text(), "0");
  EXPECT_EQ(d.Check1.Value(), 0);
  EXPECT_EQ(d.Text2.Text(), "");
  // The three lists start together at the process's current folder.
  EXPECT_FALSE(d.Dir1.Path().empty());
  EXPECT_EQ(d.File1.Path(), d.Dir1.Path());

  // The editor's Add while the dialog is open brings the same dialog back as it is.
  d.Text2.SetText("typed");
  EXPECT_EQ(&PathDialog(), &d);
  EXPECT_EQ(d.Text2.Text(), "typed");
  // Cancel closes it without adding; the next opening starts from the design state.
  d.command1.PerformClick();
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(PathDialog().Text2.Text(), "");
}

TEST_F(PathEntryTest, TheListsFollowTheDriveTheFolderAndTheWildcard) {
  PathEntryDialog& d = Open();
  EXPECT_EQ(d.File1.Items(), (Lines{"a.tmp", "b.log", "c.tmp"}));
  d.Text1.SetText("  *.tmp ");
  EXPECT_EQ(d.File1.Items(), (Lines{"a.tmp", "c.tmp"}));
  // A wildcard the code page cannot spell lists by nothing else: spelled "a.tmp", "\u0101.tmp"
  // would list a file it does not name, so the list keeps its pattern.
  d.Text1.SetWideText(L"\u0101.tmp");
  EXPECT_EQ(d.File1.Items(), (Lines{"a.tmp", "c.tmp"}));
  EXPECT_EQ(d.File1.Pattern(), "*.tmp");
  d.Text1.SetText("*.tmp");
  ASSERT_TRUE(d.Dir1.SetPath(data + "\\sub"));
  EXPECT_EQ(d.File1.Items(), (Lines{"inner.tmp"}));
  // Hidden and system files are listed: a plug-in may name them.
  std::string hidden = data + "\\sub\\hidden.tmp", system = data + "\\sub\\system.tmp";
  ts::WriteFile(hidden, "x");
  ts::WriteFile(system, "x");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_SYSTEM);
  d.File1.Refresh();
  EXPECT_EQ(d.File1.Items(), (Lines{"hidden.tmp", "inner.tmp", "system.tmp"}));
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Another drive: the folder list goes to that drive's current folder, the file list follows.
  ASSERT_TRUE(d.Drive1.SetDrive("z"));  // the drive the test program was started on
  ASSERT_TRUE(d.Drive1.SetDrive("c"));
  EXPECT_NE(d.Dir1.Path(), data + "\\sub");
  EXPECT_EQ(d.Dir1.Path().substr(0, 2), "C:");
  EXPECT_EQ(d.File1.Path(), d.Dir1.Path());
}

TEST_F(PathEntryTest, TheLinesForAFileAFolderAndATypedPath) {
  struct Case {
    const char* what;
    std::function<void(PathEntryDialog&)> steps;
    std::string line;
  } cases[] = {
      {"a file, unticked",
       [&](PathEntryDialog& d) {
         Select(d, "b.log");
         d.Command3.PerformClick();
       },
       "file=" + data + "\\b.log,0"},
      {"a file, ticked",
       [&](PathEntryDialog& d) {
         Select(d, "c.tmp");
         d.Check1.SetValue(1);
         d.Command3.PerformClick();
       },
       "file=" + data + "\\c.tmp,1"},
      {"a folder with the wildcard trimmed",
       [&](PathEntryDialog& d) {
         d.Text1.SetText("  *.tmp  ");
         d.Check1.SetValue(1);
         d.Command4.PerformClick();
       },
       "folder=" + data + "\\*.tmp,1"},
      // A path edited after a Select is the user's own, formed as a typed one: never the Select's
      // prefix over a name it does not fit.
      {"a folder edited into a file's path is a file line",
       [&](PathEntryDialog& d) {
         d.Command4.PerformClick();
         d.Text2.SetText(data + "\\b.log");
       },
       "file=" + data + "\\b.log,0"},
      {"a folder typed over Select Folder's text is that folder's files",
       [&](PathEntryDialog& d) {
         d.Command4.PerformClick();
         d.Check1.SetValue(1);
         d.Text2.SetText(data + "\\sub");
       },
       "folder=" + data + "\\sub\\*.*,1"},
      // The kind goes by the text at Add: edited back to exactly what the Select put, the box is
      // the Select's again (typed, a folder's path would take the wildcard once more).
      {"a folder's entry edited and then edited back to the Select's text",
       [&](PathEntryDialog& d) {
         d.Text1.SetText("sub");
         d.Check1.SetValue(1);
         d.Command4.PerformClick();
         d.Text2.SetText(data + "\\su");
         EXPECT_EQ(d.Text4.Text(), "0");
         d.Text2.SetText(data + "\\sub");
         EXPECT_EQ(d.Text4.Text(), "1");
       },
       "folder=" + data + "\\sub,1"},
      {"a file edited into a folder that is there",
       [&](PathEntryDialog& d) {
         Select(d, "c.tmp");
         d.Command3.PerformClick();
         d.Text2.SetText(data + "\\other");
       },
       "folder=" + data + "\\other\\*.*,0"},
      // A path typed by hand gets the form the runs take.
      {"a file path typed by hand, blanks around it",
       [&](PathEntryDialog& d) { d.Text2.SetText("   C:\\My Files\\list.txt  "); },
       "file=C:\\My Files\\list.txt,0"},
      {"a folder typed with its closing \\: the wildcard box's pattern in it",
       [&](PathEntryDialog& d) {
         d.Text1.SetText(" *.log ");
         d.Text2.SetText("C:\\My Files\\");
       },
       "folder=C:\\My Files\\*.log,0"},
      {"a folder that is there, typed without it",
       [&](PathEntryDialog& d) {
         d.Check1.SetValue(1);
         d.Text2.SetText(data + "\\sub");
       },
       "folder=" + data + "\\sub\\*.*,1"},
      {"a name with a wildcard", [&](PathEntryDialog& d) { d.Text2.SetText("C:\\Temp\\*.tmp"); },
       "folder=C:\\Temp\\*.tmp,0"},
      {"a drive root's files of a pattern",
       [&](PathEntryDialog& d) {
         ASSERT_TRUE(d.Dir1.SetPath("C:\\"));
         d.Text1.SetText("*.log");
         d.Command4.PerformClick();
       },
       "folder=C:\\*.log,0"},
      {"a line break typed into the entry box goes",
       [&](PathEntryDialog& d) { d.Text2.SetText("C:\\My Files\r\n\\list.txt\r"); },
       "file=C:\\My Files\\list.txt,0"},
  };
  Lines expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PathEntryDialog& d = Open();
    c.steps(d);
    d.Command2.PerformClick();
    EXPECT_FALSE(d.IsLoaded()) << "the dialog closes after Add";
    expected.push_back(c.line);
    EXPECT_EQ(Entries(), expected);
  }
  EXPECT_TRUE(boxes.empty());
}

// The engine takes a folder's wildcard as one pattern: one it would match otherwise than the file
// list shows (a ";" list, nothing at all, a character no file name holds) is refused.
TEST_F(PathEntryTest, AWildcardTheEngineWouldMatchOtherwiseIsRefused) {
  PathEntryDialog& d = Open();
  for (const char* wildcard : {"", "   ", "*.tmp;*.log", "*.tmp ; *.log", "*.tmp|x", "a<b", "\"*.tmp\"", "*.tmp\t"}) {
    SCOPED_TRACE(wildcard);
    boxes.clear();
    d.Text1.SetText(wildcard);
    d.Command4.PerformClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The wildcard must be one pattern such as *.tmp: not empty, no list with ; and none of \\ / : < > | "
                             "or a double quote. Nothing was added.");
    EXPECT_EQ(d.Text2.Text(), "");
    EXPECT_EQ(d.Text4.Text(), "0");
  }
  d.Text1.SetText(" *.t?p ");
  d.Command4.PerformClick();
  EXPECT_EQ(d.Text2.Text(), data + "\\*.t?p");
}

// A typed path the runs could not take as it is typed (they use only "file=" and "folder=" lines of
// full paths, and a folder's one pattern) is refused with a word, never added as a line they skip.
TEST_F(PathEntryTest, ATypedPathTheRunsCannotTakeIsRefused) {
  const std::string fullPath = "Type the full path of a file, such as C:\\Temp\\list.txt, or of the files of a folder, "
                               "such as C:\\Temp\\*.tmp, or choose one and press Select File or Select Folder. Nothing "
                               "was added:\r\n";
  const std::string onePattern = "The wildcard must be one pattern such as *.tmp: not empty, no list with ; and none of "
                                 "\\ / : < > | or a double quote. Nothing was added.";
  struct Case {
    const char* typed;
    const char* wildcard;
    std::string notice;
  } cases[] = {
      {"list.txt", "*.*", fullPath + "list.txt"},
      {"file=C:\\Temp\\list.txt", "*.*", fullPath + "file=C:\\Temp\\list.txt"},
      {"\\Temp\\list.txt", "*.*", fullPath + "\\Temp\\list.txt"},
      {"C:\\*\\list.txt", "*.*", fullPath + "C:\\*\\list.txt"},
      {"C:\\Temp\\*.tmp;*.log", "*.*", onePattern},
      {"C:\\Temp\\", "*.tmp;*.log", onePattern},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    PathEntryDialog& d = Open();
    d.Text1.SetText(c.wildcard);
    d.Text2.SetText(c.typed);
    d.Command2.PerformClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.notice);
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(Entries().empty());
    d.command1.PerformClick();
  }
}

// An entry the runs would refuse, however it is spelled, is never added: Add says why, and the
// dialog stays open with what it holds. What lies below the system's folders, or a narrow pattern
// of their own files, is added.
TEST_F(PathEntryTest, AnEntryTheRunsRefuseIsRefusedAtAdd) {
  const std::string systemFolder = "The runs never erase a drive, the Windows folder, a Program Files folder or a "
                                   "profile folder as a whole: choose a folder below it, or a wildcard such as *.tmp "
                                   "without Include SubFolders. Nothing was added:\r\n";
  const std::string badPath = "The runs do not take this path as it is written: a file, or the files of a folder, "
                              "named by the full path, with no part that is . or .., no doubled \\, no name ending "
                              "in a dot or a blank, and no device such as CON. Nothing was added:\r\n";
  char buf[MAX_PATH] = "";
  GetWindowsDirectoryA(buf, MAX_PATH);
  const std::string windows = buf;
  SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, buf);
  std::string programFiles = buf;
  GetShortPathNameA(programFiles.c_str(), buf, MAX_PATH);
  const std::string programFilesShort = buf;
  ASSERT_NE(programFilesShort, programFiles);
  struct Case {
    std::string what;
    std::function<void(PathEntryDialog&)> steps;
    std::string notice;  // "" when the line is added
  } cases[] = {
      {"Select Folder at a drive's root",
       [&](PathEntryDialog& d) {
         ASSERT_TRUE(d.Dir1.SetPath("C:\\"));
         d.Command4.PerformClick();
       },
       systemFolder + "C:\\*.*"},
      {"Select Folder in the Windows folder, sub-folders ticked",
       [&](PathEntryDialog& d) {
         ASSERT_TRUE(d.Dir1.SetPath(windows));
         d.Text1.SetText("*.log");
         d.Check1.SetValue(1);
         d.Command4.PerformClick();
       },
       systemFolder + windows + "\\*.log"},
      {"the Windows folder typed in capitals with its closing \\",
       [&](PathEntryDialog& d) { d.Text2.SetText(rt::UCase(windows) + "\\"); }, systemFolder + rt::UCase(windows) + "\\*.*"},
      {"Program Files typed by its short name",
       [&](PathEntryDialog& d) { d.Text2.SetText(programFilesShort); }, systemFolder + programFilesShort + "\\*.*"},
      {"a drive typed with a pattern",
       [&](PathEntryDialog& d) { d.Text2.SetText("C:\\*"); }, systemFolder + "C:\\*"},
      {"a \"..\" part typed over Select Folder's text",
       [&](PathEntryDialog& d) {
         d.Command4.PerformClick();
         d.Text2.SetText(data + "\\sub\\..\\sub\\*.tmp");
       },
       badPath + data + "\\sub\\..\\sub\\*.tmp"},
      {"a \".\" part", [&](PathEntryDialog& d) { d.Text2.SetText(data + "\\.\\a.tmp"); }, badPath + data + "\\.\\a.tmp"},
      {"a doubled \\", [&](PathEntryDialog& d) { d.Text2.SetText(data + "\\\\a.tmp"); }, badPath + data + "\\\\a.tmp"},
      {"a device", [&](PathEntryDialog& d) { d.Text2.SetText("C:\\Temp\\con"); }, badPath + "C:\\Temp\\con"},
      {"the Windows folder's logs, without its sub-folders",
       [&](PathEntryDialog& d) {
         ASSERT_TRUE(d.Dir1.SetPath(windows));
         d.Text1.SetText("*.log");
         d.Command4.PerformClick();
       },
       ""},
      {"a folder below Program Files, with its sub-folders",
       [&](PathEntryDialog& d) {
         d.Check1.SetValue(1);
         d.Text2.SetText(programFiles + "\\Example\\");
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    PathEntryDialog& d = Open();
    c.steps(d);
    const std::string typed = d.Text2.Text();
    const size_t before = Entries().size();
    d.Command2.PerformClick();
    if (c.notice.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FALSE(d.IsLoaded());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.notice);
    EXPECT_EQ(boxes[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.Text2.Text(), typed);
    EXPECT_EQ(Entries().size(), before);
    d.command1.PerformClick();
  }
  EXPECT_EQ(Entries(), (Lines{"folder=" + windows + "\\*.log,0", "folder=" + programFiles + "\\Example\\*.*,1"}));
}

// A name the code page cannot spell is listed with "?" in place of its letters: an entry made of it
// would be a pattern, erasing every file of that length, so the dialog refuses it.
TEST_F(PathEntryTest, ANameTheCodePageCannotSpellIsRefused) {
  std::wstring folder(data.begin(), data.end());
  std::wstring name = L"\x043e\x0442\x0447\x0451\x0442 \x0e01.txt";  // Russian and Thai letters: no code page has both
  const std::wstring file = folder + L"\\" + name;
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(h);
  ts::WriteFile(data + "\\notes.txt", "a five-letter .txt a pattern would erase");
  PathEntryDialog& d = Open();
  int listed = -1;
  for (int i = 0; i < d.File1.ListCount(); ++i)
    if (d.File1.List(i).find('?') != std::string::npos) listed = i;
  ASSERT_GE(listed, 0) << "the listing spells the name with \"?\"";
  d.File1.SetListIndex(listed);
  d.Command3.PerformClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Windows cannot spell this name in the plug-in: the entry would erase other files in its place. "
                           "Nothing was added:\r\n" + data + "\\" + d.File1.List(listed));
  EXPECT_EQ(d.Text2.Text(), "");
  EXPECT_EQ(d.Text4.Text(), "0");
  d.Command2.PerformClick();  // Add: nothing to add
  EXPECT_TRUE(Entries().empty());
  // The file beside it is spelled as listed and is taken.
  Select(d, "notes.txt");
  d.Command3.PerformClick();
  EXPECT_EQ(d.Text2.Text(), data + "\\notes.txt");
  DeleteFileW(file.c_str());
}

// A typed or pasted letter the code page lacks would reach the plug-in as "?" (a wildcard that
// erases other files) or as a near letter (another file): Add and Select Folder refuse it, and the
// notice shows "?" where the letters are.
TEST_F(PathEntryTest, TypedLettersTheCodePageCannotSpellAreRefused) {
  struct Case {
    const char* what;
    std::function<void(PathEntryDialog&)> steps;
    std::string shown;
  } cases[] = {
      {"a path typed with a near letter",
       [](PathEntryDialog& d) {
         d.Text2.SetWideText(L"C:\\Temp\\\u0111file.tmp");
         d.Command2.PerformClick();
       },
       "C:\\Temp\\?file.tmp"},
      {"a path pasted into the box, no near letter",
       [](PathEntryDialog& d) {
         ASSERT_TRUE(d.Text2.HasNative());
         SetWindowTextW(d.Text2.hWnd(), L" C:\\Temp\\\u0416\u2192file.tmp ");
         d.Command2.PerformClick();
       },
       "C:\\Temp\\??file.tmp"},
      {"a wildcard",
       [](PathEntryDialog& d) {
         d.Text1.SetWideText(L" \u0101*.tmp");
         d.Command4.PerformClick();
         EXPECT_EQ(d.Text2.Text(), "") << "nothing put into the entry box";
       },
       "\\?*.tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    PathEntryDialog& d = Open();
    c.steps(d);
    ASSERT_EQ(boxes.size(), 1u);
    std::string shown = c.shown[0] == '\\' ? data + c.shown : c.shown;
    EXPECT_EQ(boxes[0].text, "Windows cannot spell this name in the plug-in: the entry would erase other files in its place. "
                             "Nothing was added:\r\n" + shown);
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.Text4.Text(), "0");
    EXPECT_TRUE(Entries().empty());
    d.command1.PerformClick();
  }
}

TEST_F(PathEntryTest, SelectFileWithNoFileSelectedInTheListAsItStands) {
  // Before any file was selected: the message, nothing changes.
  PathEntryDialog& d = Open();
  d.Command4.PerformClick();
  d.Command3.PerformClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Click a file in the file list first.");
  EXPECT_EQ(boxes[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(d.Text2.Text(), data + "\\*.*");
  EXPECT_EQ(d.Text4.Text(), "1");

  // A file was selected, then the folder changed: the entry names the folder, never the old
  // wildcard and never whatever file now stands at the old position.
  Select(d, "c.tmp");
  EXPECT_EQ(d.Text3.Text(), "2");
  ASSERT_TRUE(d.Dir1.SetPath(data + "\\other"));
  d.Command3.PerformClick();
  EXPECT_EQ(d.Text2.Text(), data + "\\other\\");
  EXPECT_EQ(d.Text4.Text(), "2");
  // So does a changed wildcard, and a drive root keeps its one "\".
  Select(d, "x.txt");
  d.Text1.SetText("*.doc");
  d.Command3.PerformClick();
  EXPECT_EQ(d.Text2.Text(), data + "\\other\\");
  ASSERT_TRUE(d.Dir1.SetPath("C:\\"));
  d.Command3.PerformClick();
  EXPECT_EQ(d.Text2.Text(), "C:\\");
  // Such an entry names no file: the runs would skip it, so Add refuses it.
  boxes.clear();
  d.Command2.PerformClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.substr(0, 47), "The runs do not take this path as it is written");
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PathEntryTest, AddWithAnEmptyEntryBoxKeepsTheDialogOpen) {
  PathEntryDialog& d = Open();
  for (const char* text : {"", "    "}) {
    d.Text2.SetText(text);
    d.Command2.PerformClick();
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Type a path, or choose a file or a folder and press Select File or Select Folder.");
  EXPECT_EQ(boxes[0].title, "Trelmak");
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_TRUE(Entries().empty());
  // The same path added twice gives two equal lines.
  for (int i = 0; i < 2; ++i) {
    PathEntryDialog& again = Open();
    Select(again, "a.tmp");
    again.Command3.PerformClick();
    again.Command2.PerformClick();
  }
  EXPECT_EQ(Entries(), (Lines{"file=" + data + "\\a.tmp,0", "file=" + data + "\\a.tmp,0"}));
}

}  // namespace
