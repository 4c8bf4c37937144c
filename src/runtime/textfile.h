// Line-oriented text files in the ANSI code page.
// Reading: a line ends at CR LF or at a lone CR; a lone LF does not end a line and stays in it.
// Writing: every line ends in CR LF. Files that are rewritten are written beside the old file and
// then moved over it, so a crash never leaves the old content lost.
// No file of the program holds a line anywhere near kMaxLineLength bytes: a longer one is no file
// of ours, and the readers stop there (see LineReader::Failed) instead of holding it in memory.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

constexpr size_t kMaxLineLength = 64 * 1024;

// Reads a file line by line, without loading it whole.
class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(const std::string& path) { Open(path); }
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path);  // false when the file cannot be opened for reading
  bool IsOpen() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Next(std::string& line);        // false at the end of the file, or when a read fails
  // True once Next has stopped before the end of the file: a read failed, or the next line is
  // longer than kMaxLineLength (then TooLong() too). The lines before it were read as they are.
  bool Failed() const { return failed_; }
  bool TooLong() const { return tooLong_; }
  void Close();

 private:
  bool Fill();
  bool StopAtLongLine();
  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::string buf_;
  size_t pos_ = 0;
  size_t scanned_ = 0;  // buf_ holds no CR from pos_ up to here
  bool eof_ = false;
  bool failed_ = false;
  bool tooLong_ = false;
};

// Splits a text into lines by the rule above (a final line without an end counts when not empty).
std::vector<std::string> SplitLines(std::string_view text);

// All lines of a file; false (and no lines) when it cannot be read to its end (see LineReader).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

// The whole file as bytes; false when it cannot be read, or when it holds more than maxBytes.
bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = static_cast<size_t>(-1));

// A file written anew beside the old one ("<path>.~new") and moved over it once it is whole: the
// bytes go out in large blocks, so that a long file never has to be held in memory. Without
// Commit (or when anything fails) the old file stays as it was and the new one goes. The new file
// is always one this writer made: whatever has the name already (a leftover of a crash, or a link
// someone planted there) is removed as itself, never through a link, and the file is then created
// only where nothing is; when that cannot be, nothing is written.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool IsOpen() const { return h_ != INVALID_HANDLE_VALUE; }
  void Write(std::string_view bytes);
  // Writes what is left, flushes, and moves the new file over the old one; true when it is there.
  bool Commit();
  // Drops the new file; the old one stays. Later writes and the commit do nothing.
  void Abandon();

 private:
  bool Drain();
  std::string path_, tmp_;
  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::string buf_;
  size_t unflushed_ = 0;  // bytes written since the last flush
  bool ok_ = false;
};

// --- Text files that users edit by hand -----------------------------------------------------------
// The keep lists, the plug-in selection and the plug-in files are written by the program, by hand
// and by scripts, and copied between machines: they are read whatever saved them. A line ends at
// CR LF, at a lone CR or at a lone LF (none of their names, addresses or entries can hold a line
// break). A UTF-8 byte-order mark is skipped and the text after it read as UTF-8; UTF-16 with its
// byte-order mark (either byte order) is read as the wide text it is. A file without a mark is text
// in the code page, read byte for byte as the program writes it, or, where the reader is told so,
// as UTF-8 when all its bytes are valid UTF-8 (Unmarked). A file that cannot be read as text is
// refused, never misread: a NUL anywhere (UTF-16 without its mark, a binary file), UTF-16 cut in
// the middle of a character, text after a UTF-8 mark that is not UTF-8, a line longer than
// kMaxLineLength, or more than kMaxUserTextBytes in all.
constexpr size_t kMaxUserTextBytes = 16 * 1024 * 1024;

enum class TextForm { CodePage, Utf8, Utf16 };  // how the file was saved

// How a file without a byte-order mark is read.
enum class Unmarked {
  // In the code page, byte for byte; a line that is valid UTF-8 beyond ASCII also gives the text it
  // spells (UserLine::utf8), for names that may be matched either way.
  CodePage,
  // As UTF-8 when all of its bytes are valid UTF-8 and some of them lie beyond ASCII (today's
  // editors save so), in the code page otherwise: for files whose lines must be read one way only
  // (the paths of a plug-in).
  Utf8WhenValid,
};

struct UserLine {
  // The line in the code page: as the file holds it (a code-page file), or as the program spells
  // the wide text ("?" for a letter the code page lacks: then `lossy`).
  std::string ansi;
  std::wstring wide;   // the line as wide text
  bool lossy = false;  // `ansi` does not spell the line exactly
  // A code-page file's line that is valid UTF-8 beyond ASCII (a file saved as UTF-8 without its
  // mark): the text it spells as UTF-8. Empty otherwise. A name may be matched by it as well.
  std::wstring utf8;
};

enum class UserTextRead { Read, Missing, Unreadable };

// Reads the whole file by the rules above. Missing: there is no such file; Unreadable: it is there
// but cannot be opened, read to its end or read as text (then no lines).
UserTextRead ReadUserText(const std::string& path, std::vector<UserLine>& lines, TextForm* form = nullptr,
                          Unmarked unmarked = Unmarked::CodePage);
// The same over bytes already read.
bool ParseUserText(std::string_view bytes, std::vector<UserLine>& lines, TextForm* form = nullptr,
                   Unmarked unmarked = Unmarked::CodePage);

// Whether a line of a keep list names a name (a cookie's file name, a typed address), letter case
// aside: by its code-page text (KeepLineNames, files.h), by its wide text, or by the text it spells
// as UTF-8; each of them also without its trailing blanks and tabs, which no such name ends in. A
// leading blank counts (a name may begin with one), and a line that is blank names nothing.
// Keeping one too many is safe, losing a kept one is not: a line of the code page (as earlier
// versions wrote them) names every name it may stand for. A line saved in letters the code page
// lacks (`lossy`) names only the name of those letters, not others that share its spelling.
bool KeepLineNames(const UserLine& line, std::wstring_view name);

// The line without blanks (spaces) at either end, in each of its forms.
UserLine TrimmedLine(const UserLine& line);

// Whether a keep list read without a byte-order mark was saved as UTF-8 (as today's editors save
// it): every line beyond ASCII reads as UTF-8 (UserLine::utf8). One with a line that does not was
// saved in the code page (as earlier versions wrote it), and so were its lines that happen to read
// as UTF-8 too.
bool SavedAsUtf8(const std::vector<UserLine>& lines);
// The letters a line of a keep list stands for, by the form its list was saved in (SavedAsUtf8):
// its UTF-8 reading in a list saved as UTF-8, the line as read otherwise. The keep-list window
// shows a line so, and a kept typed address that was never typed is written back so.
const std::wstring& LettersOf(const UserLine& line, bool savedAsUtf8);

// The lines in the code page, for files whose every line names something exactly (a plug-in's
// paths, the selection's names): a file with a line the code page cannot spell is Unreadable, so
// a "?" for a lost letter never becomes a wildcard.
UserTextRead ReadUserTextLines(const std::string& path, std::vector<std::string>& lines, TextForm* form = nullptr,
                               Unmarked unmarked = Unmarked::CodePage);

// True when these bytes, text in the code page, read back as themselves by the rules above: they
// do not begin with the bytes of a byte-order mark, and, read as `unmarked` says, are not taken as
// UTF-8.
bool ReadsBackAsWritten(std::string_view codePageText, Unmarked unmarked);

// Replaces a file users edit with these lines, each ended by CR LF: in the code page, as the program
// has always written it, where `ansi` spells every line exactly and the file reads back so (a first
// line that begins with the bytes of a byte-order mark would not); otherwise as UTF-8 after its
// byte-order mark, each line's `wide` text (its `ansi` one where it has none), which the reader
// above takes, so that no letter of a line is lost.
bool WriteUserTextReplacing(const std::string& path, const std::vector<UserLine>& lines,
                            Unmarked unmarked = Unmarked::CodePage);

// Replaces a keep list with these lines (each as ReadUserText gave it, trimmed, or a name the user
// chose: its `wide` letters, `ansi` the code page's spelling of them, `lossy` where that is not
// exact), so that every line names what it named (KeepLineNames) and nothing more. In the code page,
// each line's `ansi` as it stands (a code-page line byte for byte, with every reading it had), where
// every line is spelled exactly and reads back so: no line that read one way only reads as UTF-8 as
// well, and the first line does not begin with the bytes of a byte-order mark. Otherwise as UTF-8
// after its mark, each line's `wide` text; a code-page line that also reads as UTF-8 (`utf8`) reads
// two ways, which one line of a UTF-8 file cannot: `readings` says which it keeps there.
enum class KeptReadings {
  // Both: its `utf8` text comes first, and its `wide` text follows as a line of its own (either may
  // be the name it was saved for). For a list whose lines only keep.
  Both,
  // One: the UTF-8 reading, or the code page's. For a list whose every line is also written out as
  // a name of its own (the typed addresses), where a second reading would be a second name.
  Utf8,
  CodePage,
};
// `savedAsUtf8`, where given, is the form the list was read in (SavedAsUtf8): where lines of it read
// two ways, it stays in that form, so that each of them stands for the letters it stood for
// (LettersOf). In the code page only where it reads back in that form: not where a line added
// beyond ASCII would make a list saved as UTF-8 read in the code page, nor where the lines left
// would make a list saved in the code page read as UTF-8; otherwise as UTF-8 after its mark.
bool WriteKeepListReplacing(const std::string& path, const std::vector<UserLine>& lines,
                            KeptReadings readings = KeptReadings::Both,
                            std::optional<bool> savedAsUtf8 = std::nullopt);

// Replaces the file with these bytes: written to a temporary file in the same folder, flushed,
// then moved over the old file. The old file stays as it was when anything fails.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// The lines, each ended by CR LF, through WriteFileReplacing.
bool WriteLinesReplacing(const std::string& path, const std::vector<std::string>& lines);

// Appends lines (each ended by CR LF) to a file, creating it when it is missing.
bool AppendLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace rt
