// Internet Explorer's temporary Internet files (code 2): the content entries of the URL cache and
// the files the cache keeps for them. Cookies and history entries are never taken here, and a
// file is touched only where it lies in the cache folder.
#include <shlobj.h>
#include <wininet.h>

#include <algorithm>
#include <functional>
#include <map>

#include "categories/categories.h"
#include "forms/forms.h"
#include "runtime/files.h"
#include "runtime/outcome.h"
#include "runtime/parallel.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "shared/fileprop.h"
#include "shared/historycleaner.h"
#include "shared/settings.h"
#include "shared/urlcache.h"
#include "shared/wipe.h"

namespace categories {

namespace {
const char kCacheRow[] = "Internet Explorer Temp File = ";
const char kRemovingLine[] = "Removing : ";
const char kCookiePrefix[] = "Cookie:";

bool IsCookieOrHistory(const std::string& url, DWORD type) {
  return (type & (COOKIE_CACHE_ENTRY | URLHISTORY_CACHE_ENTRY)) || rt::StartsWithNoCase(url, kCookiePrefix) ||
         rt::StartsWithNoCase(url, HistoryCleaner::kHistoryPrefix);
}

// The cache folder as the shell names it (never made), without a closing "\".
NamedFolder InternetCacheFolder() {
  std::wstring folder = rt::WithoutTrailingSlash(ShellFolderPathWide(nullptr, CSIDL_INTERNET_CACHE));
  return FolderNamed(rt::IsAbsolutePath(folder) ? folder : L"");
}

// Where the local files of the cache lie, and whether a file lies there: the folder it is in must
// resolve to a place inside the cache folder (a linked sub-folder leading elsewhere does not).
class CacheFolder {
 public:
  CacheFolder() {
    std::string folder = InternetCacheFolder().path;
    if (!folder.empty()) {
      text_ = folder;
      root_ = rt::WalkRoot(folder);
    }
  }
  bool Holds(const std::string& file) {
    if (root_.Resolved().empty() || !rt::IsAbsolutePath(file) || rt::HasWildcardInName(file)) return false;
    std::string parent = rt::ParentFolder(file);
    auto it = parents_.find(parent);
    if (it == parents_.end()) it = parents_.emplace(parent, rt::WalkRoot(parent).Resolved()).first;
    // A folder that is gone holds no file to touch: its text alone says where it was.
    return it->second.empty() ? rt::IsInsideFolder(parent, text_) : root_.Holds(it->second);
  }

 private:
  std::string text_;
  rt::WalkRoot root_;  // the cache folder as it resolved (its letters, whatever the code page)
  std::map<std::string, std::wstring> parents_;
};

// What an item's data says of its entry.
constexpr intptr_t kInCacheFolder = 1;  // its local file lies in the cache folder (the only files touched)
constexpr intptr_t kInUse = 2;          // it was in use (locked) when the walk came to it

// Fills the value list (the entries' local files, or their addresses) and the address list from
// the URL cache, leaving out cookies and history; an item's data is kInCacheFolder and kInUse, as
// they hold. The listing's byte sum is the sizes the cache has on record: the files themselves are
// looked at when they are counted.
void ListUrlCache(RunContext& run) {
  run.Lists().values.Clear();
  run.Lists().cacheAddresses.Clear();
  CacheFolder cache;
  uint64_t bytes = 0;
  for (bool more = CacheFindFirst(); more; more = CacheFindNext()) {
    rt::YieldIfDue();
    DWORD type = CacheEntryType();
    std::string url = CacheSourceUrl(), local = CacheLocalFileName();
    if (!(type & NORMAL_CACHE_ENTRY) || url.empty() || IsCookieOrHistory(url, type)) continue;
    std::string name = local.empty() ? url : local;
    if (rt::Trim(name).empty() || rt::EndsWithNoCase(name, ".txt")) continue;
    // An entry whose file lies outside the cache folder is none of this category's: deleting the
    // entry would delete that file.
    bool inCache = !local.empty() && cache.Holds(local);
    if (!local.empty() && !inCache) continue;
    int i = run.Lists().values.AddItem(name);
    run.Lists().values.SetItemData(i, (inCache ? kInCacheFolder : 0) | (CacheEntryUseCount() > 0 ? kInUse : 0));
    run.Lists().cacheAddresses.AddItem(url);
    if (inCache) bytes += CacheEntrySize();
  }
  CacheFindClose();
  run.AddCacheBytes(bytes);
}

void CacheEntries(RunContext& run, bool erase) {
  run.Lists().removing.Clear();  // lives for one call: it does not grow for the program's lifetime
  // No file of the cache is touched outside its folder: a folder this program cannot name holds
  // none it may touch, and the step says so (the entries are not asked to go either: the cache
  // would delete their files by their names).
  const NamedFolder folder = InternetCacheFolder();
  if (folder.Unreachable()) return UnreachableFolder(run, kCacheRow, folder, "  ");
  const rt::WalkRoot root(folder.path);  // as it resolves before the walk
  ListUrlCache(run);
  const std::vector<std::string> names = run.Lists().values.Items(), urls = run.Lists().cacheAddresses.Items();
  const size_t n = std::min(names.size(), urls.size());
  std::vector<char> inCache(n), inUse(n);
  for (size_t i = 0; i < n; ++i) {
    const intptr_t data = run.Lists().values.ItemData(static_cast<int>(i));
    inCache[i] = (data & kInCacheFolder) != 0;
    inUse[i] = (data & kInUse) != 0;
  }
  // "secure_clean" on: the category overwrites the files itself (with secure erasing on).
  const int passes = erase && settings::IsOn("", settings::kSecureClean) ? SecureErasePasses() : 0;
  const Overwrite overwrite = WipeWith(passes);
  std::vector<uint64_t> sizes(n);

  // What one entry asks of the file system and the cache; safe on any thread. The test run only
  // looks.
  SRWLOCK cacheLock = SRWLOCK_INIT;  // one thread at a time in the cache (see below)
  auto act = [&](size_t i) -> DWORD {
    const std::string& name = names[i];
    if (!erase) {
      if (inCache[i]) rt::FileSize64(name, sizes[i]);  // 0 when it is missing or a folder
      return 0;
    }
    // An entry in use (a browser shows its page) stays with its file: the cache would not delete it
    // but go on to delete it, by its file's name, once the browser lets go of it. One in use when
    // the walk came to it is not asked at all; one taken into use since is refused by the cache
    // (which reads its use under its own lock, the moment before it would delete it), and
    // CacheDeleteEntry takes that request back at once, under this lock.
    if (inUse[i]) return ERROR_SHARING_VIOLATION;
    auto deleteEntry = [&]() -> DWORD {
      DWORD err = 0;
      AcquireSRWLockExclusive(&cacheLock);
      bool gone = CacheDeleteEntry(urls[i], &err) || rt::Gone(err);
      ReleaseSRWLockExclusive(&cacheLock);
      return gone ? 0 : err;
    };
    if (!inCache[i]) return deleteEntry();  // an entry without a file of its own goes by its address
    // The cache deletes an entry's file with the entry, by its path, and would follow a link to do
    // it: the entry goes only while its file is held open, after the link and root checks (nothing
    // else takes its name meanwhile), and the file itself goes through that handle. A file that
    // cannot go (held by another program, a link, one that could not even be looked at) keeps its
    // entry, so that a later run finds it again; an entry that cannot go keeps its file.
    // Its size is asked of the file it erases, once its entry has gone.
    DWORD err = EraseOneFileWith(rt::FoundFile{name}, true, overwrite, &root, deleteEntry, &sizes[i]);
    if (err != ERROR_FILE_NOT_FOUND) return err;
    // No file by that name: the name is held by an empty file of this run's own while the entry
    // goes, so that the cache's deletion meets that file, never a link put there meanwhile. A name
    // that something has after all (a link that leads nowhere) keeps its entry. Where even the
    // folder is gone, nothing of the path is there to follow.
    HANDLE held = rt::HoldFreeName(rt::FoundFile{name}, &err, &root);
    if (held == INVALID_HANDLE_VALUE) return err == ERROR_PATH_NOT_FOUND ? deleteEntry() : err;
    err = deleteEntry();
    CloseHandle(held);
    return err;
  };
  int64_t count = 0;
  uint64_t bytes = 0;
  auto report = [&](size_t i, DWORD err) {
    run.AddDetailRow(kCacheRow + names[i] + RunContext::RowEnd(err == 0, "  "));
    if (!err) {
      ++count;
      bytes += sizes[i];
    }
    run.Lists().removing.AddItem(kRemovingLine + names[i]);
  };
  if (erase) {
    // The cache serves one call at a time, and under Wine every wait and wake on its lock is a
    // round trip through the server: two threads calling it at once erase a large cache at half
    // speed. So the two threads that erase take turns at the cache under a lock of our own, and
    // each opens, checks and deletes its files while the other is in the cache; this thread
    // handles the window.
    rt::ParallelInOrder(n, act, report, 2);
  } else {
    for (size_t i = 0; i < n; ++i) {
      rt::YieldIfDue();
      report(i, act(i));
    }
  }
  run.AddFileCount(count);
  run.AddFileSize(bytes);
}
}  // namespace

void t8(RunContext& run) { CacheEntries(run, false); }

void c8(RunContext& run) { CacheEntries(run, true); }

}  // namespace categories
