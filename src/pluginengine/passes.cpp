// The plug-in passes of the runs: the items of the selected plug-ins are listed and counted (test
// pass) or erased (erase pass) after the built-in categories. The engine erases exactly what a
// selected plug-in names: files (one by one, or every match of a pattern in one folder), the files
// of a folder (and of its sub-folders), registry keys with their sub-keys, and values. Folders
// themselves stay, and so do the system's own folders and registry keys (shared/systemfolders.h,
// shared/systemkeys.h): an entry that would take one whole, or that names a path the runs do not
// take as written, is told in both passes that it stays.
#include <cmath>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "pluginengine/engine.h"
#include "runtime/files.h"
#include "runtime/outcome.h"
#include "runtime/overwrite.h"
#include "runtime/pump.h"
#include "runtime/random.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/fileprop.h"
#include "shared/registry.h"
#include "shared/settings.h"
#include "shared/storage.h"
#include "shared/wipe.h"

namespace {

const char kOverwritePattern[] = "010101010111111111111111111000000000000000000000000011111111111111111111011010101";
const char kFileRow[] = "Plug In Application Files = ";
const char kRegistryRow[] = "Plug In Registry Links = ";

// Deletes one listed file through one handle, overwritten first with the pattern as often as the
// settings ask when secure erasing is on: a file that cannot be deleted is never overwritten, one
// whose overwrite did not complete stays, and so does one that the root of its listing does not
// hold. True when the file is gone (also when it went before this call came to it).
bool EraseFile(const rt::FoundFile& file, const rt::WalkRoot& root) {
  Overwrite overwrite;
  if (const int n = SecureErasePasses(); n > 0) {
    overwrite = [n](HANDLE h) {
      for (int k = 0; k < n; ++k) {
        rt::YieldIfDue();
        rt::Randomize();
        uint64_t start = static_cast<uint64_t>(std::floor(rt::Rnd() * 6));
        if (!rt::OverwriteWithPattern(h, kOverwritePattern, start, start + sizeof kOverwritePattern - 1)) return false;
      }
      return true;
    };
  }
  // Read-only, hidden or system as it may be, it goes; one that stays keeps its own attributes.
  return rt::Gone(EraseOneFileWith(file, true, overwrite, &root));
}

// What a registry line names is there (read-only checks). A key that cannot be opened for another
// reason than its absence counts as there: its deletion then says whether it went. A key is
// looked at as itself: a registry link is there as the link, wherever it points.
bool KeyExists(const std::string& root, const std::string& path) {
  ResolvedRoot rr = fResolveRoot(root);
  if (rr.kind != RootKind::Registry) return false;
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExA(rr.key, path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, &key);
  if (opened == ERROR_SUCCESS) RegCloseKey(key);
  return opened != ERROR_FILE_NOT_FOUND;
}

bool ValueExists(const std::string& root, const std::string& path, const std::string& name) {
  ResolvedRoot rr = fResolveRoot(root);
  if (rr.kind != RootKind::Registry) return false;
  reg::Key key;
  LONG opened = key.Open(rr.key, path, KEY_QUERY_VALUE);
  if (opened != ERROR_SUCCESS) return opened != ERROR_FILE_NOT_FOUND;
  return RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND;
}

std::string RegistryRow(const std::string& root, const std::string& path, const std::string& last, bool ok) {
  std::string key = path.empty() ? root : root + "\\" + path;
  return kRegistryRow + key + "\\" + last + RunContext::RowEnd(ok, " ");
}

}  // namespace

namespace plugins {

void PluginPass(RunContext& run, const PassLists& lists, bool erase) {
  // Every walk goes over a copy of its list: nothing that runs during a yield can change it.
  const std::vector<std::string> fileEntries = lists.files.Items();
  const std::vector<std::string> folders = lists.folders.Items(), masks = lists.masks.Items(),
                                 flags = lists.flags.Items();
  const std::vector<std::string> registryLines = lists.registry.Items();
  int64_t files = 0;
  uint64_t bytes = 0;

  // An entry no pass walks, said in both: what it names stays, and nothing of it is counted.
  auto refused = [&](const std::string& entry) { run.AddDetailRow(kFileRow + entry + RunContext::RowEnd(false, " ")); };
  for (const std::string& entry : std::vector<std::string>(lists.refused)) {
    rt::YieldIfDue();
    run.PluginEntry(RefusedEntryKey(entry));
    refused(entry);
  }

  // One listed file: its row and its size; in the erase pass it goes, read-only, hidden or system
  // as it may be (a file that stays gets its own attributes back). The test pass changes nothing
  // of it. A path that names no file (it is not there, or is a folder) has nothing to erase: no
  // row, no count. What a file goes through is checked by its handle against the root of its
  // folder, as that resolved before the folder was listed (or, for a file entry, looked at).
  auto listFile = [&](const rt::FoundFile& file, const rt::WalkRoot& root) {
    rt::YieldIfDue();
    uint64_t size = 0;
    if (!rt::FileSize64(file, size)) return;
    bool ok = !erase || EraseFile(file, root);
    run.AddDetailRow(kFileRow + file.path + RunContext::RowEnd(ok, " "));
    if (ok) {
      ++files;
      bytes += size;
    }
  };

  for (const std::string& entry : fileEntries) {
    run.PluginEntry(FileEntryKey(entry));
    const std::string folder = rt::ParentFolder(entry), name = rt::FileNameOf(entry);
    if (!rt::HasWildcard(name)) {
      // Only the erase pass goes through the file: the test pass resolves no root for it.
      listFile(rt::FoundFile{entry}, erase ? rt::WalkRoot(folder) : rt::WalkRoot());
      continue;
    }
    const rt::WalkRoot root(folder);
    // A pattern in the name: every matching file of that folder, in one row. The folder it resolved
    // to is checked as the entry was (no pattern takes the files of a system folder whole). The
    // entry counts as one file when it erased any of them, with the bytes of those it erased; its
    // row fails when one stays.
    rt::YieldIfDue();
    if (!root.Identity().Known()) continue;  // no folder there: nothing to list, erase or count
    const std::string resolved = rt::ResolvedFolderPath(root);
    std::string checked;
    if (resolved.empty() || !ParseFileEntry("file=" + rt::JoinPath(resolved, name) + ",0", checked) ||
        TakesSystemFolder(root, name, false)) {
      refused(entry);
      continue;
    }
    std::vector<rt::FileEntry> matches;
    rt::ListFolder(folder, name, rt::ListWhat::Files, matches);
    if (matches.empty()) continue;  // nothing matches: nothing to list, erase or count
    bool ok = true, any = false;
    uint64_t size = 0;
    for (const auto& m : matches) {
      // The entry names the pattern, not its matches: the test pass leaves their attributes, and
      // the erase pass gives a match that stays its own back.
      bool gone = !erase || EraseFile(rt::FileIn(folder, m), root);
      if (gone) size += m.size;
      ok = ok && gone;
      any = any || gone;
    }
    run.AddDetailRow(kFileRow + entry + RunContext::RowEnd(ok, " "));
    if (any) {
      ++files;
      bytes += size;
    }
  }
  run.AddFileCount(files);
  files = 0;

  for (size_t i = 0; i < folders.size() && i < masks.size() && i < flags.size(); ++i) {
    rt::YieldIfDue();
    FolderEntry e{folders[i], masks[i], flags[i]};
    run.PluginEntry(FolderEntryKey(e));
    if (!IsValidFolderEntry(e)) {
      refused(e.folder + e.mask);
      continue;
    }
    // The folder is resolved once, and what it resolved to is checked and walked: a folder swapped
    // for a link after the check leads the walk nowhere outside it.
    const rt::WalkRoot root(e.folder);
    if (!root.Identity().Known()) continue;  // no folder there: nothing to list, erase or count
    const std::string resolved = rt::ResolvedFolderPath(root);
    if (resolved.empty() || !IsValidFolderEntry(FolderEntry{rt::JoinPath(resolved, ""), e.mask, e.flag}) ||
        TakesSystemFolder(root, e.mask, e.flag == "1")) {
      refused(e.folder + e.mask);
      continue;
    }
    if (!rt::FolderExists(resolved)) continue;
    std::vector<rt::FileEntry> own;
    rt::ListFolder(e.folder, e.mask, rt::ListWhat::Files, own);
    for (const auto& f : own) {
      rt::FoundFile file = rt::FileIn(e.folder, f);
      if (file.path.size() <= rt::kMaxPath) listFile(file, root);
    }
    if (e.flag == "1") {
      std::vector<rt::FoundFile> below;
      rt::FindFiles(root, e.folder, e.mask, false, below);  // the sub-folders; the folder's own files are listed above
      for (const auto& file : below) listFile(file, root);
    }
  }
  run.AddFileCount(files);
  run.AddFileSize(bytes);

  // One registry item: deleted in the erase pass, then its row, and counted when it went. The test
  // pass says what the erase would come to as far as a look can tell: a key with everything below
  // it (each opens for deletion, and it is none of the system's own keys), a value by its key's
  // opening for the deletion. A key or value that is not there has nothing to list or erase:
  // neither pass gives it a row.
  auto registryItem = [&](const RegistryEntry& r, const std::string& path, const std::string& last, bool isKey) {
    std::string key = path.empty() ? last : path + "\\" + last;
    bool there = isKey ? KeyExists(r.root, key) : ValueExists(r.root, path, last);
    if (!there) return;
    long status = isKey ? (erase ? fDeleteKey(r.root, path, last) : CheckDeleteKey(r.root, path, last))
                        : (erase ? fDeleteValue(r.root, path, last) : CheckDeleteValue(r.root, path, last));
    bool ok = status == 0;
    run.AddDetailRow(RegistryRow(r.root, path, last, ok));
    if (ok) run.AddRegCount(1);
  };
  std::string scratch;
  for (const std::string& line : registryLines) {
    rt::YieldIfDue();
    run.PluginEntry(RegistryEntryKey(line));
    RegistryEntry r;
    if (!ParseRegistryEntry(line, r)) continue;
    if (RefusesRegistryEntry(r)) {  // a hive or a system key is never erased whole, nor emptied
      run.AddDetailRow(r.action == '1' ? RegistryRow(r.root, r.parentPath, r.keyName, false)
                                       : RegistryRow(r.root, r.keyPath, "", false));
      continue;
    }
    if (r.action == '1') {
      registryItem(r, r.parentPath, r.keyName, true);
    } else if (r.action == '4') {
      registryItem(r, r.keyPath, r.valueName, false);
    } else {
      // '2' the key's sub-keys, '3' its values: each one found is an item of its own. One whose
      // name the code page cannot spell cannot be named here: it stays, and both passes say so.
      scratch.clear();
      if (r.action == '2') fEnumKey(r.root, r.keyPath, scratch, lists.scratch);
      else fEnumValuec(r.root, r.keyPath, scratch, lists.scratch);
      std::vector<std::pair<std::string, bool>> found;
      for (int i = 0; i < lists.scratch.ListCount(); ++i) found.emplace_back(lists.scratch.List(i), lists.scratch.Spelled(i));
      for (const auto& [name, spelled] : found) {
        rt::YieldIfDue();
        if (spelled) registryItem(r, r.keyPath, name, r.action == '2');
        else run.AddDetailRow(RegistryRow(r.root, r.keyPath, name, false));
      }
    }
  }

  // The plug-in rows of the status list, from the first one to the last.
  run.PluginEntry("");
  run.MarkPluginRows();
}

}  // namespace plugins
