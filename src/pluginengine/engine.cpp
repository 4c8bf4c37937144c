#include "pluginengine/engine.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "forms/listview.h"
#include "forms/lists.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/pluginfile.h"
#include "shared/registry.h"
#include "shared/storage.h"

namespace plugins {

std::string PluginFolder() { return rt::JoinPath(rt::ProgramFolder(), "plugins"); }
std::string SelectionFile() { return rt::JoinPath(rt::ProgramFolder(), "slectplg.cln"); }
std::string FileListFile() { return rt::JoinPath(rt::ProgramFolder(), "plgfile.cln"); }
std::string FolderListFile() { return rt::JoinPath(rt::ProgramFolder(), "plgfoldr.cln"); }
std::string RegistryListFile() { return rt::JoinPath(rt::ProgramFolder(), "plgreg.cln"); }

std::string FileEntryKey(const std::string& path) { return "file\n" + path; }
std::string FolderEntryKey(const FolderEntry& e) { return "folder\n" + e.folder + "\n" + e.mask + "\n" + e.flag; }
std::string RegistryEntryKey(const std::string& line) { return "registry\n" + line; }
std::string RefusedEntryKey(const std::string& text) { return "refused\n" + text; }

bool ParseRegistryEntry(const std::string& line, RegistryEntry& entry) {
  std::string t = rt::Trim(line);
  if (t.size() < 4 || rt::HasControlCharacter(t)) return false;
  struct Root {
    const char* prefix;
    const char* name;
  };
  static const Root roots[] = {{"HKEY_CURRENT_USER", "HKCU"},   {"HKEY_LOCAL_MACHINE", "HKLM"},
                               {"HKEY_USERS", "HKU"},           {"HKEY_CLASSES_ROOT", "HKCR"},
                               {"HKEY_CURRENT_CONFIG", "HKCC"}, {"HKEY_DYN_DATA", "HKDD"}};
  RegistryEntry e;
  size_t length = 0;
  for (const Root& r : roots) {
    size_t l = strlen(r.prefix);
    if (t.size() > l && rt::UCase(t.substr(0, l)) == r.prefix && (t[l] == '\\' || t[l] == ',')) {
      e.root = r.name;
      length = l;
      break;
    }
  }
  if (e.root.empty()) return false;  // no root we know: no row and no action
  e.action = t.back();
  if (t[t.size() - 2] != ',' || e.action < '1' || e.action > '4') return false;
  size_t keyStart = length + 1;
  size_t keyEnd = t.size() - 2;  // the "," before the action
  // A hive's root as the key to erase or to empty ("HKEY_CURRENT_USER\,1"): taken, to be refused
  // by the passes.
  if (keyEnd <= keyStart && e.action != '4') {
    e.wholeRoot = true;
    entry = e;
    return true;
  }
  if (t[length] != '\\') return false;
  if (e.action == '4') {
    size_t second = keyEnd > keyStart ? t.rfind(',', keyEnd - 1) : std::string::npos;
    if (second == std::string::npos || second < keyStart) return false;
    e.valueName = t.substr(second + 1, keyEnd - second - 1);
    if (e.valueName.empty()) return false;  // the key's unnamed value is never asked for this way
    keyEnd = second;
  }
  if (keyEnd <= keyStart) return false;  // the root itself
  e.keyPath = t.substr(keyStart, keyEnd - keyStart);
  // Empty parts (a "\" at either end, or two in a row) name no key of their own.
  for (const std::string& part : rt::SplitAtChar(e.keyPath, '\\'))
    if (part.empty()) return false;
  size_t last = rt::FindLastCharOf(e.keyPath, "\\");
  e.parentPath = last == std::string::npos ? "" : e.keyPath.substr(0, last);
  e.keyName = last == std::string::npos ? e.keyPath : e.keyPath.substr(last + 1);
  entry = e;
  return true;
}

bool RefusesRegistryEntry(const RegistryEntry& r) {
  if (r.wholeRoot) return true;
  if (r.action == '4') return false;
  ResolvedRoot rr = fResolveRoot(r.root);
  if (rr.kind != RootKind::Registry) return false;  // no key of it is erased at all
  // A key that goes is opened as itself; the listing of its sub-keys or values follows links.
  return reg::IsSystemKeyAt(rr.key, r.keyPath, r.action != '1');
}

bool ReadPluginItems(const std::string& path, PluginItems& all) {
  // Read whatever saved it, by the editor's rules; a file that cannot be read to its end, or as the
  // text it is (an entry the code page cannot spell exactly), is skipped whole, as the relocation
  // skips it: its entries are not known. So is one without a section line: no plug-in, or one whose
  // lines were not read as they were written. Only the entries decide: a title, a provider or a
  // description the code page cannot spell changes nothing of what the plug-in erases.
  PluginContent content;
  if (ReadPluginFile(path, content) != PluginRead::Read || !(content.hasFiles || content.hasRegistry)) return false;
  for (const std::string& line : content.files) {
    std::string file, refused;
    FolderEntry folder;
    switch (ReadFilesLine(line, file, folder, refused)) {
      case FilesLine::File: all.files.push_back(file); break;
      case FilesLine::Folder: all.folders.push_back(folder); break;
      case FilesLine::BadPath:
      case FilesLine::SystemFolder: all.refused.push_back(refused); break;
      case FilesLine::NoEntry: break;
    }
  }
  for (const std::string& line : content.registry) {
    RegistryEntry r;
    if (!ParseRegistryEntry(line, r)) continue;
    all.registry.push_back(rt::Trim(line));
    if (RefusesRegistryEntry(r)) ++all.registryRefused;
  }
  return true;
}

namespace {

struct PluginFile {
  std::string name;   // the row's text: the file name, trimmed, without ".vk", as the code page spells it
  std::string file;   // the file's own name
  std::wstring wide;  // the name a selection line gives it: the row's text trimmed, as wide text
  // The code page spells its file name: the program reads it, and it has a row. One whose name the
  // code page cannot spell has neither ("?" would stand for the letters it lacks, a wildcard), but
  // a selection line may name it.
  bool spelled = true;
};

// The plug-in files of the plugins folder in name order, one for each name a selection line could
// give: of files whose names differ only in blanks at the ends and letter case, the first listed.
// False when the folder is there but cannot be listed.
bool ListPlugins(std::vector<PluginFile>& plugins) {
  std::vector<rt::FileEntry> files;
  bool listed = rt::ListFolder(PluginFolder(), "*.vk", rt::ListWhat::Files, files) || !rt::FolderExists(PluginFolder());
  std::set<std::string> names;  // the names so far, as a selection line names them
  for (const auto& f : files) {
    rt::YieldIfDue();
    if (!f.wide.empty()) {
      const std::wstring file = rt::Trim(std::wstring_view(f.wide));
      const std::wstring name = file.size() > 3 ? rt::Trim(std::wstring_view(file).substr(0, file.size() - 3)) : L"";
      if (!name.empty()) plugins.push_back({rt::ToAnsi(name), "", name, false});
      continue;
    }
    std::string name = rt::Trim(f.name);
    std::string text = name.size() > 3 ? name.substr(0, name.size() - 3) : "";
    if (rt::Trim(text).empty()) continue;  // a file named ".vk" is no plug-in
    // "alpha.vk" and "alpha .vk" would be one name in the selection: the first file listed keeps it.
    if (!names.insert(rt::UCase(rt::Trim(text))).second) continue;
    plugins.push_back({text, f.name, rt::ToWide(rt::Trim(text))});
  }
  return listed;
}

std::vector<std::wstring> NamesOf(const std::vector<PluginFile>& plugins) {
  std::vector<std::wstring> names;
  names.reserve(plugins.size());
  for (const PluginFile& p : plugins) names.push_back(p.wide);
  return names;
}

// The spellings of a selection line, in the order they are tried.
enum Spelling { kCodePage, kWide, kUtf8 };

// The plug-in the line names (see NamedPlugin), and by which of its spellings.
int NamedBy(const rt::UserLine& line, const std::vector<std::wstring>& names, Spelling& by) {
  // The code page's text first: a line of the program's own file names what it always named.
  std::wstring spellings[3];
  if (!line.lossy) spellings[kCodePage] = rt::ToWide(line.ansi);
  spellings[kWide] = line.wide;
  spellings[kUtf8] = line.utf8;
  for (Spelling s : {kCodePage, kWide, kUtf8}) {
    const std::wstring name = rt::Trim(rt::TrimEndBlanksAndTabs(spellings[s]));
    if (name.empty()) continue;
    for (size_t i = 0; i < names.size(); ++i)
      if (rt::SameName(name, names[i])) {
        by = s;
        return static_cast<int>(i);
      }
  }
  return -1;
}

// The lines of the selection that every rewrite keeps as they stand: those that name a plug-in the
// program cannot name in its code page, which has no row to tick (each with the text that names it
// as its wide text, in which it is written where the file is rewritten as UTF-8). When the folder
// cannot be listed, which plug-ins the lines name is not known: every line that names no row stays.
std::vector<rt::UserLine> KeptSelectionLines(const forms::ListView& view) {
  std::vector<rt::UserLine> lines, kept;
  if (ReadSelection(lines) != rt::UserTextRead::Read) return kept;
  std::vector<PluginFile> plugins;
  const bool listed = ListPlugins(plugins);
  if (!listed) {
    plugins.clear();
    for (int row = 1; row <= view.Count(); ++row)
      plugins.push_back({view.Text(row), view.Item(row).tag, rt::ToWide(rt::Trim(view.Text(row)))});
  }
  const std::vector<std::wstring> names = NamesOf(plugins);
  for (rt::UserLine& line : lines) {
    Spelling by = kCodePage;
    const int named = NamedBy(line, names, by);
    if (listed ? named < 0 || plugins[static_cast<size_t>(named)].spelled : named >= 0) continue;
    if (by == kUtf8) line.wide = line.utf8;
    kept.push_back(std::move(line));
  }
  return kept;
}

// A scratch list as its work-list file holds it: every entry trimmed, the blank ones left out.
std::vector<std::string> WorkListLines(const forms::ListBox& list) {
  std::vector<std::string> lines;
  for (const auto& item : list.Items()) {
    rt::YieldIfDue();
    if (!rt::Trim(item).empty()) lines.push_back(rt::Trim(item));
  }
  return lines;
}

// Fills the lists the passes walk from the lines of the three work lists (null: a file that could
// not be read, where loading stops), each entry checked again.
void LoadLines(const std::vector<std::string>* fileLines, const std::vector<std::string>* folderLines,
               const std::vector<std::string>* registryLines, forms::ListBox& files, forms::ListBox& folders,
               forms::ListBox& masks, forms::ListBox& flags, forms::ListBox& registry) {
  for (forms::ListBox* l : {&files, &folders, &masks, &flags, &registry}) l->Clear();
  if (!fileLines) return;
  for (const auto& l : *fileLines)
    if (IsValidFilePath(rt::Trim(l))) files.AddItem(rt::Trim(l));
  if (!folderLines) return;
  const std::vector<std::string>& lines = *folderLines;
  for (size_t i = 0; i + 2 < lines.size(); i += 3) {
    FolderEntry e{rt::Trim(lines[i]), rt::Trim(lines[i + 1]), rt::Trim(lines[i + 2])};
    if (!IsValidFolderEntry(e)) continue;
    folders.AddItem(e.folder);
    masks.AddItem(e.mask);
    flags.AddItem(e.flag);
  }
  if (!registryLines) return;
  for (const auto& l : *registryLines) {
    RegistryEntry r;
    if (ParseRegistryEntry(l, r)) registry.AddItem(l);
  }
}

}  // namespace

int NamedPlugin(const rt::UserLine& line, const std::vector<std::wstring>& names) {
  Spelling by = kCodePage;
  return NamedBy(line, names, by);
}

PluginListFill FillPluginList(forms::ListView& view, const std::string& iconKey, const std::function<void()>& onTick) {
  std::vector<PluginFile> plugins;
  const bool listed = ListPlugins(plugins);
  std::vector<int> rows(plugins.size(), 0);  // the row of each plug-in that has one
  for (size_t i = 0; i < plugins.size(); ++i) {
    if (!plugins[i].spelled) continue;
    rows[i] = view.Add(plugins[i].name, "", iconKey);
    view.SetTag(rows[i], plugins[i].file);
  }
  // The ticks are not known when not every plug-in is: a selection line may name one not listed.
  if (!listed) return PluginListFill::Unlisted;
  if (!rt::FileExists(SelectionFile())) return PluginListFill::NoSelection;
  // The whole selection first, whatever saved it: ticks taken from part of it would rewrite it
  // without the rest.
  std::vector<rt::UserLine> wanted;
  if (ReadSelection(wanted) != rt::UserTextRead::Read) return PluginListFill::Unreadable;
  const std::vector<std::wstring> names = NamesOf(plugins);
  for (const rt::UserLine& line : wanted) {
    rt::YieldIfDue();
    int named = NamedPlugin(line, names);
    if (named < 0 || !rows[static_cast<size_t>(named)]) continue;
    view.SetChecked(rows[static_cast<size_t>(named)], true);
    if (onTick) onTick();
  }
  return PluginListFill::Ticked;
}

bool PluginChoiceKnown() {
  std::vector<PluginFile> plugins;
  std::vector<rt::UserLine> lines;
  return ListPlugins(plugins) && ReadSelection(lines) != rt::UserTextRead::Unreadable;
}

rt::UserTextRead SelectionRows(std::vector<std::string>& rows) {
  rows.clear();
  std::vector<rt::UserLine> lines;
  rt::UserTextRead read = ReadSelection(lines);
  if (read != rt::UserTextRead::Read) return read;
  std::vector<PluginFile> plugins;
  ListPlugins(plugins);
  const std::vector<std::wstring> names = NamesOf(plugins);
  for (const rt::UserLine& line : lines) {
    int named = NamedPlugin(line, names);
    if (named >= 0) {
      rows.push_back(plugins[static_cast<size_t>(named)].name);
      continue;
    }
    // The line as it stands, in the text it spells as UTF-8 where the code page has its letters.
    bool lossy = true;
    std::string utf8 = line.utf8.empty() ? std::string() : rt::ToAnsi(line.utf8, &lossy);
    rows.push_back(lossy ? line.ansi : utf8);
  }
  return read;
}

namespace {

struct TickedRow {
  std::string text;  // the row's text
  std::string file;  // the plug-in file it was listed from
};

// The ticked rows, taken at once: the reading yields, and a tick may change meanwhile.
std::vector<TickedRow> TickedRows(const forms::ListView& view) {
  std::vector<TickedRow> ticked;
  for (int row = 1; row <= view.Count(); ++row)
    if (view.Checked(row)) ticked.push_back({view.Text(row), view.Item(row).tag});
  return ticked;
}

PluginsRead ReadPlugins(const std::vector<TickedRow>& ticked, forms::ListBox& files, forms::ListBox& folders,
                        forms::ListBox& registry) {
  PluginsRead read;
  files.Clear();
  folders.Clear();
  registry.Clear();
  for (const TickedRow& row : ticked) {
    rt::YieldIfDue();
    PluginItems items;
    if (row.file.empty() || !ReadPluginItems(rt::JoinPath(PluginFolder(), row.file), items)) continue;
    if (items.refused.empty() && !items.registryRefused) read.ready.push_back(row.text);
    read.refused.insert(read.refused.end(), items.refused.begin(), items.refused.end());
    // Which plug-ins hold each entry, by the text the pass walks it by (its work-list line, trimmed).
    auto holds = [&read, &row](const std::string& key) {
      std::vector<std::string>& holders = read.holders[key];
      if (holders.empty() || holders.back() != row.text) holders.push_back(row.text);
    };
    for (const auto& f : items.refused) holds(RefusedEntryKey(f));
    for (const auto& f : items.files) {
      files.AddItem(f);
      holds(FileEntryKey(rt::Trim(f)));
    }
    for (const auto& f : items.folders) {
      folders.AddItem(f.folder);
      folders.AddItem(f.mask);
      folders.AddItem(f.flag);
      holds(FolderEntryKey({rt::Trim(f.folder), rt::Trim(f.mask), rt::Trim(f.flag)}));
    }
    for (const auto& r : items.registry) {
      registry.AddItem(r);
      holds(RegistryEntryKey(rt::Trim(r)));
    }
  }
  return read;
}

}  // namespace

PluginsRead ReadTickedPlugins(const forms::ListView& view, forms::ListBox& files, forms::ListBox& folders,
                              forms::ListBox& registry) {
  return ReadPlugins(TickedRows(view), files, folders, registry);
}

BuildResult BuildWorkLists(forms::ListView& view, forms::ListBox& files, forms::ListBox& folders,
                           forms::ListBox& registry) {
  BuildResult result;
  const std::vector<TickedRow> ticked = TickedRows(view);
  std::vector<rt::UserLine> selection;  // the ticked rows, then the lines every rewrite keeps
  for (const TickedRow& row : ticked) {
    selection.emplace_back();
    selection.back().ansi = row.text;
  }
  for (rt::UserLine& kept : KeptSelectionLines(view)) selection.push_back(std::move(kept));
  // Written so that it reads back as these lines, whatever the names begin with.
  result.written = rt::WriteUserTextReplacing(SelectionFile(), selection);
  result.read = ReadPlugins(ticked, files, folders, registry);
  for (const auto& [path, list] : {std::pair{FileListFile(), &files}, std::pair{FolderListFile(), &folders},
                                   std::pair{RegistryListFile(), &registry}})
    if (!rt::WriteLinesReplacing(path, WorkListLines(*list))) result.written = false;
  return result;
}

rt::UserTextRead ReadSelection(std::vector<rt::UserLine>& lines) {
  std::vector<rt::UserLine> all;
  rt::UserTextRead read = rt::ReadUserText(SelectionFile(), all);
  lines.clear();
  for (rt::UserLine& line : all)
    if (!rt::Trim(rt::TrimEndBlanksAndTabs(std::wstring_view(line.wide))).empty()) lines.push_back(std::move(line));
  return read;
}

std::string SelectionName(std::string_view line) { return rt::Trim(rt::TrimEndBlanksAndTabs(line)); }

bool LoadWorkLists(forms::ListBox& files, forms::ListBox& folders, forms::ListBox& masks, forms::ListBox& flags,
                   forms::ListBox& registry) {
  const std::string paths[] = {FileListFile(), FolderListFile(), RegistryListFile()};
  std::vector<std::string> lines[3];
  const std::vector<std::string>* read[3] = {};  // up to the first file that cannot be read
  for (int i = 0; i < 3 && rt::ReadLines(paths[i], lines[i]); ++i) read[i] = &lines[i];
  LoadLines(read[0], read[1], read[2], files, folders, masks, flags, registry);
  return read[2] != nullptr;
}

void LoadScratchLists(const forms::ListBox& scratchFiles, const forms::ListBox& scratchFolders,
                      const forms::ListBox& scratchRegistry, forms::ListBox& files, forms::ListBox& folders,
                      forms::ListBox& masks, forms::ListBox& flags, forms::ListBox& registry) {
  const std::vector<std::string> fileLines = WorkListLines(scratchFiles), folderLines = WorkListLines(scratchFolders),
                                 registryLines = WorkListLines(scratchRegistry);
  LoadLines(&fileLines, &folderLines, &registryLines, files, folders, masks, flags, registry);
}

// --- one rewrite at a time ------------------------------------------------------------------

namespace {

struct WaitingBuild {
  const void* owner;
  int kind;
  std::function<void()> build;
};

// The lock over the rewrites and what waits for it. A build that ends by an exception still
// gives the lock back, so no later rewrite waits for ever behind it.
struct BuildLock {
  bool building = false;
  std::deque<WaitingBuild> waiting;
  std::vector<std::function<void()>> afterBuilds;
};
BuildLock g_lock;

class HoldBuildLock {
 public:
  HoldBuildLock() { g_lock.building = true; }
  ~HoldBuildLock() { g_lock.building = false; }
  HoldBuildLock(const HoldBuildLock&) = delete;
  HoldBuildLock& operator=(const HoldBuildLock&) = delete;
};

}  // namespace

bool BuildInProgress() { return g_lock.building; }

void RunBuild(const void* owner, int kind, std::function<void()> build) {
  if (g_lock.building) {
    for (WaitingBuild& w : g_lock.waiting)
      if (w.owner == owner && w.kind == kind) {
        w.build = std::move(build);
        return;
      }
    g_lock.waiting.push_back({owner, kind, std::move(build)});
    return;
  }
  {
    HoldBuildLock hold;
    build();
    while (!g_lock.waiting.empty()) {
      WaitingBuild next = std::move(g_lock.waiting.front());
      g_lock.waiting.pop_front();
      next.build();
    }
  }
  std::vector<std::function<void()>> after;
  after.swap(g_lock.afterBuilds);
  for (auto& then : after) then();
}

void DropBuilds(const void* owner) {
  std::erase_if(g_lock.waiting, [owner](const WaitingBuild& w) { return w.owner == owner; });
}

void AfterBuilds(std::function<void()> then) {
  if (!g_lock.building) {
    then();
    return;
  }
  g_lock.afterBuilds.push_back(std::move(then));
}

}  // namespace plugins
