/*
 * Judges each line of a plug-in's "files" section before a pass may walk it. EntryText splits off
 * the text and flag, then FilePathVerdict or FolderVerdict decides: IsSafePath screens the path
 * part by part, and TakesSystemFolder refuses an entry that would take a system folder whole. The
 * Parse and IsValid functions reuse these verdicts and accept only File or Folder.
 */
#include "shared/pluginentries.h"

#include <vector>

#include "runtime/text.h"
#include "shared/systemfolders.h"

namespace plugins {

namespace {

std::vector<std::string> Parts(const std::string& path) {
  // The parts after the drive ("C:\") or the share ("\\server\share\").
  size_t start = 3;
  if (path.rfind("\\\\", 0) == 0) {
    size_t server = rt::FindCharOf(path, "\\", 2);
    size_t share = server == std::string::npos ? std::string::npos : rt::FindCharOf(path, "\\", server + 1);
    start = share == std::string::npos ? path.size() : share + 1;
  }
  std::vector<std::string> parts;
  if (start < path.size()) parts = rt::SplitAtChar(std::string_view(path).substr(start), '\\');
  return parts;
}

// A mask that narrows no name: nothing but wildcards and dots ("*.*", "*", "*.???").
bool TakesEveryName(const std::string& mask) {
  return mask.find('*') != std::string::npos && mask.find_first_not_of("*?.") == std::string::npos;
}

// A file entry's path as written, safe or not (SystemFolder only for a safe one).
FilesLine FilePathVerdict(const std::string& p) {
  if (p.empty() || rt::EndsWithCharOf(p, "\\") || !IsSafePath(p, true)) return FilesLine::BadPath;
  const std::string name = rt::FileNameOf(p);
  return rt::HasWildcard(name) && TakesSystemFolder(rt::ParentFolder(p), name, false) ? FilesLine::SystemFolder
                                                                                       : FilesLine::File;
}

FilesLine FolderVerdict(const FolderEntry& e) {
  if (e.flag != "0" && e.flag != "1") return FilesLine::BadPath;
  if (e.mask.empty() || rt::FindCharOf(e.mask, "\\/:") != std::string::npos || rt::HasControlCharacter(e.mask))
    return FilesLine::BadPath;
  if (!rt::EndsWithCharOf(e.folder, "\\")) return FilesLine::BadPath;
  // The closing "\" is dropped before the check except at a root of 3 characters: "C:\Temp\" is
  // checked as "C:\Temp", "C:\" as itself.
  std::string f = e.folder.size() > 3 ? e.folder.substr(0, e.folder.size() - 1) : e.folder;
  if (!IsSafePath(f, false)) return FilesLine::BadPath;
  return TakesSystemFolder(e.folder, e.mask, e.flag == "1") ? FilesLine::SystemFolder : FilesLine::Folder;
}

// "<prefix><text>,<0|1>": the text, trimmed; false when the line has not that form.
bool EntryText(const std::string& line, const char* prefix, std::string& text, char& flag) {
  const std::string p = prefix;
  if (line.rfind(p, 0) != 0) return false;
  std::string rest = line.substr(p.size());
  // The flag is the last character with the "," just before it, so "a,1" passes and ",1" does not;
  // commas earlier stay in the text.
  if (rest.size() < 3 || rest[rest.size() - 2] != ',' || (rest.back() != '0' && rest.back() != '1')) return false;
  text = rt::Trim(rest.substr(0, rest.size() - 2));
  flag = rest.back();
  return true;
}

// A folder entry's text split at its last "\": the folder with it, and the mask after it.
FolderEntry SplitFolderEntry(const std::string& body, char flag) {
  size_t slash = rt::FindLastCharOf(body, "\\");
  // With no "\", folder and mask are empty, and FolderVerdict refuses the entry as BadPath.
  if (slash == std::string::npos) return {"", "", std::string(1, flag)};
  return {body.substr(0, slash + 1), rt::Trim(body.substr(slash + 1)), std::string(1, flag)};
}

}  // namespace

bool TakesSystemFolder(const std::string& folder, const std::string& mask, bool withSubfolders) {
  return (withSubfolders || TakesEveryName(mask)) && IsSystemFolder(folder);
}

bool TakesSystemFolder(const rt::WalkRoot& root, const std::string& mask, bool withSubfolders) {
  return (withSubfolders || TakesEveryName(mask)) && IsSystemFolder(root);
}

bool IsValidFilePath(const std::string& p) { return FilePathVerdict(p) == FilesLine::File; }

bool IsSafePath(const std::string& path, bool wildcardName) {
  if (!rt::IsAbsolutePath(path) || rt::HasControlCharacter(path)) return false;
  if (rt::FindCharOf(path, "/\"<>|") != std::string::npos) return false;
  // Searching from index 2 lets the drive's own ":" pass, so "C:\a:b" is refused.
  if (path.find(':', 2) != std::string::npos) return false;  // no alternate streams
  std::vector<std::string> parts = Parts(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    bool last = i + 1 == parts.size();
    if (p.empty()) return false;
    // Win32 strips a closing "." or " " when it opens a path, so such a part would name another
    // file than the one written.
    if (p == "." || p == ".." || p.back() == '.' || p.back() == ' ') return false;
    if (rt::IsDeviceName(p)) return false;
    // FolderVerdict passes false, so any wildcard in a folder entry's folder makes it BadPath.
    if (rt::HasWildcard(p) && !(last && wildcardName)) return false;
  }
  return true;
}

bool ParseFileEntry(const std::string& line, std::string& path) {
  std::string p;
  char flag = 0;
  if (!EntryText(line, "file=", p, flag) || !IsValidFilePath(p)) return false;
  path = p;
  return true;
}

bool IsValidFolderEntry(const FolderEntry& e) { return FolderVerdict(e) == FilesLine::Folder; }

bool ParseFolderEntry(const std::string& line, FolderEntry& entry) {
  std::string body;
  char flag = 0;
  if (!EntryText(line, "folder=", body, flag)) return false;
  FolderEntry e = SplitFolderEntry(body, flag);
  if (!IsValidFolderEntry(e)) return false;
  entry = e;
  return true;
}

FilesLine ReadFilesLine(const std::string& line, std::string& file, FolderEntry& folder, std::string& refused) {
  std::string text;
  char flag = 0;
  FilesLine verdict = FilesLine::NoEntry;
  if (EntryText(line, "file=", text, flag)) {
    verdict = FilePathVerdict(text);
    if (verdict == FilesLine::File) file = text;
  } else if (EntryText(line, "folder=", text, flag)) {
    const FolderEntry e = SplitFolderEntry(text, flag);
    verdict = FolderVerdict(e);
    if (verdict == FilesLine::Folder) folder = e;
  }
  // An entry of no text names nothing the runs could say they refused.
  if (text.empty()) return FilesLine::NoEntry;
  if (verdict == FilesLine::BadPath || verdict == FilesLine::SystemFolder) refused = text;
  return verdict;
}

}  // namespace plugins
