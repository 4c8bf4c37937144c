#include "shared/pluginfile.h"

#include <gtest/gtest.h>

#include "pluginengine/engine.h"
#include "runtime/files.h"
#include "shared/settings.h"
#include "support/scratch.h"

namespace {

using Lines = std::vector<std::string>;

PluginContent Content(const std::string& title, const std::string& provider, const std::string& description,
                      const Lines& files, const Lines& registry) {
  PluginContent c;
  c.header[0] = title, c.header[1] = provider, c.header[2] = description;
  c.files = files;
  c.registry = registry;
  return c;
}

TEST(PluginFile, WritesItsLayoutExactly) {
  EXPECT_EQ(PluginFileText(PluginContent{}), "\r\n\r\n\r\nfiles\r\nregistry\r\n");
  // The header trimmed; entries as they stand (blank ones left out): one with blanks around it is
  // one the engine does not take, and trimmed it would erase.
  PluginContent c = Content("  Cleaner  ", " Morvane", "Cleans up ", {" folder=C:\\Users\\docs\\*.*,1", "", "   ",
                                                                      "file=C:\\a.txt,0"},
                            {"HKEY_CURRENT_USER\\Software\\X,1", " "});
  EXPECT_EQ(PluginFileText(c),
            "Cleaner\r\nMorvane\r\nCleans up\r\nfiles\r\n folder=C:\\Users\\docs\\*.*,1\r\nfile=C:\\a.txt,0\r\n"
            "registry\r\nHKEY_CURRENT_USER\\Software\\X,1\r\n");
  // The lines no section takes, where they were: notes after the header; the ignored lines after
  // the registry entries, behind a "files" line.
  c.notes = {"a fourth line of notes", ""};
  c.ignored = {"file=C:\\b.txt,0"};
  EXPECT_EQ(PluginFileText(c),
            "Cleaner\r\nMorvane\r\nCleans up\r\na fourth line of notes\r\n\r\nfiles\r\n folder=C:\\Users\\docs\\*.*,1\r\n"
            "file=C:\\a.txt,0\r\nregistry\r\nHKEY_CURRENT_USER\\Software\\X,1\r\nfiles\r\nfile=C:\\b.txt,0\r\n");
  c.ignored = {" FILES", "file=C:\\b.txt,0"};
  EXPECT_NE(PluginFileText(c).find("registry\r\nHKEY_CURRENT_USER\\Software\\X,1\r\n FILES\r\nfile=C:\\b.txt,0\r\n"),
            std::string::npos);
}

TEST(PluginFile, WritesBesideTheOldFileAndMovesItOver) {
  std::string p = ts::Scratch() + "\\a.vk";
  ts::WriteFile(p, std::string(500, 'x'));
  ASSERT_TRUE(WritePluginFile(p, Content("T", "P", "D", {"file=C:\\a.txt,0"}, {})));
  EXPECT_EQ(ts::ReadFile(p), "T\r\nP\r\nD\r\nfiles\r\nfile=C:\\a.txt,0\r\nregistry\r\n");
  EXPECT_FALSE(ts::Exists(p + ".~new"));
}

TEST(PluginFile, AnImportedFileKeepsItsWholeNameInItsCodePage) {
  constexpr unsigned kJapanese = 932, kWestern = 1252;
  const std::string hyou = "\x95\x5c";  // one character in code page 932; its second byte is the one of "\"
  EXPECT_EQ(PluginImportName(" C:\\dl\\" + hyou + ".vk ", kJapanese), hyou + ".vk");
  EXPECT_EQ(PluginImportName("C:\\" + hyou + "\\new.vk", kJapanese), "new.vk");
  EXPECT_EQ(PluginImportName("C:\\dl\\" + hyou + ".vk", kWestern), ".vk") << "byte by byte, the name is cut";
  for (const char* none : {"", "C:\\dl\\", "C:\\dl\\*.vk", "C:\\dl\\..", "C:\\dl\\con.vk", "C:\\dl\\a.vk."})
    EXPECT_EQ(PluginImportName(none), "") << none;
  EXPECT_EQ(PluginImportName("C:\\dl\\my plug-in.vk"), "my plug-in.vk");
}

TEST(PluginFile, SectionLinesAndLineBreaks) {
  for (const char* section : {"files", "registry", " FILES ", "Registry", "  rEgIsTrY"}) EXPECT_TRUE(IsSectionLine(section));
  for (const char* other : {"", "files:", "registry cleaner", "file", "files\n", "\tfiles"}) EXPECT_FALSE(IsSectionLine(other));
  EXPECT_EQ(WithoutLineBreaks("a\r\nb\rc\nd"), "abcd");
}

// The same text as UTF-16 (little end first) with its byte-order mark.
std::string Utf16(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (char ch : ascii) wide += std::string{ch, '\0'};
  return wide;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::string title;
  Lines notes, files, registry, ignored;
};

TEST(PluginFile, ReadsByTheEditorsRules) {
  const ReadCase cases[] = {
      {"plain", "T\r\nP\r\nD\r\nfiles\r\nfile=C:\\a,0\r\nfolder=C:\\t\\*.*,1\r\nregistry\r\nHKEY_USERS\\x,1\r\n", "T",
       {}, {"file=C:\\a,0", "folder=C:\\t\\*.*,1"}, {"HKEY_USERS\\x,1"}, {}},
      {"sections in any case", "T\r\nP\r\nD\r\n  FILES \r\n x \r\n Registry\r\ny\r\n", "T", {}, {" x "}, {"y"}, {}},
      {"notes before files", "T\r\nP\r\nD\r\nnotes\r\n\r\nfiles\r\nregistry\r\n", "T", {"notes", ""}, {}, {}, {}},
      {"files after registry opens no section", "T\r\nP\r\nD\r\nregistry\r\nr1\r\nFiles\r\nf1\r\nfiles\r\nr2\r\n", "T",
       {}, {}, {"r1"}, {"Files", "f1", "files", "r2"}},
      {"registry again after that", "T\r\nP\r\nD\r\nregistry\r\nr1\r\nfiles\r\nf1\r\nregistry\r\nr2\r\n", "T", {}, {},
       {"r1", "r2"}, {"files", "f1"}},
      {"lone CR ends lines", "T\rP\rD\rfiles\rf\rregistry\rr\r", "T", {}, {"f"}, {"r"}, {}},
      {"so does a lone LF", "T\nP\nD\nfiles\nf\nregistry\nr\n", "T", {}, {"f"}, {"r"}, {}},
      {"UTF-16", Utf16("T\r\nP\r\nD\r\nfiles\r\nf\r\nregistry\r\nr\r\n"), "T", {}, {"f"}, {"r"}, {}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "Caf\xC3\xA9\r\nP\r\nD\r\nfiles\r\nfile=C:\\caf\xC3\xA9,0\r\n", "Caf\xE9",
       {}, {"file=C:\\caf\xE9,0"}, {}, {}},
      // As today's editors save it: every byte valid UTF-8, some beyond ASCII.
      {"UTF-8 without its mark", "Caf\xC3\xA9\r\nP\r\nD\r\nfiles\r\nfile=C:\\caf\xC3\xA9,0\r\n", "Caf\xE9", {},
       {"file=C:\\caf\xE9,0"}, {}, {}},
      {"not all of it UTF-8: the code page", "Caf\xC3\xA9\r\nP\r\nD\r\nfiles\r\nfile=C:\\caf\xE9,0\r\n",
       "Caf\xC3\xA9", {}, {"file=C:\\caf\xE9,0"}, {}, {}},
      {"a first line of files", "files\r\nP\r\nD\r\n", "files", {}, {"P", "D"}, {}, {}},
      // Only an entry must be spelled exactly: a header with a letter the code page lacks is read.
      {"a title the code page lacks a letter of", "\xE2\x86\x92 T\r\nP\r\nD\r\nfiles\r\nfile=C:\\a,0\r\n", "? T", {},
       {"file=C:\\a,0"}, {}, {}},
  };
  for (const auto& c : cases) {
    std::string p = ts::Scratch() + "\\p.vk";
    ts::WriteFile(p, c.bytes);
    PluginContent pc;
    ASSERT_EQ(ReadPluginFile(p, pc), PluginRead::Read) << c.name;
    EXPECT_EQ(pc.header[0], c.title) << c.name;
    EXPECT_EQ(pc.notes, c.notes) << c.name;
    EXPECT_EQ(pc.files, c.files) << c.name;
    EXPECT_EQ(pc.registry, c.registry) << c.name;
    EXPECT_EQ(pc.ignored, c.ignored) << c.name;
  }
  PluginContent untouched;
  untouched.header[0] = "kept";
  EXPECT_EQ(ReadPluginFile(ts::Scratch() + "\\none.vk", untouched), PluginRead::Missing);
  EXPECT_EQ(untouched.header[0], "kept");
  // No text, or a line the code page cannot spell (written back, it would name another file).
  for (std::string bytes : {std::string("T\r\nP\0D\r\n", 7),
                            Utf16("T\r\nfiles\r\nfile=C:\\x") + "\x42\x04" + Utf16(",0\r\n").substr(2),
                            std::string("T\r\nfiles\r\nfile=C:\\x\xD0\x82,0\r\n")}) {  // UTF-8 without its mark
    std::string p = ts::Scratch() + "\\bad.vk";
    ts::WriteFile(p, bytes);
    PluginContent pc;
    EXPECT_EQ(ReadPluginFile(p, pc), PluginRead::Unreadable);
  }
}

// A plug-in read and written back is the plug-in it was: the engine takes the same entries from it
// (no entry it ignored starts to erase), and it reads back as it was written.
TEST(PluginFile, WrittenBackItIsThePlugInItWas) {
  const std::string files[] = {
      "T\r\nP\r\nD\r\na fourth line of notes\r\nfiles\r\nfile=C:\\Users\\docs\\a.txt,0\r\nregistry\r\n"
      "HKEY_CURRENT_USER\\Software\\Demo,1\r\n",
      "T\r\nP\r\nD\r\nfiles\r\n folder=C:\\Users\\docs\\*.*,1\r\nfile=C:\\Users\\docs\\a.txt,0 \r\n"
      "folder=C:\\Users\\docs\\*.tmp,0\r\nany text\r\nregistry\r\n HKEY_CURRENT_USER\\Software\\Demo,2 \r\n",
      "T\r\nP\r\nD\r\nfiles\r\nfile=C:\\Users\\docs\\a.txt,0\r\nregistry\r\nHKEY_CURRENT_USER\\Software\\Demo,1\r\n"
      "files\r\nfile=C:\\Users\\docs\\b.txt,0\r\nfolder=C:\\Users\\docs\\*.*,1\r\nfiles\r\nfile=C:\\c.txt,0\r\n",
      "T\r\nP\r\nD\r\nregistry\r\nHKEY_CURRENT_USER\\Software\\A,1\r\nfiles\r\nfile=C:\\Users\\docs\\b.txt,0\r\n"
      "registry\r\nHKEY_CURRENT_USER\\Software\\B,3\r\n",
      "T\r\n",
  };
  size_t taken = 0;
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    std::string before = ts::Scratch() + "\\before.vk", after = ts::Scratch() + "\\after.vk";
    ts::WriteFile(before, bytes);
    PluginContent c;
    ASSERT_EQ(ReadPluginFile(before, c), PluginRead::Read);
    ASSERT_TRUE(WritePluginFile(after, c));
    plugins::PluginItems was, is;
    plugins::ReadPluginItems(before, was);
    plugins::ReadPluginItems(after, is);
    EXPECT_EQ(is.files, was.files);
    ASSERT_EQ(is.folders.size(), was.folders.size());
    for (size_t i = 0; i < was.folders.size(); ++i) {
      EXPECT_EQ(is.folders[i].folder, was.folders[i].folder);
      EXPECT_EQ(is.folders[i].mask, was.folders[i].mask);
      EXPECT_EQ(is.folders[i].flag, was.folders[i].flag);
    }
    EXPECT_EQ(is.registry, was.registry);
    taken += was.files.size() + was.folders.size() + was.registry.size();
    PluginContent again;
    ASSERT_EQ(ReadPluginFile(after, again), PluginRead::Read);
    EXPECT_EQ(PluginFileText(again), ts::ReadFile(after));
  }
  EXPECT_EQ(taken, 8u) << "the entries the engine takes from the table";
  // The files in the program's own layout come back byte for byte.
  for (int i : {0, 1, 2}) {
    ts::WriteFile(ts::Scratch() + "\\p.vk", files[i]);
    PluginContent c;
    ASSERT_EQ(ReadPluginFile(ts::Scratch() + "\\p.vk", c), PluginRead::Read);
    EXPECT_EQ(PluginFileText(c), files[i]);
  }
}

// Whatever its lines begin with or look like, a plug-in the editor writes reads back as written:
// in the program's own form where it does, as UTF-8 after its mark where the ANSI text would read
// otherwise (a first line that begins with the bytes of a byte-order mark, or text that is all
// valid UTF-8). Code page 1252 here.
TEST(PluginFile, WhatIsWrittenReadsBackAsWritten) {
  const std::string p = ts::Scratch() + "\\p.vk";
  const struct Case {
    const char* what;
    PluginContent content;
    bool ownForm;
  } cases[] = {
      {"plain", Content("Zo\xEB", "P", "D", {"file=C:\\Zo\xEB\\a.txt,0"}, {}), true},
      {"a title that begins with the bytes of a UTF-8 mark",
       Content("\xEF\xBB\xBF" "ab", "P", "D", {"file=C:\\a.txt,0"}, {}), false},
      {"a title that begins with the bytes of a UTF-16 mark", Content("\xFF\xFE" "cd", "P", "D", {}, {}), false},
      {"text that is all valid UTF-8", Content("T", "P", "D", {"file=C:\\Zo\xC3\xAB\\a.txt,0"}, {}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WritePluginFile(p, c.content));
    EXPECT_EQ(ts::ReadFile(p) == PluginFileText(c.content), c.ownForm);
    PluginContent back;
    ASSERT_EQ(ReadPluginFile(p, back), PluginRead::Read);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.header[i], c.content.header[i]);
    EXPECT_EQ(back.files, c.content.files);
  }
}

// --- relocation -------------------------------------------------------------------------------

class Relocate : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadRegString(HKEY_LOCAL_MACHINE, kKey, "systemroot", saved_);
    hadValue_ = !saved_.empty();
  }
  void TearDown() override {
    if (hadValue_)
      WriteRegString(HKEY_LOCAL_MACHINE, kKey, "systemroot", saved_);
    else
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kKey, "systemroot");
  }
  void WindowsIn(const std::string& folder) { WriteRegString(HKEY_LOCAL_MACHINE, kKey, "systemroot", folder); }
  std::string Plugin(const std::string& name, const std::string& bytes) {
    std::string p = ts::ProgramDir() + "\\plugins\\" + name;
    ts::WriteFile(p, bytes);
    return p;
  }
  static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion";
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(Relocate, PutsTheWindowsDriveInPlaceOfC) {
  WindowsIn("D:\\WINDOWS");
  std::string a = Plugin("a.vk",
                         "  Title\r\nBy\r\nText\r\nfiles\r\nfile=c:\\temp\\a.log,0\r\nfolder=C:\\Temp\\*.tmp,1\r\n"
                         "file=c:\\x\\c:\\y,0\r\nfile=E:\\other\\b.log,0\r\nfile=\\\\server\\share\\c.log,0\r\n\r\n"
                         "registry\r\nHKEY_CURRENT_USER\\Software\\c:\\Example,1\r\n");
  std::string b = Plugin("b.vk", "B\r\n\r\n\r\nfiles\r\nregistry\r\n");
  Plugin("c.txt", "not a plug-in c:\\");
  EXPECT_EQ(RelocatePlugins(), 2);
  EXPECT_EQ(ts::ReadFile(a),
            "Title\r\nBy\r\nText\r\nfiles\r\nfile=D:\\temp\\a.log,0\r\nfolder=D:\\Temp\\*.tmp,1\r\n"
            "file=D:\\x\\c:\\y,0\r\nfile=E:\\other\\b.log,0\r\nfile=\\\\server\\share\\c.log,0\r\n"
            "registry\r\nHKEY_CURRENT_USER\\Software\\c:\\Example,1\r\n");
  EXPECT_EQ(ts::ReadFile(b), "B\r\n\r\n\r\nfiles\r\nregistry\r\n");
  EXPECT_EQ(ts::ReadFile(ts::ProgramDir() + "\\plugins\\c.txt"), "not a plug-in c:\\");
  // A second run on the same system changes nothing more.
  EXPECT_EQ(RelocatePlugins(), 2);
  EXPECT_NE(ts::ReadFile(a).find("file=E:\\other\\b.log,0"), std::string::npos);
  EXPECT_NE(ts::ReadFile(a).find("file=D:\\temp\\a.log,0"), std::string::npos);
}

TEST_F(Relocate, RewritesNothingWithoutADriveLetter) {
  for (const char* root : {"\\\\server\\windows", "WINDOWS", "7:\\x", "D:WINDOWS"}) {
    WindowsIn(root);
    std::string p = Plugin("a.vk", "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n");
    EXPECT_EQ(RelocatePlugins(), 0) << root;
    EXPECT_EQ(ts::ReadFile(p), "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n") << root;
  }
}

TEST_F(Relocate, LeavesAFileItCannotReadUntouched) {
  WindowsIn("D:\\WINDOWS");
  std::string p = Plugin("locked.vk", "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n");
  HANDLE lock = CreateFileA(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RelocatePlugins(), 0);
  CloseHandle(lock);
  EXPECT_EQ(ts::ReadFile(p), "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n");
}

TEST_F(Relocate, AReadErrorIsNotTheEndOfTheFile) {
  WindowsIn("D:\\WINDOWS");
  // A file that opens but whose reading fails (the host's memory file of the reading process: every
  // read of it is an I/O error). Taking the error for the end would rewrite it as an empty plug-in.
  std::string p = ts::ProgramDir() + "\\plugins\\broken.vk";
  rt::CreateFolder(ts::ProgramDir() + "\\plugins");
  ts::HostLink("Z:\\proc\\self\\mem", p);
  PluginContent c;
  EXPECT_EQ(ReadPluginFile(p, c), PluginRead::Unreadable);
  EXPECT_EQ(RelocatePlugins(), 0);
  EXPECT_FALSE(ts::Exists(p + ".~new"));
  ts::HostUnlink(p);
}

TEST_F(Relocate, LeavesAFileWithoutItsSectionLinesUntouched) {
  WindowsIn("D:\\WINDOWS");
  std::string noRegistry = Plugin("half.vk", "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nmore\r\n");
  std::string noFiles = Plugin("other.vk", "T\r\nP\r\nD\r\nfile=c:\\a,0\r\nregistry\r\n");
  // Saved by another editor: with LF line ends, as UTF-16: read and written back in the layout.
  std::string lf = Plugin("lf.vk", "T\nP\nD\nfiles\nfile=c:\\a,0\nregistry\nHKEY_USERS\\x,1\n");
  std::string wide = Plugin("wide.vk", Utf16("T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n"));
  std::string utf8 = Plugin("utf8.vk", "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\Zo\xC3\xAB\\a,0\r\nregistry\r\n");
  EXPECT_EQ(RelocatePlugins(), 3);
  EXPECT_EQ(ts::ReadFile(noRegistry), "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nmore\r\n");
  EXPECT_EQ(ts::ReadFile(noFiles), "T\r\nP\r\nD\r\nfile=c:\\a,0\r\nregistry\r\n");
  EXPECT_EQ(ts::ReadFile(lf), "T\r\nP\r\nD\r\nfiles\r\nfile=D:\\a,0\r\nregistry\r\nHKEY_USERS\\x,1\r\n");
  EXPECT_EQ(ts::ReadFile(wide), "T\r\nP\r\nD\r\nfiles\r\nfile=D:\\a,0\r\nregistry\r\n");
  EXPECT_EQ(ts::ReadFile(utf8), "T\r\nP\r\nD\r\nfiles\r\nfile=D:\\Zo\xEB\\a,0\r\nregistry\r\n");
}

TEST_F(Relocate, GivesBackEveryLineItDoesNotRelocate) {
  WindowsIn("D:\\WINDOWS");
  struct Case {
    std::string before, after;
  } cases[] = {
      // Notes between the header and "files".
      {"T\r\nP\r\nD\r\nmore description\r\n\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n",
       "T\r\nP\r\nD\r\nmore description\r\n\r\nfiles\r\nfile=D:\\a,0\r\nregistry\r\n"},
      // Lines after a "files" that follows "registry", which no section takes: not relocated.
      {"T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\nHKEY_USERS\\x,1\r\nfiles\r\nfile=c:\\b,0\r\n",
       "T\r\nP\r\nD\r\nfiles\r\nfile=D:\\a,0\r\nregistry\r\nHKEY_USERS\\x,1\r\nfiles\r\nfile=c:\\b,0\r\n"},
      // Entries with blanks around them, which the engine does not take: they stay so.
      {"T\r\nP\r\nD\r\nfiles\r\n file=c:\\x,0\r\nfile=c:\\y,0 \r\n  folder=C:\\Temp\\*.*,1\r\nregistry\r\n HKEY_USERS\\x,1 \r\n",
       "T\r\nP\r\nD\r\nfiles\r\n file=D:\\x,0\r\nfile=D:\\y,0 \r\n  folder=D:\\Temp\\*.*,1\r\nregistry\r\n HKEY_USERS\\x,1 \r\n"},
      // Saved as UTF-8 without its mark, with letters code page 1252 lacks ("\u2192") in the header,
      // a note and a line no section takes: the entries move, and those lines come back letter for
      // letter (the header trimmed), as UTF-8 after its mark.
      {"  \xE2\x86\x92 Temp\r\nP\r\nCleans \xE2\x86\x92 temp\r\n\xE2\x86\x92 more\r\nfiles\r\nfile=c:\\caf\xC3\xA9,0\r\n"
       "registry\r\nfiles\r\n\xE2\x86\x92 after\r\n",
       "\xEF\xBB\xBF\xE2\x86\x92 Temp\r\nP\r\nCleans \xE2\x86\x92 temp\r\n\xE2\x86\x92 more\r\nfiles\r\nfile=D:\\caf\xC3\xA9,0\r\n"
       "registry\r\nfiles\r\n\xE2\x86\x92 after\r\n"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) Plugin("p" + std::to_string(i) + ".vk", cases[i].before);
  EXPECT_EQ(RelocatePlugins(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ts::ReadFile(ts::ProgramDir() + "\\plugins\\p" + std::to_string(i) + ".vk"), cases[i].after) << i;
}

TEST_F(Relocate, LeavesAFileWhoseHeaderReadsAsASectionUntouched) {
  WindowsIn("D:\\WINDOWS");
  // A title "Registry" puts the lines after it into the registry section: written back behind the
  // header, they would be there twice.
  const std::string kept[] = {
      "Registry\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n",
      "T\r\n FILES \r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n",
  };
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(kept); ++i) paths.push_back(Plugin("p" + std::to_string(i) + ".vk", kept[i]));
  EXPECT_EQ(RelocatePlugins(), 0);
  for (size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(ts::ReadFile(paths[i]), kept[i]) << i;
}

// A plug-in file that is another name of a file elsewhere (a hard link planted in the plugins
// folder): the rewrite gives the plug-in a file of its own and leaves the other file's bytes and
// attributes as they were. (Where the system refuses to replace a read-only file, a read-only one
// is not rewritten at all, rather than made writable with its other name.)
TEST_F(Relocate, AHardLinkedPlugInLeavesTheOtherFileAsItWas) {
  WindowsIn("D:\\WINDOWS");
  const std::string text = "T\r\nP\r\nD\r\nfiles\r\nfile=c:\\a,0\r\nregistry\r\n";
  for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN),
                           DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)}) {
    SCOPED_TRACE(attributes);
    const std::string outside = ts::Scratch() + "\\outside-" + std::to_string(attributes) + ".txt";
    const std::string link = ts::ProgramDir() + "\\plugins\\linked.vk";
    ts::WriteFile(outside, text);
    rt::CreateFolder(ts::ProgramDir() + "\\plugins");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), outside.c_str(), nullptr));
    SetFileAttributesA(outside.c_str(), attributes);
    const int rewritten = RelocatePlugins();
    EXPECT_EQ(ts::ReadFile(outside), text);
    EXPECT_EQ(GetFileAttributesA(outside.c_str()), attributes);
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) {
      EXPECT_EQ(rewritten, 1);
    }
    EXPECT_EQ(ts::ReadFile(link), rewritten ? "T\r\nP\r\nD\r\nfiles\r\nfile=D:\\a,0\r\nregistry\r\n" : text);
    SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(link.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(link.c_str());
  }
}

}  // namespace
