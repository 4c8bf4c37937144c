// A plug-in file: a title, a provider and a description line, the section line "files" with
// file and folder entries, and the section line "registry" with registry entries. Written as ANSI
// text, every line ended by CR LF; read as a file users edit by hand (rt::ReadUserText: a line ends
// at CR LF, CR or LF; UTF-8 and UTF-16 with their byte-order mark are read as the text they are).
// A file without a mark whose bytes are all valid UTF-8, some beyond ASCII, is read as UTF-8: so
// today's editors save it, and an entry read in the code page would name the files its bytes spell
// there. The editor, the relocation, the engine and the plug-in information all read by this one
// rule, and what is written reads back by it (as UTF-8 after its mark where the ANSI text would not,
// or where a line has letters the code page lacks).
#pragma once

#include <string>
#include <vector>

#include "runtime/textfile.h"

inline constexpr rt::Unmarked kPluginText = rt::Unmarked::Utf8WhenValid;

// What a plug-in file holds, line by line as read. Besides what the editor shows (the header and
// the two sections' lines), the lines no section takes are kept, so that a file written from this
// gives back every line: the engine reads none of them, and none of them starts to erase.
struct PluginContent {
  int headerLines = 0;                // how many of the three header lines the file had
  std::string header[3];              // title, provider, description, as read
  std::vector<std::string> notes;     // lines after the header, before the first section line
  std::vector<std::string> files;     // the lines of the "files" section, as read
  std::vector<std::string> registry;  // the lines of the "registry" section, as read
  // A "files" line after "registry" opens no section: from it on, the lines no section takes (a
  // later "registry" line opens the registry section again; its lines are in `registry`).
  std::vector<std::string> ignored;
  bool hasFiles = false, hasRegistry = false;  // the section lines were there
  // The lines no entry is read from (the header, the notes, the ignored lines) may hold letters the
  // code page lacks: their text above then has a "?" for each, and these hold them as written, which
  // is what a rewrite writes back. "" for a line the code page spells, and past the end of a list.
  // An entry has no such form: a "?" in a path would be a wildcard, so its file is not read at all.
  std::wstring headerWide[3];
  std::vector<std::wstring> notesWide, ignoredWide;
  // True when a line has letters the code page lacks: shown in the code page, it would lose them.
  bool Unspelled() const;
};

enum class PluginRead { Read, Missing, Unreadable };

// True when the text reads as a section line: "files" or "registry", in any case, with blanks
// around it. No header line or entry may read so: the file would read back otherwise.
bool IsSectionLine(const std::string& text);

// The text as one line of a plug-in file holds it: without its line breaks (CR and LF).
std::string WithoutLineBreaks(const std::string& text);

// The name a chosen plug-in file is imported under: the last part of its path, found by the
// characters of the code page (the system's unless told), when that is a plain file name; ""
// when it is none. A plug-in is a few lines: a file larger than this is no plug-in.
std::string PluginImportName(const std::string& chosenPath, unsigned codePage = 0);
constexpr unsigned long long kMaxPluginFileSize = 1 << 20;

// Reads a plug-in file by the editor's rules: lines 1 to 3 are the header; "files" and "registry"
// (trimmed, any case) open their sections, and every other line of a section is one of its lines;
// the lines no section takes go to `notes` or `ignored`. Unreadable: the file cannot be read to its
// end, is no text, or has an entry (a line of a section) the code page cannot spell (a letter never
// becomes a "?", which would be a wildcard, and written back, it would name other files). Only the
// entries decide: a header the code page cannot spell is read (see PluginContent::headerWide).
PluginRead ReadPluginFile(const std::string& path, PluginContent& content);

// The file's bytes: the header lines trimmed, the notes, "files", the file entries, "registry", the
// registry entries, then the ignored lines (after a "files" line, which keeps them out of every
// section). Entries and kept lines are written as they stand: an entry with blanks around it is one
// the engine does not take, and trimmed it would be one that erases. Blank entries are left out.
std::string PluginFileText(const PluginContent& content);

// Writes a plug-in file beside the old one and moves it over it, so that it reads back as written
// (rt::WriteUserTextReplacing), the lines the code page cannot spell in their own letters; false
// when that fails.
bool WritePluginFile(const std::string& path, const PluginContent& content);

// Rewrites every plug-in file of the "plugins" folder so that the drive of the Windows folder
// stands in place of the first "c:\" of each line of the "files" section. Every other line is
// written back as it was read, letter for letter (the header lines trimmed); a file that cannot be
// read (ReadPluginFile), that lacks the "files" or the "registry" line (no plug-in in this layout),
// or whose header holds a line that reads as a section line (the rewrite would move entries to
// another section) stays untouched; nothing is rewritten unless the Windows folder begins with a
// drive letter, ":" and "\". A call made while a run is in progress (from a yield) does nothing.
// Returns the number of files rewritten.
int RelocatePlugins();
