#include "shared/pluginfile.h"

#include <algorithm>
#include <iterator>

#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/settings.h"
#include "shared/systemfolders.h"

bool IsSectionLine(const std::string& text) {
  std::string k = rt::LCase(rt::Trim(text));
  return k == "files" || k == "registry";
}

std::string WithoutLineBreaks(const std::string& text) {
  std::string line = text;
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  return line;
}

std::string PluginImportName(const std::string& chosenPath, unsigned codePage) {
  std::string name = rt::FileNameOf(rt::Trim(chosenPath), codePage);
  return rt::IsPlainFileName(name, codePage) ? name : "";
}

bool PluginContent::Unspelled() const {
  auto any = [](const auto& lines) {
    return std::any_of(std::begin(lines), std::end(lines), [](const std::wstring& w) { return !w.empty(); });
  };
  return any(headerWide) || any(notesWide) || any(ignoredWide);
}

PluginRead ReadPluginFile(const std::string& path, PluginContent& content) {
  std::vector<rt::UserLine> lines;
  switch (rt::ReadUserText(path, lines, nullptr, kPluginText)) {
    case rt::UserTextRead::Missing:
      return PluginRead::Missing;
    case rt::UserTextRead::Unreadable:
      return PluginRead::Unreadable;
    case rt::UserTextRead::Read:
      break;
  }
  PluginContent c;
  bool inFiles = false, inRegistry = false;
  int counter = 1;
  for (const rt::UserLine& read : lines) {
    const std::string& line = read.ansi;
    const std::wstring wide = read.lossy ? read.wide : std::wstring();
    if (counter <= 3) {
      c.header[counter - 1] = line;
      c.headerWide[counter - 1] = wide;
      c.headerLines = counter;
    }
    std::string k = rt::LCase(rt::Trim(line));
    if (k == "files") {
      // After "registry" it opens no section, and it is what keeps the lines after it out of one.
      if (inRegistry && counter > 3) {
        c.ignored.push_back(line);
        c.ignoredWide.emplace_back();
      }
      inFiles = c.hasFiles = true;
    } else if (k == "registry") {
      inRegistry = c.hasRegistry = true;
      inFiles = false;
    } else if (inFiles != inRegistry) {
      // An entry names what it erases exactly, or the plug-in is not read at all.
      if (read.lossy) return PluginRead::Unreadable;
      (inFiles ? c.files : c.registry).push_back(line);
    } else if (counter > 3) {
      (inRegistry ? c.ignored : c.notes).push_back(line);
      (inRegistry ? c.ignoredWide : c.notesWide).push_back(wide);
    }
    ++counter;
  }
  content = std::move(c);
  return PluginRead::Read;
}

namespace {

// The file's lines as PluginFileText gives them, each line the code page cannot spell with the
// letters it was read in.
std::vector<rt::UserLine> PluginFileLines(const PluginContent& c) {
  std::vector<rt::UserLine> lines;
  auto line = [&](const std::string& text, std::wstring_view wide = {}) {
    rt::UserLine& l = lines.emplace_back();
    l.ansi = text;
    l.wide = wide;
    l.lossy = !wide.empty();
  };
  auto kept = [&](const std::vector<std::string>& list, const std::vector<std::wstring>& wide) {
    for (size_t i = 0; i < list.size(); ++i) line(list[i], i < wide.size() ? wide[i] : std::wstring_view());
  };
  for (int i = 0; i < 3; ++i) line(rt::Trim(c.header[i]), rt::Trim(std::wstring_view(c.headerWide[i])));
  kept(c.notes, c.notesWide);
  auto entries = [&](const std::vector<std::string>& list) {
    for (const auto& e : list) {
      rt::YieldIfDue();
      if (!rt::Trim(e).empty()) line(e);
    }
  };
  line("files");
  entries(c.files);
  line("registry");
  entries(c.registry);
  if (!c.ignored.empty()) {
    if (rt::LCase(rt::Trim(c.ignored.front())) != "files") line("files");
    kept(c.ignored, c.ignoredWide);
  }
  return lines;
}

}  // namespace

std::string PluginFileText(const PluginContent& c) {
  std::string text;
  for (const rt::UserLine& l : PluginFileLines(c)) text += l.ansi + "\r\n";
  return text;
}

bool WritePluginFile(const std::string& path, const PluginContent& content) {
  return rt::WriteUserTextReplacing(path, PluginFileLines(content), kPluginText);
}

namespace {

// The drive of the Windows folder ("D:\"), or "" when it does not begin with one (whatever letters
// the rest of its name holds).
std::string WindowsDrive() {
  std::string d = rt::ToAnsi(WindowsFolderWide().substr(0, 3));
  bool letter = d.size() == 3 && ((d[0] >= 'A' && d[0] <= 'Z') || (d[0] >= 'a' && d[0] <= 'z'));
  return letter && d[1] == ':' && d[2] == '\\' ? d : std::string();
}

// The first "c:\" (either case) whose "c" starts a character: the second byte of a double-byte
// character may be the byte of "c".
std::string Relocated(const std::string& line, const std::string& drive) {
  for (size_t at = rt::FindCharOf(line, "cC"); at != std::string::npos; at = rt::FindCharOf(line, "cC", at + 1))
    if (line.compare(at + 1, 2, ":\\") == 0) return line.substr(0, at) + drive + line.substr(at + 3);
  return line;
}

bool g_relocating = false;

}  // namespace

int RelocatePlugins() {
  if (g_relocating) return 0;
  std::string drive = WindowsDrive();
  if (drive.empty()) return 0;
  g_relocating = true;
  std::string folder = rt::JoinPath(rt::ProgramFolder(), "plugins");
  std::vector<rt::FileEntry> listing;
  rt::ListFolder(folder, "*.vk", rt::ListWhat::Files, listing);  // taken once
  int rewritten = 0;
  for (const auto& entry : listing) {
    rt::YieldIfDue();
    std::string path = rt::JoinPath(folder, entry.name);
    PluginContent c;
    // Left as it is: a file that cannot be read, one whose sections were not found (a rewrite would
    // add them to a file in another layout), and one with a header line that reads as a section
    // line (a title "Registry" puts the lines after it into the registry section, and the rewrite
    // would put them there a second time).
    if (ReadPluginFile(path, c) != PluginRead::Read || !c.hasFiles || !c.hasRegistry) continue;
    if (std::any_of(std::begin(c.header), std::begin(c.header) + c.headerLines, IsSectionLine)) continue;
    for (auto& l : c.files) l = Relocated(l, drive);
    if (WritePluginFile(path, c)) ++rewritten;
  }
  g_relocating = false;
  return rewritten;
}
