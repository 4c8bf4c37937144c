// The file and folder entries of a plug-in, as the runs take them. A plug-in names files and
// folders chosen by whoever wrote it, so every entry is checked before it can reach a pass: the
// runs walk only an absolute local or network path, and never one of the system's own folders as
// a whole. Trelmak's path dialog asks the same questions before it adds a line, so that it never
// writes an entry the runs refuse.
#pragma once

#include <string>

#include "runtime/files.h"

namespace plugins {

struct FolderEntry {
  std::string folder;  // absolute, ends in "\"
  std::string mask;    // a file-name pattern, no "\", "/" or ":"
  std::string flag;    // "0" this folder, "1" with its sub-folders
};

// A path that a pass may touch: absolute, no control characters, no device names, no "\\.\" or
// "\\?\" prefix, no "." or ".." parts; wildcards only in its last part when allowed.
bool IsSafePath(const std::string& path, bool wildcardName);

// A file entry's path: a safe path that names a file (no closing "\"), whose pattern, where its
// name has one, does not take the files of a system folder whole.
bool IsValidFilePath(const std::string& path);

// "file=<path>,<flag>": the path (trimmed); false for anything else.
bool ParseFileEntry(const std::string& line, std::string& path);
// "folder=<folder>\<mask>,<flag>".
bool ParseFolderEntry(const std::string& line, FolderEntry& entry);
// No entry takes one of the system's own folders (a drive's root, the Windows folder, a Program
// Files folder, the user's profile folder; see shared/systemfolders.h) as a whole: a folder entry
// there is dropped when it takes its sub-folders too, or when its mask narrows no name ("*.*"),
// and so is a file entry whose name is such a mask. Entries below those folders stay.
bool IsValidFolderEntry(const FolderEntry& e);
// True when a walk from this root with this mask would take a system folder as a whole (everything
// below it, or every file in it), by what the root resolved to when it was made.
bool TakesSystemFolder(const rt::WalkRoot& root, const std::string& mask, bool withSubfolders);
// The same for a folder as written, asked of what it resolves to now.
bool TakesSystemFolder(const std::string& folder, const std::string& mask, bool withSubfolders);

// What the runs make of one line of a plug-in's "files" section.
enum class FilesLine {
  File,          // a file entry they take (ParseFileEntry)
  Folder,        // a folder entry they take (ParseFolderEntry)
  BadPath,       // an entry whose path they do not take as written: not a full path, a "." or
                 // ".." part, a doubled "\", a device, a pattern where a folder's name stands, ...
  SystemFolder,  // an entry that would take one of the system's folders whole
  NoEntry,       // no entry at all: the runs read nothing from it, and say nothing of it
};
// An entry is "file=" or "folder=", a text, "," and the flag "0" or "1"; one the runs refuse is
// walked by no pass, and both passes say so (the entry's text, between the "=" and the ",", is in
// `refused`).
FilesLine ReadFilesLine(const std::string& line, std::string& file, FolderEntry& folder, std::string& refused);

}  // namespace plugins
