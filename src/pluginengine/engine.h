// The plug-in engine's reading of plug-in files and of its work lists. A plug-in names files,
// folders and registry keys chosen by whoever wrote it, so every entry is checked before it can
// reach a pass (shared/pluginentries.h): a line that is no entry is dropped (no row, no count, no
// action); an entry that names anything but an absolute local or network path, or one of the
// system's own folders or keys as a whole, is walked by no pass, and both passes say so in a row
// that ends in "<FAILED>", and its plug-in's status row fails.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/textfile.h"
#include "shared/pluginentries.h"
#include "shared/runcontext.h"

namespace forms {
class ListView;
class ListBox;
}  // namespace forms

namespace plugins {

// One line of a registry section: "<root>\<key>,<1|2|3>" or "<root>\<key>,<value name>,4".
struct RegistryEntry {
  std::string root;     // "HKCU", "HKLM", "HKU", "HKCR", "HKCC" or "HKDD"
  std::string keyPath;  // below the root, never empty but for a whole root
  char action = 0;      // '1' key, '2' its sub-keys, '3' its values, '4' one value
  std::string valueName;
  std::string parentPath, keyName;  // action 1: where the key lies and its name
  // The entry names a hive's root itself as the key to erase or to empty (action '1', '2' or
  // '3'): it never is, and the passes say so.
  bool wholeRoot = false;
};
bool ParseRegistryEntry(const std::string& line, RegistryEntry& entry);
// A registry entry no pass carries out: a hive's root, or one of the system's own keys
// (shared/systemkeys.h) erased, or emptied of every sub-key or every value, which is erasing it
// whole. The key is known by the name the entry gives and by the name the system gives it once
// opened as the erase would open it (as itself for a key that goes, through links for a key whose
// sub-keys or values go). One value of such a key (action '4') may go.
bool RefusesRegistryEntry(const RegistryEntry& entry);

// The entries of one plug-in file, as the engine takes them.
struct PluginItems {
  std::vector<std::string> files;
  std::vector<FolderEntry> folders;
  std::vector<std::string> registry;  // the lines of the registry section, trimmed, not blank
  // The texts of the "files" section's entries that no pass walks (ReadFilesLine), and how many
  // lines of the registry section no pass carries out (RefusesRegistryEntry; they are among
  // `registry`, and the passes refuse them themselves).
  std::vector<std::string> refused;
  int registryRefused = 0;
};
// Adds the entries of a plug-in file, read whatever saved it. False, and nothing added, when it
// cannot be read to its end or as the text it is, or holds no section ("files", "registry"): no
// plug-in the engine can take.
bool ReadPluginItems(const std::string& path, PluginItems& items);

// What a fill of the plug-in list found of the user's selection.
enum class PluginListFill {
  NoSelection,  // there is no selection file: nothing is ticked
  Ticked,       // the rows the selection file names are ticked
  Unreadable,   // the selection file could not be read: the ticks are not known, so the
                // selection and work-list files must stay as they are
  Unlisted,     // the plugins folder is there but could not be listed: the plug-ins, and so the
                // ticks, are not known either
};

// The plug-in files of the "plugins" folder, one row each (the name without ".vk"), with the
// file's own name kept in the row's tag; then the rows named by the selection file, read whatever
// saved it, are ticked (NamedPlugin). A file whose row name is, compared trimmed and ignoring case,
// the name of a row listed before it is left out, so that no line of the selection names two
// plug-ins; so is a file whose name the code page cannot spell, which the program can neither
// read nor name (a selection line that names it is kept by every rewrite, see BuildWorkLists).
// onTick runs for every tick. A missing plugins folder counts as an empty one.
PluginListFill FillPluginList(forms::ListView& view, const std::string& iconKey, const std::function<void()>& onTick);

// True when a fill would know the ticks: the plugins folder can be listed (or is not there), and
// the selection file, where there is one, can be read.
bool PluginChoiceKnown();

// An entry as the passes walk it, named alike by the reading of the plug-ins and by the pass: a
// file entry's path, a folder entry, a registry line (each as its work list holds it, trimmed),
// or an entry of a "files" section the passes refuse (its text in PassLists::refused).
std::string FileEntryKey(const std::string& path);
std::string FolderEntryKey(const FolderEntry& entry);
std::string RegistryEntryKey(const std::string& line);
std::string RefusedEntryKey(const std::string& text);

// What reading the ticked rows' plug-in files found.
struct PluginsRead {
  // The ticked rows (their texts) whose plug-in files were read and whose every entry the passes
  // take: after a pass their status rows say "Done", unless a row of an entry they hold failed. A
  // plug-in with an entry the passes refuse has its other entries walked, but its row fails.
  std::vector<std::string> ready;
  // The "files" sections' entries the passes refuse, as their rows name them (the text between
  // "=" and ","): they reach the passes through PassLists::refused, never through the work lists.
  std::vector<std::string> refused;
  // Each entry (by its key, above) with the ticked rows whose plug-ins hold it: a row of it that
  // fails in a pass fails the status row of each of them.
  std::map<std::string, std::vector<std::string>> holders;
};

// What a rewrite of the selection and work-list files did.
struct BuildResult {
  bool written = true;  // all four files were written; otherwise they are not to be trusted
  PluginsRead read;
};
// Rewrites the selection file from the ticked rows, and the three work-list files from their
// plug-in files, using the three scratch lists. The lines of the selection that name a plug-in the
// program cannot name in its code page (it has no row) stay, as they stand, after the rows; and the
// file is written so that it reads back as these lines (rt::WriteUserTextReplacing), whatever the
// names begin with. Each file is written beside the old one and moved over it: one that could not
// be written is as it was.
BuildResult BuildWorkLists(forms::ListView& view, forms::ListBox& files, forms::ListBox& folders,
                           forms::ListBox& registry);
// The entries of the ticked rows' plug-in files, read now into the three scratch lists (emptied
// first), as the builder reads them.
PluginsRead ReadTickedPlugins(const forms::ListView& view, forms::ListBox& files, forms::ListBox& folders,
                              forms::ListBox& registry);

// The lines of the selection file that name something, read whatever saved it (a line the code
// page cannot spell is read in its own letters, and names no plug-in); none unless it was Read.
rt::UserTextRead ReadSelection(std::vector<rt::UserLine>& lines);
// The name a selection line gives: without blanks at either end, and without the tabs an editor
// left at its end (no file name holds one). Compared with a row's text ignoring case.
std::string SelectionName(std::string_view line);
// The plug-in a selection line names, of these names (of the rows of a plug-in list, trimmed, as
// wide text): the line names one by its text in the code page, by its wide text, or (a line saved
// as UTF-8 without its mark) by the text it spells as UTF-8, each as SelectionName gives it and
// tried in that order; the first that names one decides. -1 when it names none.
int NamedPlugin(const rt::UserLine& line, const std::vector<std::wstring>& names);
// The status rows of the selection, one for each of its lines: the name of the plug-in the line
// names in the plugins folder (as the code page spells it), or, for one that names none, the line
// as it stands (as the program spells it).
// None unless the selection was Read.
rt::UserTextRead SelectionRows(std::vector<std::string>& rows);

// Loads the three work-list files into the lists the passes walk (emptied first). The files are
// plain text anyone may edit, so every entry is checked again; a cut-short last group of folder
// lines is dropped, so the three folder lists keep one length. It stops at the first file that is
// missing or cannot be read to its end (a line longer than rt::kMaxLineLength: an entry of a
// plug-in read as wide text may be longer than that in a double-byte code page). True when all
// three were read; otherwise the lists hold only part of the entries, or none.
bool LoadWorkLists(forms::ListBox& files, forms::ListBox& folders, forms::ListBox& masks, forms::ListBox& flags,
                   forms::ListBox& registry);
// The same from the three scratch lists, as the files the builder writes from them would hold
// them, with no file written or read.
void LoadScratchLists(const forms::ListBox& scratchFiles, const forms::ListBox& scratchFolders,
                      const forms::ListBox& scratchRegistry, forms::ListBox& files, forms::ListBox& folders,
                      forms::ListBox& masks, forms::ListBox& flags, forms::ListBox& registry);

// The lists a plug-in pass walks, as LoadWorkLists filled them, the scratch list of its registry
// enumerations, and the entries of the "files" sections it refuses (PluginsRead::refused).
struct PassLists {
  const forms::ListBox& files;
  const forms::ListBox& folders;
  const forms::ListBox& masks;
  const forms::ListBox& flags;
  const forms::ListBox& registry;
  forms::ListBox& scratch;
  const std::vector<std::string>& refused;
};
// The plug-in pass of a run over the loaded entries: the test pass lists and counts them, the
// erase pass erases them (files overwritten first with secure erasing on). Each item gets its row
// and its count through the run; each refused entry a row that ends in "<FAILED>", in both passes
// alike, and no count. The run is told the entry (RunContext::PluginEntry) before its rows, so a
// row that fails fails the plug-ins that hold it; last, every plug-in row of the status list is
// marked.
void PluginPass(RunContext& run, const PassLists& lists, bool erase);

// One rewrite of the selection and work-list files at a time. The main window's runs and the
// erasing-settings window both rewrite them, and both yield while they do: a rewrite asked for
// while another is in progress waits, and runs once it has ended, in the order asked. A waiting
// request of the same owner and kind is replaced by the newer one.
void RunBuild(const void* owner, int kind, std::function<void()> build);
bool BuildInProgress();
// Forgets the waiting requests of an owner that goes away.
void DropBuilds(const void* owner);
// Runs `then` once no rewrite is in progress: at once, or after the last waiting one.
void AfterBuilds(std::function<void()> then);

// The files of the program folder.
std::string SelectionFile();   // "slectplg.cln"
std::string FileListFile();    // "plgfile.cln"
std::string FolderListFile();  // "plgfoldr.cln"
std::string RegistryListFile();  // "plgreg.cln"
std::string PluginFolder();    // "plugins"

}  // namespace plugins
