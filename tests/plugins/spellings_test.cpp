// Trelmak takes the files and folders the system names by their letters: the file dialogs, the
// command line and the path entry dialog's lists. A name the code page spells is taken as it is;
// one it cannot spell is taken by its short name where it has one, or refused with a word, and
// never as a look-alike that names another file. Built into plugins_tests (code page 1252) and
// codepage_tests (932), where other names are the ones the code page lacks.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "runtime/files.h"

namespace {

using Lines = std::vector<std::string>;

// Whether the code page spells every letter.
bool Spells(const std::wstring& text) {
  bool lossy = false;
  rt::ToAnsi(text, &lossy);
  return !lossy;
}

std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  std::string bytes(4096, '\0');
  DWORD n = 0;
  ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
  bytes.resize(n);
  return bytes;
}

const std::string kNotOpened = "This plug-in cannot be opened: Windows cannot spell its name here, and it has no short "
                               "name that Windows can. Nothing was read:\r";
const std::string kNotSaved = "The plug-in was not saved: Windows cannot spell this name here, and it has no short name "
                              "that Windows can. Choose another name:\r";

const wchar_t* const kZhuk = L"\x0416\x0443\x043a";      // Zhuk in Cyrillic: code page 932 has it, 1252 not
const wchar_t* const kNikki = L"\x65e5\x8a18";           // Japanese: 932 has it, 1252 not
const wchar_t* const kLukasz = L"\x0141ukasz";           // "Lukasz" to the ANSI calls of 1252
const wchar_t* const kCafe = L"caf\x00e9";               // 1252 has it; "cafe" to the ANSI calls of 932
const wchar_t* const kThai = L"\x0e01\x0e02";            // neither has it

class TrelmakSpellings : public te::EditorTest {
 protected:
  void TearDown() override {
    rt::SetShortNamesForTests(true);
    te::EditorTest::TearDown();
  }
  // After the editor was asked to open `path`: read by the spelling that names it where there is
  // one (`named`), or refused with a notice naming it, the window holding what it held (`before`,
  // its title) and no current file.
  void ExpectOpened(PluginEditorWindow& f, const std::wstring& path, bool named, const std::string& title,
                    const std::string& entry, const std::string& before) {
    if (named) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(f.Text4.Text(), rt::AnsiPathOf(path));
      EXPECT_EQ(f.Label2.Caption(), f.Text4.Text());
      EXPECT_EQ(f.Text1.Text(), title);
      EXPECT_EQ(f.List1.Items(), (Lines{entry}));
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, kNotOpened + rt::ToAnsi(path));
      EXPECT_EQ(f.Text4.Text(), "");
      EXPECT_EQ(f.Label2.Caption(), "");
      EXPECT_EQ(f.Text1.Text(), before) << "the window stays as it was";
      EXPECT_EQ(f.List1.ListCount(), 0);
    }
  }
};

// Save As and Open with a name as the user chose it, beside a file of the name the ANSI dialog
// would have given back for it: the plug-in goes into the chosen file, or nowhere with a word, and
// the look-alike is never written or read.
TEST_F(TrelmakSpellings, TheFileDialogsReadAndWriteTheFileTheUserChose) {
  const std::wstring dir = rt::ToWide(ts::ProgramDir() + "\\plugins");
  const std::string mine = "Mine\r\n\r\n\r\nfiles\r\nfile=C:\\mine.txt,0\r\nregistry\r\n";
  struct Case {
    std::wstring name;
    bool there;       // a file of that name is there already (the dialog asks before replacing it)
    bool shortNames;  // the volume keeps short names
  } cases[] = {
      {L"plain.vk", false, true},
      {std::wstring(kCafe) + L".vk", false, true},
      {std::wstring(kZhuk) + L".vk", false, true},
      {std::wstring(kZhuk) + L".vk", true, true},
      {std::wstring(kZhuk) + L".vk", true, false},
      {std::wstring(kNikki) + L".vk", false, true},
      {std::wstring(kLukasz) + L".vk", false, true},
      {std::wstring(kLukasz) + L".vk", true, true},
      {std::wstring(kThai) + L".vk", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::ToAnsi(c.name) + (c.there ? ", there" : ", new") + (c.shortNames ? "" : ", no short names"));
    ResetWindows();
    boxes.clear();
    fileDialogs.clear();
    rt::DeleteTree(ts::ProgramDir() + "\\plugins");
    rt::CreateFolder(ts::ProgramDir() + "\\plugins");
    rt::SetShortNamesForTests(c.shortNames);
    const std::wstring path = dir + L"\\" + c.name;
    const std::string alike = rt::SystemAnsiSpelling(path);
    const bool lookAlike = rt::ToWide(alike) != path && alike.find('?') == std::string::npos;
    if (lookAlike) ts::WriteFile(alike, "look-alike");
    if (c.there) ts::WriteWideFile(path, "old");
    // Whether a spelling names the file: the name itself, or the short name of the file there.
    const bool named = Spells(path) || (c.there && c.shortNames);

    PluginEditorWindow& f = LoadEditor();
    f.Text1.SetText("Mine");
    f.List1.AddItem("file=C:\\mine.txt,0");
    fileAnswers = {path};
    boxAnswers = {IDYES};  // to "already exists"
    f.Command7.PerformClick();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_TRUE(fileDialogs[0].wide);
    const size_t asked = c.there ? 1 : 0;
    if (named) {
      EXPECT_EQ(ReadWide(path), mine);
      EXPECT_EQ(boxes.size(), asked);
    } else {
      EXPECT_EQ(ReadWide(path), c.there ? "old" : "");
      EXPECT_EQ(ts::WideExists(path), c.there);
      ASSERT_EQ(boxes.size(), asked + 1);
      EXPECT_EQ(boxes.back().text, kNotSaved + rt::ToAnsi(path));
    }
    if (lookAlike) {
      EXPECT_EQ(ts::ReadFile(alike), "look-alike");
    }

    boxes.clear();
    f.Command8.PerformClick();
    f.Text1.SetText("kept");
    fileAnswers = {path};
    f.Command9.PerformClick();
    ExpectOpened(f, path, named, "Mine", "file=C:\\mine.txt,0", "kept");
    if (lookAlike) {
      EXPECT_EQ(ts::ReadFile(alike), "look-alike");
    }
  }

  // A plug-in whose short name another one shares, and that name opens the other: as one with none.
  SCOPED_TRACE("a short name another plug-in shares");
  ResetWindows();
  boxes.clear();
  rt::SetShortNamesForTests(true);
  const ts::ShortNamePair pair = ts::FilesSharingAShortName(dir, kLukasz, L".vk");
  ASSERT_FALSE(pair.other.empty());
  ts::WriteWideFile(pair.opened, "another plug-in");
  ts::WriteWideFile(pair.other, "old");
  PluginEditorWindow& f = LoadEditor();
  f.Text1.SetText("Mine");
  f.List1.AddItem("file=C:\\mine.txt,0");
  fileAnswers = {pair.other};
  boxAnswers = {IDYES};  // to "already exists"
  f.Command7.PerformClick();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes.back().text, kNotSaved + rt::ToAnsi(pair.other));
  EXPECT_EQ(ReadWide(pair.other), "old");
  EXPECT_EQ(ReadWide(pair.opened), "another plug-in");
  boxes.clear();
  f.Command8.PerformClick();
  f.Text1.SetText("kept");
  fileAnswers = {pair.other};
  f.Command9.PerformClick();
  ExpectOpened(f, pair.other, false, "", "", "kept");
}

// Explorer passes a plug-in's path as wide text: the editor opens it by a spelling that names it, or
// says it cannot, naming the file; never a "?" path with empty boxes.
TEST_F(TrelmakSpellings, ThePlugInOnTheCommandLineIsOpenedByItsNameOrNotAtAll) {
  const std::wstring fx = rt::ToWide(ts::Scratch()) + L"\\fx";
  struct Case {
    std::wstring folder;
    bool shortNames;
  } cases[] = {{L"plain", true}, {kZhuk, true}, {kZhuk, false}, {kThai, true}, {kThai, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::ToAnsi(c.folder) + (c.shortNames ? "" : ", no short names"));
    ResetWindows();
    boxes.clear();
    rt::SetShortNamesForTests(c.shortNames);
    const std::wstring path = fx + L"\\" + c.folder + L"\\zh.vk";
    ts::WriteWideFile(path, "Zh title\r\nP\r\nD\r\nfiles\r\nfile=C:\\zh.txt,0\r\nregistry\r\n");
    rt::SetCommandLineForTests(L"\"" + path + L"\"");
    PluginEditorWindow& f = LoadEditor();
    ExpectOpened(f, path, Spells(path) || c.shortNames, "Zh title", "file=C:\\zh.txt,0", "");
  }
}

// The rows of a native list box, by their letters.
std::vector<std::wstring> Rows(HWND list) {
  std::vector<std::wstring> rows;
  for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    rows.push_back(text);
  }
  return rows;
}

bool Has(const std::vector<std::wstring>& rows, const std::wstring& text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// The folder and file lists show every name as the system spells it. A folder the code page cannot
// spell is refused with a word when it is opened or selected, and Select Folder never puts its
// parent in its place; one it spells is opened and taken as it is.
TEST_F(TrelmakSpellings, ThePathEntryListsShowEveryNameAndTakeOnlyThoseThePlugInCanHold) {
  const std::string data = ts::Scratch() + "\\fx";
  const std::wstring wdata = rt::ToWide(data);
  const std::wstring folders[] = {L"plain", kCafe, kZhuk, kNikki, kLukasz, L"Lukasz", kThai};
  for (const std::wstring& name : folders) ts::WriteWideFile(wdata + L"\\" + name + L"\\in.txt", "x");
  const std::wstring file = std::wstring(kZhuk) + L".txt";
  ts::WriteWideFile(wdata + L"\\" + file, "x");

  PathEntryDialog& d = PathDialog();
  ASSERT_TRUE(d.Dir1.SetPath(data));
  ASSERT_TRUE(d.Dir1.HasNative());
  ASSERT_TRUE(d.File1.HasNative());
  const std::vector<std::wstring> rows = Rows(d.Dir1.hWnd());
  for (const std::wstring& name : folders) EXPECT_TRUE(Has(rows, name)) << rt::ToAnsi(name);
  EXPECT_TRUE(Has(Rows(d.File1.hWnd()), file));

  for (const std::wstring& name : folders) {
    SCOPED_TRACE(rt::ToAnsi(name));
    const std::wstring folder = wdata + L"\\" + name;
    boxes.clear();
    ASSERT_TRUE(d.Dir1.SetPath(data));
    int row = 0;
    while (row < d.Dir1.ListCount() && d.Dir1.WideList(row) != folder) ++row;
    ASSERT_LT(row, d.Dir1.ListCount());
    ASSERT_TRUE(d.Dir1.SetListIndex(row));
    d.Dir1.OnCommand(LBN_DBLCLK);
    d.Command4.PerformClick();  // Select Folder
    if (Spells(folder)) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(d.Dir1.Path(), rt::ToAnsi(folder));
      EXPECT_EQ(d.File1.Items(), (Lines{"in.txt"}));
      EXPECT_EQ(d.Text2.Text(), rt::ToAnsi(folder) + "\\*.*");
      EXPECT_EQ(d.Text4.Text(), "1");
    } else {
      const std::string notice = "Windows cannot spell this folder's name in a plug-in, so no entry can name it or "
                                 "anything in it. Nothing was added:\r\n" + rt::ToAnsi(folder);
      EXPECT_EQ(boxes.size(), 2u) << "the double click, then Select Folder";
      for (const te::Box& b : boxes) EXPECT_EQ(b.text, notice);
      EXPECT_EQ(d.Dir1.Path(), data);
      EXPECT_EQ(d.Text2.Text(), "") << "never the parent in its place";
      EXPECT_EQ(d.Text4.Text(), "0");
    }
    d.Text2.SetText("");
    d.Text4.SetText("0");
  }
}

}  // namespace
