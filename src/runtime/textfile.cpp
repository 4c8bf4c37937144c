#include "runtime/textfile.h"

#include <algorithm>
#include <new>

#include "runtime/files.h"
#include "runtime/text.h"

namespace rt {

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path) {
  Close();
  if (path.empty() || HasWildcardInName(path)) return false;
  h_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h_ == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(h_) != FILE_TYPE_DISK) {  // never read from a device
    Close();
    return false;
  }
  buf_.clear();
  pos_ = scanned_ = 0;
  eof_ = false;
  failed_ = tooLong_ = false;
  return true;
}

void LineReader::Close() {
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  buf_.clear();
  pos_ = scanned_ = 0;
  eof_ = true;
}

bool LineReader::Fill() {
  if (eof_ || h_ == INVALID_HANDLE_VALUE) return false;
  if (pos_ > 0) {
    buf_.erase(0, pos_);
    scanned_ -= std::min(scanned_, pos_);
    pos_ = 0;
  }
  char chunk[65536];
  DWORD got = 0;
  if (!ReadFile(h_, chunk, sizeof chunk, &got, nullptr)) {
    eof_ = failed_ = true;
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  buf_.append(chunk, got);
  return true;
}

bool LineReader::StopAtLongLine() {
  tooLong_ = failed_ = eof_ = true;
  buf_.clear();
  pos_ = scanned_ = 0;
  return false;
}

bool LineReader::Next(std::string& line) {
  if (h_ == INVALID_HANDLE_VALUE || tooLong_) return false;
  for (;;) {
    // Each byte is looked at once: the search goes on where the last one ended.
    size_t cr = buf_.find('\r', std::max(pos_, scanned_));
    if (cr != std::string::npos && cr + 1 == buf_.size() && !eof_) {
      // A CR at the very end of the buffer may be the first half of a CR LF.
      scanned_ = cr;
      if (Fill()) continue;
      cr = buf_.find('\r', std::max(pos_, scanned_));  // the buffer may have moved
    }
    if (cr != std::string::npos) {
      if (cr - pos_ > kMaxLineLength) return StopAtLongLine();
      line.assign(buf_, pos_, cr - pos_);
      pos_ = cr + 1;
      if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
      scanned_ = pos_;
      return true;
    }
    scanned_ = buf_.size();
    if (buf_.size() - pos_ > kMaxLineLength) return StopAtLongLine();
    if (!Fill()) {
      if (!failed_ && pos_ < buf_.size()) {  // a last line without its end (never a cut one)
        line.assign(buf_, pos_, std::string::npos);
        pos_ = scanned_ = buf_.size();
        return true;
      }
      return false;
    }
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t b = 0;
  while (b < text.size()) {
    size_t cr = text.find('\r', b);
    if (cr == std::string_view::npos) {
      lines.emplace_back(text.substr(b));
      break;
    }
    lines.emplace_back(text.substr(b, cr - b));
    b = cr + 1;
    if (b < text.size() && text[b] == '\n') ++b;
  }
  return lines;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  if (path.empty() || HasWildcardInName(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(h) == FILE_TYPE_DISK;
  char chunk[65536];
  DWORD got = 0;
  while (ok) {
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (got > maxBytes - bytes.size()) {
      ok = false;
      break;
    }
    bytes.append(chunk, got);
  }
  CloseHandle(h);
  if (!ok) bytes.clear();
  return ok;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  LineReader reader;
  if (!reader.Open(path)) return false;
  bool whole = true;
  try {
    for (std::string line; reader.Next(line);) lines.push_back(std::move(line));
    whole = !reader.Failed();
  } catch (const std::bad_alloc&) {  // more lines than memory holds: no file of ours
    whole = false;
  }
  if (!whole) std::vector<std::string>().swap(lines);
  return whole;
}

// --- text files that users edit ----------------------------------------------------------------

namespace {

// Splits at CR LF, CR or LF; a last line without its end counts when it is not empty. False when a
// line is longer than kMaxLineLength or holds a NUL.
template <typename Char, typename Each>
bool SplitAnyLineEnd(std::basic_string_view<Char> text, Each each) {
  size_t b = 0;
  while (b < text.size()) {
    size_t e = b;
    while (e < text.size() && text[e] != Char('\r') && text[e] != Char('\n')) {
      if (text[e] == Char(0)) return false;
      ++e;
    }
    if (e - b > kMaxLineLength) return false;
    each(text.substr(b, e - b));
    if (e == text.size()) break;
    b = e + 1;
    if (text[e] == Char('\r') && b < text.size() && text[b] == Char('\n')) ++b;
  }
  return true;
}

// Strict UTF-8 to wide text; false for bytes that are not UTF-8.
bool FromUtf8(std::string_view bytes, std::wstring& wide) {
  wide.clear();
  if (bytes.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  wide.resize(n);
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                             n) == n;
}

// UTF-16 in either byte order to wide text; false for a cut character or a lone surrogate.
bool FromUtf16(std::string_view bytes, bool bigEndian, std::wstring& wide) {
  wide.clear();
  if (bytes.size() % 2) return false;
  wide.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    unsigned char lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
    unsigned char hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    wide.push_back(static_cast<wchar_t>(hi << 8 | lo));
  }
  for (size_t i = 0; i < wide.size(); ++i) {
    wchar_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

bool IsUtf16Mark(std::string_view bytes) { return StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"); }
bool IsUtf8Mark(std::string_view bytes) { return StartsWith(bytes, "\xEF\xBB\xBF"); }

// Wide text as UTF-8, appended; false for text that has no UTF-8 form (a lone surrogate).
bool AppendUtf8(std::wstring_view wide, std::string& bytes) {
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  const size_t at = bytes.size();
  bytes.resize(at + n);
  return WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data() + at, n, nullptr, nullptr) == n;
}

// What a code-page line reads as UTF-8 as well: the text its bytes spell when they are valid UTF-8
// beyond ASCII, else nothing.
std::wstring Utf8Reading(std::string_view ansi) {
  std::wstring utf8;
  if (IsAscii(ansi) || !FromUtf8(ansi, utf8)) utf8.clear();
  return utf8;
}

}  // namespace

bool ParseUserText(std::string_view bytes, std::vector<UserLine>& lines, TextForm* form, Unmarked unmarked) {
  lines.clear();
  std::wstring wide;
  TextForm f = TextForm::CodePage;
  if (IsUtf16Mark(bytes)) {
    f = TextForm::Utf16;
    if (!FromUtf16(bytes.substr(2), bytes[0] == '\xFE', wide)) return false;
  } else if (IsUtf8Mark(bytes)) {
    f = TextForm::Utf8;
    if (!FromUtf8(bytes.substr(3), wide)) return false;
  } else if (unmarked == Unmarked::Utf8WhenValid && !IsAscii(bytes) && FromUtf8(bytes, wide)) {
    f = TextForm::Utf8;
  }
  if (form) *form = f;
  bool ok = true;
  try {
    if (f == TextForm::CodePage) {
      ok = SplitAnyLineEnd<char>(bytes, [&](std::string_view l) {
        UserLine line;
        line.ansi.assign(l);
        line.wide = ToWide(l);
        line.utf8 = Utf8Reading(l);
        lines.push_back(std::move(line));
      });
    } else {
      ok = SplitAnyLineEnd<wchar_t>(wide, [&](std::wstring_view l) {
        UserLine line;
        line.wide.assign(l);
        line.ansi = ToAnsi(l, &line.lossy);
        lines.push_back(std::move(line));
      });
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) std::vector<UserLine>().swap(lines);
  return ok;
}

UserTextRead ReadUserText(const std::string& path, std::vector<UserLine>& lines, TextForm* form, Unmarked unmarked) {
  lines.clear();
  if (GetAttr(path) == kNoAttributes) return UserTextRead::Missing;
  std::string bytes;
  if (!ReadFileBytes(path, bytes, kMaxUserTextBytes)) return UserTextRead::Unreadable;
  return ParseUserText(bytes, lines, form, unmarked) ? UserTextRead::Read : UserTextRead::Unreadable;
}

UserTextRead ReadUserTextLines(const std::string& path, std::vector<std::string>& lines, TextForm* form,
                               Unmarked unmarked) {
  lines.clear();
  std::vector<UserLine> read;
  UserTextRead r = ReadUserText(path, read, form, unmarked);
  if (r != UserTextRead::Read) return r;
  for (const UserLine& l : read)
    if (l.lossy) return UserTextRead::Unreadable;
  lines.reserve(read.size());
  for (UserLine& l : read) lines.push_back(std::move(l.ansi));
  return UserTextRead::Read;
}

bool KeepLineNames(const UserLine& line, std::wstring_view name) {
  const std::string_view ansi = line.ansi;
  const std::wstring_view wide = line.wide, utf8 = line.utf8;
  for (bool cut : {false, true}) {
    std::string_view a = cut ? TrimEndBlanksAndTabs(ansi) : ansi;
    std::wstring_view w = cut ? TrimEndBlanksAndTabs(wide) : wide;
    std::wstring_view u = cut ? TrimEndBlanksAndTabs(utf8) : utf8;
    // A line saved in letters the code page lacks names what those letters spell, never what its
    // code-page spelling ("?" for them) would also name.
    if (!line.lossy && !a.empty() && KeepLineNames(a, name)) return true;
    if (!w.empty() && SameName(w, name)) return true;
    if (!u.empty() && SameName(u, name)) return true;
  }
  return false;
}

UserLine TrimmedLine(const UserLine& line) {
  UserLine t;
  t.ansi = Trim(line.ansi);
  t.wide = Trim(std::wstring_view(line.wide));
  t.utf8 = Trim(std::wstring_view(line.utf8));
  t.lossy = line.lossy;
  return t;
}

bool SavedAsUtf8(const std::vector<UserLine>& lines) {
  return std::all_of(lines.begin(), lines.end(), [](const UserLine& l) { return IsAscii(l.ansi) || !l.utf8.empty(); });
}

const std::wstring& LettersOf(const UserLine& line, bool savedAsUtf8) {
  return savedAsUtf8 && !line.utf8.empty() ? line.utf8 : line.wide;
}

namespace {
constexpr size_t kWriteBlock = 1 << 20;
// A long file is flushed as it grows, a few blocks at a time: the flush before the move then
// waits for those last blocks only, never for the whole file at once.
constexpr size_t kFlushEvery = 4 * kWriteBlock;
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), tmp_(path + ".~new") {
  if (!IsAbsolutePath(path) || HasWildcardInName(path)) return;
  // Whatever has the name already goes as itself (a link as a link, never its target); the new
  // file is then made only where nothing is, so no other file is ever opened or truncated here.
  DWORD leftover = GetAttr(tmp_);
  if (leftover != kNoAttributes && !(leftover & FILE_ATTRIBUTE_DIRECTORY)) {
    // A name of another file (a planted hard link) keeps that file's attributes: it stays, and
    // the rewrite with it.
    if (leftover & FILE_ATTRIBUTE_READONLY) SetAttrOfSoleName(tmp_, FILE_ATTRIBUTE_ARCHIVE);
    DeleteExactFile(tmp_);
  }
  h_ = CreateFileA(tmp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (h_ == INVALID_HANDLE_VALUE) return;
  ok_ = GetFileType(h_) == FILE_TYPE_DISK;
  if (!ok_) Abandon();
}

ReplacingFile::~ReplacingFile() { Abandon(); }

void ReplacingFile::Abandon() {
  if (h_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  DeleteExactFile(tmp_);
  ok_ = false;
}

bool ReplacingFile::Drain() {
  for (size_t done = 0; ok_ && done < buf_.size();) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(buf_.size() - done, kWriteBlock));
    DWORD wrote = 0;
    ok_ = WriteFile(h_, buf_.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
    done += chunk;
    unflushed_ += chunk;
  }
  buf_.clear();
  if (ok_ && unflushed_ >= kFlushEvery) {
    ok_ = FlushFileBuffers(h_) != 0;
    unflushed_ = 0;
  }
  return ok_;
}

void ReplacingFile::Write(std::string_view bytes) {
  if (!ok_) return;
  buf_.append(bytes);
  if (buf_.size() >= kWriteBlock) Drain();
}

bool ReplacingFile::Commit() {
  if (h_ == INVALID_HANDLE_VALUE) return false;
  bool ok = Drain() && FlushFileBuffers(h_);
  CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  if (ok) {
    auto move = [this] {
      return MoveFileExA(tmp_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    };
    ok = move();
    // A read-only (hidden, system) old file is replaced all the same (its attributes do not carry
    // over), unless the file has other names, which would lose their attributes with it. An old
    // file that stays all the same (another program holds it) gets its own attributes back.
    const DWORD old = ok || GetLastError() != ERROR_ACCESS_DENIED ? kNoAttributes : GetAttr(path_);
    if (old != kNoAttributes && !(old & FILE_ATTRIBUTE_DIRECTORY) && SetAttrOfSoleName(path_, FILE_ATTRIBUTE_ARCHIVE)) {
      ok = move();
      if (!ok) SetAttrOfSoleName(path_, old);
    }
  }
  if (!ok) DeleteExactFile(tmp_);
  ok_ = false;
  return ok;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  ReplacingFile file(path);
  if (!file.IsOpen()) return false;
  for (size_t done = 0; done < bytes.size(); done += kWriteBlock)
    file.Write(bytes.substr(done, kWriteBlock));
  return file.Commit();
}

bool ReadsBackAsWritten(std::string_view codePageText, Unmarked unmarked) {
  if (IsUtf16Mark(codePageText) || IsUtf8Mark(codePageText)) return false;
  std::wstring wide;
  return unmarked == Unmarked::CodePage || IsAscii(codePageText) || !FromUtf8(codePageText, wide);
}

namespace {
std::wstring WideOf(const UserLine& l) { return l.wide.empty() ? ToWide(l.ansi) : l.wide; }

// The lines in the code page where each of them may be (`inCodePage`) and the whole reads back as
// written, else as UTF-8 after its mark, each line's wide text; a code-page line that reads as
// UTF-8 too gives the reading or readings `readings` says (the UTF-8 one first, unless another
// line says it already).
template <typename InCodePage>
bool WriteLines(const std::string& path, const std::vector<UserLine>& lines, Unmarked unmarked, InCodePage inCodePage,
                KeptReadings readings) {
  bool codePage = true;
  for (const UserLine& l : lines) codePage = codePage && !l.lossy && inCodePage(l);
  std::string bytes;
  if (codePage) {
    for (const UserLine& l : lines) bytes += l.ansi + "\r\n";
    if (ReadsBackAsWritten(bytes, unmarked)) return WriteFileReplacing(path, bytes);
  }
  auto said = [&lines](const std::wstring& text) {
    return std::any_of(lines.begin(), lines.end(), [&text](const UserLine& l) { return SameName(WideOf(l), text); });
  };
  bytes = "\xEF\xBB\xBF";
  auto line = [&bytes](std::wstring_view text) {
    if (!AppendUtf8(text, bytes)) return false;
    bytes += "\r\n";
    return true;
  };
  for (const UserLine& l : lines) {
    if (readings != KeptReadings::CodePage && !l.utf8.empty()) {
      if (!said(l.utf8) && !line(l.utf8)) return false;
      if (readings == KeptReadings::Utf8) continue;
    }
    if (!line(WideOf(l))) return false;
  }
  return WriteFileReplacing(path, bytes);
}
}  // namespace

bool WriteUserTextReplacing(const std::string& path, const std::vector<UserLine>& lines, Unmarked unmarked) {
  return WriteLines(path, lines, unmarked, [](const UserLine&) { return true; }, KeptReadings::CodePage);
}

bool WriteKeepListReplacing(const std::string& path, const std::vector<UserLine>& lines, KeptReadings readings,
                            std::optional<bool> savedAsUtf8) {
  // A line written in the code page reads back with the readings it had: a code-page line's are its
  // bytes', and a line of letters (a name chosen, a line of a UTF-8 or UTF-16 file) must not gain
  // the UTF-8 reading of its spelling, which would name another name. A list of lines that read
  // two ways reads back in the form it was saved in, which says which reading each stands for.
  const bool twoWays = std::any_of(lines.begin(), lines.end(), [](const UserLine& l) { return !l.utf8.empty(); });
  const bool sameForm = !savedAsUtf8 || !twoWays || SavedAsUtf8(lines) == *savedAsUtf8;
  return WriteLines(
      path, lines, Unmarked::CodePage,
      [sameForm](const UserLine& l) { return sameForm && Utf8Reading(l.ansi) == l.utf8; }, readings);
}

bool WriteLinesReplacing(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return WriteFileReplacing(path, bytes);
}

bool AppendLines(const std::string& path, const std::vector<std::string>& lines) {
  if (!IsAbsolutePath(path) || HasWildcardInName(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(h) == FILE_TYPE_DISK;
  std::string bytes;
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  DWORD wrote = 0;
  if (ok) ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
  CloseHandle(h);
  return ok;
}

}  // namespace rt
