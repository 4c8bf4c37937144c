#include "runtime/textfile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/files.h"
#include "support/scratch.h"

namespace {

using Lines = std::vector<std::string>;

struct LinesCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

TEST(TextFile, LinesEndAtCrLfOrLoneCr) {
  const LinesCase cases[] = {
      {"empty", "", {}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"lone lf stays", "a\nb\r\nc", {"a\nb", "c"}},
      {"no final end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"cr then crlf", "a\r\r\n", {"a", ""}},
      {"only lf", "a\nb\n", {"a\nb\n"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::SplitLines(c.bytes), c.lines) << c.name;
    std::string path = ts::Scratch() + "\\lines.txt";
    ts::WriteFile(path, c.bytes);
    Lines read;
    ASSERT_TRUE(rt::ReadLines(path, read)) << c.name;
    EXPECT_EQ(read, c.lines) << c.name;
    rt::LineReader r(path);
    Lines streamed;
    for (std::string l; r.Next(l);) streamed.push_back(l);
    EXPECT_EQ(streamed, c.lines) << c.name;
  }
}

TEST(TextFile, ReaderHandlesCrLfSplitAcrossItsBuffer) {
  // A CR as the last byte of one 64 KiB read and its LF as the first of the next.
  std::string first(65535, 'x');
  std::string bytes = first + "\r\nnext\r\n";
  std::string path = ts::Scratch() + "\\big.txt";
  ts::WriteFile(path, bytes);
  rt::LineReader r(path);
  std::string l;
  ASSERT_TRUE(r.Next(l));
  EXPECT_EQ(l, first);
  ASSERT_TRUE(r.Next(l));
  EXPECT_EQ(l, "next");
  EXPECT_FALSE(r.Next(l));
}

// Long lines told apart by their first letters and their length, so a failure stays readable.
Lines Summary(const Lines& lines) {
  Lines s;
  for (const auto& l : lines) s.push_back(l.substr(0, 3) + "/" + std::to_string(l.size()));
  return s;
}

TEST(TextFile, ALineLongerThanAnyOfOursStopsTheReaderWithTheLinesBeforeIt) {
  std::string path = ts::Scratch() + "\\long.txt";
  const std::string atCap(rt::kMaxLineLength, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    Lines read;  // what the reader gives before it stops
    bool whole;
  } cases[] = {
      {"a line of the cap", "a\r\n" + atCap + "\r\nb\r\n", {"a", atCap, "b"}, true},
      {"a last line of the cap", "a\r\n" + atCap, {"a", atCap}, true},
      {"one byte more", "a\r\n" + atCap + "x\r\nb\r\n", {"a"}, false},
      {"one byte more, no end", "a\r\n" + atCap + "x", {"a"}, false},
      {"one byte more, then a lone LF", "a\r" + atCap + "\nb\r\n", {"a"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ts::WriteFile(path, c.bytes);
    rt::LineReader r(path);
    Lines streamed;
    for (std::string l; r.Next(l);) streamed.push_back(l);
    EXPECT_EQ(Summary(streamed), Summary(c.read));
    EXPECT_EQ(r.Failed(), !c.whole);
    EXPECT_EQ(r.TooLong(), !c.whole);
    std::string l;
    EXPECT_FALSE(r.Next(l)) << "it stays stopped";
    Lines all{"stale"};
    EXPECT_EQ(rt::ReadLines(path, all), c.whole);
    EXPECT_EQ(Summary(all), Summary(c.whole ? c.read : Lines{}));
  }
  // A file of 200 MB without a line end: the reader takes no more of it than the cap and a block.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 200LL << 20;
  ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h));
  CloseHandle(h);
  rt::LineReader r(path);
  std::string l;
  EXPECT_FALSE(r.Next(l));
  EXPECT_TRUE(r.TooLong());
  Lines all;
  EXPECT_FALSE(rt::ReadLines(path, all));
}

TEST(TextFile, WritesEveryLineWithCrLfAndReplacesTheOldFile) {
  std::string path = ts::Scratch() + "\\out.cln";
  ts::WriteFile(path, "old content that is longer\r\n");
  ASSERT_TRUE(rt::WriteLinesReplacing(path, {"one", "", "three"}));
  EXPECT_EQ(ts::ReadFile(path), "one\r\n\r\nthree\r\n");
  EXPECT_FALSE(ts::Exists(path + ".~new"));
  ASSERT_TRUE(rt::WriteLinesReplacing(path, {}));
  EXPECT_EQ(ts::ReadFile(path), "");
}

TEST(TextFile, ALongFileIsWrittenInPiecesAndAppearsWholeOrNotAtAll) {
  std::string path = ts::Scratch() + "\\long.txt";
  ts::WriteFile(path, "old");
  std::string expected;
  {
    rt::ReplacingFile file(path);
    ASSERT_TRUE(file.IsOpen());
    for (int i = 0; i < 60000; ++i) {  // about 2 MB, more than one block
      std::string line = "line " + std::to_string(i) + "\r\n";
      file.Write(line);
      expected += line;
    }
    EXPECT_EQ(ts::ReadFile(path), "old") << "nothing shows before the commit";
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(ts::ReadFile(path), expected);
  EXPECT_FALSE(ts::Exists(path + ".~new"));
  // Dropped, or left without a commit: the old file stays and the new one goes.
  for (bool abandon : {true, false}) {
    rt::ReplacingFile file(path);
    file.Write("new");
    if (abandon) {
      file.Abandon();
      file.Write("more");
      EXPECT_FALSE(file.Commit());
    }
  }
  EXPECT_EQ(ts::ReadFile(path), expected);
  EXPECT_FALSE(ts::Exists(path + ".~new"));
}

TEST(TextFile, AFailedRewriteLeavesTheOldFile) {
  std::string path = ts::Scratch() + "\\keep.vel";
  ts::WriteFile(path, "a\r\n");
  // The temporary file cannot be created when a folder of its name is in the way.
  ASSERT_TRUE(rt::CreateFolder(path + ".~new"));
  EXPECT_FALSE(rt::WriteLinesReplacing(path, {"b"}));
  EXPECT_EQ(ts::ReadFile(path), "a\r\n");
  // Relative and wildcard paths are refused outright.
  EXPECT_FALSE(rt::WriteLinesReplacing("keep.vel", {"b"}));
  EXPECT_FALSE(rt::WriteLinesReplacing(ts::Scratch() + "\\*.vel", {"b"}));
}

// A read-only, hidden or system file is replaced all the same; where it stays all the same (another
// program holds it), it keeps its attributes.
TEST(TextFile, AnOldFileThatStaysKeepsItsAttributes) {
  const std::string path = ts::Scratch() + "\\keep.vel";
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ts::WriteFile(path, "old\r\n");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), kept));
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(rt::WriteLinesReplacing(path, {"new"}));
  CloseHandle(held);
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & kept, kept);
  EXPECT_EQ(ts::ReadFile(path), "old\r\n");
  EXPECT_FALSE(ts::Exists(path + ".~new"));
  ASSERT_TRUE(rt::WriteLinesReplacing(path, {"new"}));  // free again
  EXPECT_EQ(ts::ReadFile(path), "new\r\n");
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & kept, 0u);
}

TEST(TextFile, TheNewFileBesideTheOldOneIsAlwaysMadeAnew) {
  std::string path = ts::Scratch() + "\\keep.vel";
  ts::WriteFile(path, "old\r\n");
  // A leftover of a crash, even a read-only one, goes.
  ts::WriteFile(path + ".~new", "leftover of an earlier write that is longer");
  SetFileAttributesA((path + ".~new").c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(rt::WriteLinesReplacing(path, {"new"}));
  EXPECT_EQ(ts::ReadFile(path), "new\r\n");
  EXPECT_FALSE(ts::Exists(path + ".~new"));
  // A link planted under the name: its target is neither truncated, written nor deleted.
  std::string victim = ts::Scratch() + "\\elsewhere\\precious.txt";
  ts::WriteFile(victim, "precious");
  ts::HostLink(victim, path + ".~new");
  rt::WriteLinesReplacing(path, {"newer"});
  EXPECT_EQ(ts::ReadFile(victim), "precious");
  // The write either removed the link itself first or, where it could not, left the old file.
  EXPECT_TRUE(ts::ReadFile(path) == "new\r\n" || ts::ReadFile(path) == "newer\r\n") << ts::ReadFile(path);
  ts::HostUnlink(path + ".~new");
}

TEST(TextFile, MissingFilesReadAsNothing) {
  Lines lines{"stale"};
  EXPECT_FALSE(rt::ReadLines(ts::Scratch() + "\\missing.txt", lines));
  EXPECT_TRUE(lines.empty());
  rt::LineReader r;
  EXPECT_FALSE(r.Open(ts::Scratch() + "\\missing.txt"));
  EXPECT_FALSE(r.Open(""));
  std::string l;
  EXPECT_FALSE(r.Next(l));
}

TEST(TextFile, AppendsLines) {
  std::string path = ts::Scratch() + "\\log.txt";
  ASSERT_TRUE(rt::AppendLines(path, {"a"}));
  ASSERT_TRUE(rt::AppendLines(path, {"b", "c"}));
  EXPECT_EQ(ts::ReadFile(path), "a\r\nb\r\nc\r\n");
}

// --- files users edit --------------------------------------------------------------------------

// UTF-16 little-endian bytes of a wide text, with the mark when asked.
std::string Utf16(std::wstring_view text, bool bigEndian = false) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t c : text) {
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST(UserText, ReadsTheLinesWhateverSavedThem) {
  struct Case {
    const char* name;
    std::string bytes;
    rt::TextForm form;
    Lines ansi;
    std::vector<std::wstring> wide;
  };
  const Case cases[] = {
      {"crlf (ours)", "a\r\nb c\r\n", rt::TextForm::CodePage, {"a", "b c"}, {L"a", L"b c"}},
      {"lf", "a\nb c\n", rt::TextForm::CodePage, {"a", "b c"}, {L"a", L"b c"}},
      {"cr", "a\rb c", rt::TextForm::CodePage, {"a", "b c"}, {L"a", L"b c"}},
      {"mixed, empty lines kept", "a\n\r\nb\r\r\n", rt::TextForm::CodePage, {"a", "", "b", ""}, {L"a", L"", L"b", L""}},
      {"trailing tab stays", "a\t\r\n b\r\n", rt::TextForm::CodePage, {"a\t", " b"}, {L"a\t", L" b"}},
      {"code page letters", "Zo\xEB\r\n", rt::TextForm::CodePage, {"Zo\xEB"}, {L"Zo\u00EB"}},
      {"utf-8 mark", "\xEF\xBB\xBFZo\xC3\xAB\nx", rt::TextForm::Utf8, {"Zo\xEB", "x"}, {L"Zo\u00EB", L"x"}},
      {"utf-16", Utf16(L"Zo\u00EB\r\nx\n"), rt::TextForm::Utf16, {"Zo\xEB", "x"}, {L"Zo\u00EB", L"x"}},
      {"utf-16 big-endian", Utf16(L"a\rb", true), rt::TextForm::Utf16, {"a", "b"}, {L"a", L"b"}},
      {"empty", "", rt::TextForm::CodePage, {}, {}},
      {"only a mark", "\xEF\xBB\xBF", rt::TextForm::Utf8, {}, {}},
  };
  const std::string path = ts::Scratch() + "\\edited.txt";
  for (const Case& c : cases) {
    ts::WriteFile(path, c.bytes);
    std::vector<rt::UserLine> lines;
    rt::TextForm form{};
    ASSERT_EQ(rt::ReadUserText(path, lines, &form), rt::UserTextRead::Read) << c.name;
    EXPECT_EQ(form, c.form) << c.name;
    Lines ansi;
    std::vector<std::wstring> wide;
    for (const auto& l : lines) {
      ansi.push_back(l.ansi);
      wide.push_back(l.wide);
      EXPECT_FALSE(l.lossy) << c.name;
    }
    EXPECT_EQ(ansi, c.ansi) << c.name;
    EXPECT_EQ(wide, c.wide) << c.name;
    Lines exact;
    EXPECT_EQ(rt::ReadUserTextLines(path, exact), rt::UserTextRead::Read) << c.name;
    EXPECT_EQ(exact, c.ansi) << c.name;
  }
}

TEST(UserText, ALineInUtf8WithoutItsMarkAlsoGivesWhatItSpells) {
  ts::WriteFile(ts::Scratch() + "\\u.txt", "Zo\xC3\xAB\r\nplain\r\nZo\xEB\r\n");
  std::vector<rt::UserLine> lines;
  ASSERT_EQ(rt::ReadUserText(ts::Scratch() + "\\u.txt", lines), rt::UserTextRead::Read);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].ansi, "Zo\xC3\xAB");  // the bytes as they stand, as ever
  EXPECT_EQ(lines[0].utf8, L"Zo\u00EB");
  EXPECT_EQ(lines[1].utf8, L"");  // ASCII: nothing else to spell
  EXPECT_EQ(lines[2].utf8, L"");  // not UTF-8
}

// Told so (a plug-in's paths), the reader takes a file without a mark whose bytes are all valid
// UTF-8, some beyond ASCII, as UTF-8, and every other one in the code page (1252 here); a line
// the code page cannot spell still makes the exact reading refuse the file.
TEST(UserText, AFileThatIsAllUtf8CanBeReadAsUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    rt::TextForm form;
    Lines exact;  // empty: refused by the exact reading
  };
  const Case cases[] = {
      {"utf-8 without its mark", "Zo\xC3\xAB\r\nplain\r\n", rt::TextForm::Utf8, {"Zo\xEB", "plain"}},
      {"one line not utf-8", "Zo\xC3\xAB\r\nZo\xEB\r\n", rt::TextForm::CodePage, {"Zo\xC3\xAB", "Zo\xEB"}},
      {"code page", "Zo\xEB\r\n", rt::TextForm::CodePage, {"Zo\xEB"}},
      {"ascii", "plain\r\n", rt::TextForm::CodePage, {"plain"}},
      {"a letter the code page lacks", "C:\\\xE3\x82\xBD\r\n", rt::TextForm::Utf8, {}},
  };
  const std::string path = ts::Scratch() + "\\edited.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ts::WriteFile(path, c.bytes);
    std::vector<rt::UserLine> lines;
    rt::TextForm form{};
    ASSERT_EQ(rt::ReadUserText(path, lines, &form, rt::Unmarked::Utf8WhenValid), rt::UserTextRead::Read);
    EXPECT_EQ(form, c.form);
    Lines exact{"stale"};
    EXPECT_EQ(rt::ReadUserTextLines(path, exact, nullptr, rt::Unmarked::Utf8WhenValid),
              c.exact.empty() ? rt::UserTextRead::Unreadable : rt::UserTextRead::Read);
    EXPECT_EQ(exact, c.exact);
    // Not told so: the code page, byte for byte, as ever.
    ASSERT_EQ(rt::ReadUserText(path, lines, &form), rt::UserTextRead::Read);
    EXPECT_EQ(form, rt::TextForm::CodePage);
  }
}

// What the program writes of a file users edit reads back as the lines it wrote, whatever their
// first line begins with or however they look: in its own form where they do, as UTF-8 after its
// mark where they would not (1252 here).
TEST(UserText, WrittenLinesReadBackAsWritten) {
  const std::string path = ts::Scratch() + "\\written.txt";
  struct Case {
    const char* what;
    std::string first;
    rt::Unmarked reading;
    bool ownForm;
  } cases[] = {
      {"plain", "Zo\xEB", rt::Unmarked::Utf8WhenValid, true},
      {"the bytes of a UTF-8 mark", "\xEF\xBB\xBF" "ab", rt::Unmarked::CodePage, false},
      {"the bytes of a UTF-16 mark", "\xFF\xFE" "cd", rt::Unmarked::CodePage, false},
      {"the other UTF-16 mark", "\xFE\xFF" "ef", rt::Unmarked::CodePage, false},
      {"all valid UTF-8, read in the code page", "Zo\xC3\xAB", rt::Unmarked::CodePage, true},
      {"all valid UTF-8, read as UTF-8 where valid", "Zo\xC3\xAB", rt::Unmarked::Utf8WhenValid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<rt::UserLine> lines(2);
    lines[0].ansi = c.first;
    lines[1].ansi = "b";
    ASSERT_TRUE(rt::WriteUserTextReplacing(path, lines, c.reading));
    EXPECT_EQ(ts::ReadFile(path) == c.first + "\r\nb\r\n", c.ownForm);
    EXPECT_EQ(rt::ReadsBackAsWritten(c.first + "\r\nb\r\n", c.reading), c.ownForm);
    Lines back;
    ASSERT_EQ(rt::ReadUserTextLines(path, back, nullptr, c.reading), rt::UserTextRead::Read);
    EXPECT_EQ(back, (Lines{c.first, "b"}));
  }
}

TEST(UserText, WhatCannotBeReadAsTextIsRefused) {
  const std::string path = ts::Scratch() + "\\bad.txt";
  const std::pair<const char*, std::string> cases[] = {
      {"nul in code-page text", std::string("a\r\nb\0c\r\n", 8)},
      {"utf-16 without its mark", std::string("a\0\r\0\n\0", 6)},
      {"utf-16 cut in a character", Utf16(L"ab") + "x"},
      {"utf-16 lone surrogate", Utf16(L"a\xD800" L"b")},
      {"utf-16 nul", Utf16(std::wstring(L"a\0b", 3))},
      {"not utf-8 after its mark", "\xEF\xBB\xBFZo\xEB\r\n"},
      {"a line longer than any", "ok\r\n" + std::string(rt::kMaxLineLength + 1, 'x')},
  };
  for (const auto& [name, bytes] : cases) {
    ts::WriteFile(path, bytes);
    std::vector<rt::UserLine> lines{{"stale"}};
    EXPECT_EQ(rt::ReadUserText(path, lines), rt::UserTextRead::Unreadable) << name;
    EXPECT_TRUE(lines.empty()) << name;
  }
  std::vector<rt::UserLine> lines;
  EXPECT_EQ(rt::ReadUserText(ts::Scratch() + "\\missing.txt", lines), rt::UserTextRead::Missing);
  EXPECT_EQ(rt::ReadUserText(ts::Scratch(), lines), rt::UserTextRead::Unreadable);  // a folder
}

TEST(UserText, AnExactReadingRefusesALineTheCodePageCannotSpell) {
  // Code page 1252 here: "\u30BD" has no spelling, and a "?" in its place would be a wildcard.
  const std::string path = ts::Scratch() + "\\wide.txt";
  ts::WriteFile(path, Utf16(L"C:\\x\\\u30BD.txt\r\n"));
  std::vector<rt::UserLine> lines;
  ASSERT_EQ(rt::ReadUserText(path, lines), rt::UserTextRead::Read);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].lossy);
  EXPECT_EQ(lines[0].wide, L"C:\\x\\\u30BD.txt");
  Lines exact{"stale"};
  EXPECT_EQ(rt::ReadUserTextLines(path, exact), rt::UserTextRead::Unreadable);
  EXPECT_TRUE(exact.empty());
}

// A keep line names a name by any of its forms, also without the blanks and tabs an editor left at
// its end; a leading blank counts, and a blank line names nothing. A line in letters the code page
// lacks names only the name of those letters; a line of the code page every name it spells.
TEST(UserText, AKeepLineNamesTheNameItSpellsWhateverSavedIt) {
  struct Case {
    const char* what;
    std::string bytes;  // one line
    const wchar_t* name;
    bool names;
  };
  const Case cases[] = {
      {"as written", "user@a[1].txt", L"USER@A[1].TXT", true},
      {"trailing tab", "user@a[1].txt\t", L"user@a[1].txt", true},
      {"trailing blanks and tabs", "user@a[1].txt \t ", L"user@a[1].txt", true},
      {"leading blank", " user@a[1].txt", L"user@a[1].txt", false},
      {"a name that ends in a tab itself", "a\t", L"a\t", true},
      {"code page", "zo\xEB@a[1].txt", L"zo\u00EB@a[1].txt", true},
      {"utf-8 without its mark", "zo\xC3\xAB@a[1].txt\t", L"zo\u00EB@a[1].txt", true},
      {"utf-8 with its mark", "\xEF\xBB\xBFzo\xC3\xAB@a[1].txt", L"zo\u00EB@a[1].txt", true},
      {"utf-16, a letter the code page lacks", Utf16(L"\u30BD@a[1].txt\t"), L"\u30BD@a[1].txt", true},
      {"utf-16, another name", Utf16(L"\u30BD@a[1].txt"), L"\u30BD@b[1].txt", false},
      {"utf-16, a name the code page spells alike", Utf16(L"\u30BD@a[1].txt"), L"\u30BE@a[1].txt", false},
      {"code page, the spelling of both", "?@a[1].txt", L"\u30BE@a[1].txt", true},
      {"blank", " \t", L"", false},
  };
  for (const Case& c : cases) {
    std::vector<rt::UserLine> lines;
    ASSERT_TRUE(rt::ParseUserText(c.bytes, lines)) << c.what;
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(rt::KeepLineNames(lines[0], c.name), c.names) << c.what;
  }
}

// What the program writes of a file users edit: its own format where the code page spells every
// line, UTF-8 after its mark where it does not; either reads back as it was.
TEST(UserText, ALineTheCodePageCannotSpellIsWrittenInItsOwnLetters) {
  const std::string path = ts::Scratch() + "\\keep.vel";
  std::vector<rt::UserLine> lines(2);
  lines[0].ansi = "zo\xEB";
  lines[1].ansi = "?.example";
  ASSERT_TRUE(rt::WriteUserTextReplacing(path, lines));
  EXPECT_EQ(ts::ReadFile(path), "zo\xEB\r\n?.example\r\n");
  lines[1].wide = L"\u30BD.example";
  lines[1].lossy = true;
  ASSERT_TRUE(rt::WriteUserTextReplacing(path, lines));
  EXPECT_EQ(ts::ReadFile(path), "\xEF\xBB\xBFzo\xC3\xAB\r\n\xE3\x82\xBD.example\r\n");
  std::vector<rt::UserLine> read;
  ASSERT_EQ(rt::ReadUserText(path, read), rt::UserTextRead::Read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].wide, L"zo\u00EB");
  EXPECT_EQ(read[1].wide, L"\u30BD.example");
  EXPECT_EQ(read[1].ansi, "?.example");
}

// A keep list is rewritten so that every line keeps what it kept (1252 here): in the code page where
// each line stands in it as it was read and gains no reading there, else as UTF-8 after its mark,
// where a code-page line that reads as UTF-8 too keeps both readings, each a line of its own.
TEST(UserText, AKeepListIsWrittenSoThatEachLineKeepsWhatItKept) {
  const std::string path = ts::Scratch() + "\\keep.vel";
  auto read = [](std::string_view bytes) {
    std::vector<rt::UserLine> lines;
    EXPECT_TRUE(rt::ParseUserText(bytes, lines));
    return lines;
  };
  auto added = [](const std::wstring& letters) {
    rt::UserLine l;
    l.wide = letters;
    l.ansi = rt::ToAnsi(letters, &l.lossy);
    return l;
  };
  const std::string lodz = "\xC5\x82\xC3\xB3" "d\xC5\xBA";  // "\u0142\u00f3d\u017a" saved as UTF-8 without its mark
  struct Case {
    const char* what;
    std::vector<rt::UserLine> lines;
    std::string written;
    rt::KeptReadings readings = rt::KeptReadings::Both;
    std::optional<bool> savedAsUtf8 = std::nullopt;  // the form the list was read in
  } cases[] = {
      {"code-page lines, one valid UTF-8 too", read("zo\xEB\r\n" + lodz + "\r\n?.example\r\n"),
       "zo\xEB\r\n" + lodz + "\r\n?.example\r\n"},
      {"and a name the code page lacks", [&] {
         auto lines = read("zo\xEB\r\n" + lodz + "\r\n");
         lines.push_back(added(L"\u30BD"));
         return lines;
       }(),
       "\xEF\xBB\xBFzo\xC3\xAB\r\n" + lodz + "\r\n\xC3\x85\xE2\x80\x9A\xC3\x83\xC2\xB3" "d\xC3\x85\xC2\xBA\r\n\xE3\x82\xBD\r\n"},
      {"a reading another line says already", [&] {
         auto lines = read(lodz + "\r\n");
         lines.push_back(added(L"\u0142\u00f3d\u017a"));
         return lines;
       }(),
       "\xEF\xBB\xBF\xC3\x85\xE2\x80\x9A\xC3\x83\xC2\xB3" "d\xC3\x85\xC2\xBA\r\n" + lodz + "\r\n"},
      {"letters whose spelling would read as UTF-8 too", read("\xEF\xBB\xBF\xC3\x83\xC2\xA9\r\n"),
       "\xEF\xBB\xBF\xC3\x83\xC2\xA9\r\n"},
      // A list whose lines read two ways stays in its form: each line keeps standing for the
      // letters it stood for.
      {"a list saved as UTF-8 with a code-page name added", [&] {
         auto lines = read(lodz + "\r\n");
         lines.push_back(added(L"caf\u00e9"));
         return lines;
       }(),
       "\xEF\xBB\xBF" + lodz + "\r\ncaf\xC3\xA9\r\n", rt::KeptReadings::Utf8, true},
      {"a list saved as UTF-8 with an ASCII name added", [&] {
         auto lines = read(lodz + "\r\n");
         lines.push_back(added(L"plain"));
         return lines;
       }(),
       lodz + "\r\nplain\r\n", rt::KeptReadings::Utf8, true},
      {"a list in the code page left with lines that read as UTF-8", [&] {
         auto lines = read("zo\xEB\r\n" + lodz + "\r\n");
         lines.erase(lines.begin());
         return lines;
       }(),
       "\xEF\xBB\xBF\xC3\x85\xE2\x80\x9A\xC3\x83\xC2\xB3" "d\xC3\x85\xC2\xBA\r\n", rt::KeptReadings::CodePage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rt::WriteKeepListReplacing(path, c.lines, c.readings, c.savedAsUtf8));
    EXPECT_EQ(ts::ReadFile(path), c.written);
  }
}

}  // namespace
