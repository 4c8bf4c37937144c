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

PluginRead ReadPluginFile(const std::string& path, PluginContent& content) {
  std::vector<std::string> lines;
  switch (rt::ReadUserTextLines(path, lines, nullptr, kPluginText)) {
    case rt::UserTextRead::Missing:
      return PluginRead::Missing;
    case rt::UserTextRead::Unreadable:
      return PluginRead::Unreadable;
    case rt::UserTextRead::Read:
      break;
  }
  content = PluginContent{};
  bool inFiles = false, inRegistry = false;
  int counter = 1;
  for (const std::string& line : lines) {
    if (counter <= 3) {
      content.header[counter - 1] = line;
      content.headerLines = counter;
    }
    std::string k = rt::LCase(rt::Trim(line));
    if (k == "files") {
      // After "registry" it opens no section, and it is what keeps the lines after it out of one.
      if (inRegistry && counter > 3) content.ignored.push_back(line);
      inFiles = content.hasFiles = true;
    } else if (k == "registry") {
      inRegistry = content.hasRegistry = true;
      inFiles = false;
    } else if (inFiles && !inRegistry) {
      content.files.push_back(line);
    } else if (inRegistry && !inFiles) {
      content.registry.push_back(line);
    } else if (counter > 3) {
      (inRegistry ? content.ignored : content.notes).push_back(line);
    }
    ++counter;
  }
  return PluginRead::Read;
}

std::string PluginFileText(const PluginContent& c) {
  std::string text;
  auto line = [&](const std::string& l) { text += l + "\r\n"; };
  for (const std::string& h : c.header) line(rt::Trim(h));
  for (const auto& l : c.notes) line(l);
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
    for (const auto& l : c.ignored) line(l);
  }
  return text;
}

bool WritePluginFile(const std::string& path, const PluginContent& content) {
  return rt::WriteFileReplacing(path, rt::TextToSave(PluginFileText(content), kPluginText));
}

namespace {

// The drive of the Windows folder ("D:\"), or "" when it does not begin with one.
std::string WindowsDrive() {
  std::string d = WindowsFolder().substr(0, 3);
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
