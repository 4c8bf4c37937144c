// The "index.dat" files (code 4) of the user's Cookies folder and of the history and cache
// folders of the user's profile. The erase overwrites and deletes them only with secure erasing
// on; without it, it lists and counts them as the test does. No search ever starts outside the
// user's profile folder.
#include <shlobj.h>

#include <algorithm>

#include "categories/categories.h"
#include "runtime/files.h"
#include "runtime/outcome.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "shared/fileprop.h"
#include "shared/settings.h"
#include "shared/wipe.h"

namespace categories {

namespace {
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kIndexRow[] = "Index.dat";
const char kHistoryIndexRow[] = "index file Files = ";
const char kIndexFileRow[] = "index File = ";

// A folder the shell records for the user, as it is stored (its letters, whatever the code page).
std::wstring ShellFolderValue(const char* name) {
  std::wstring text;
  ReadRegStringWide(HKEY_CURRENT_USER, kShellFolders, name, text);
  return text;
}

void IndexDat(RunContext& run, bool erase) {
  // The erase deletes only with secure erasing on: overwritten, then deleted.
  const int passes = erase ? SecureErasePasses() : 0;
  const bool wipe = passes > 0;
  // Nothing of this category lies outside the user's profile folder: a profile this program
  // cannot name is one it finds nothing in, and says so.
  const NamedFolder profile = FolderNamed(rt::WithoutTrailingSlash(SpecialFolderPathWide(CSIDL_PROFILE)));
  if (profile.Unreachable()) {
    return run.AddDetailRow(kIndexRow + RunContext::RowEnd(false, "  "));
  }
  const rt::WalkRoot profileRoot(profile.path);
  const NamedFolder cookies = CookiesFolder(run, false);

  // The Cookies folder's own index: one row, its size, no file count. A Cookies folder that lies
  // outside the profile holds no index of this category's: it is left as it is, and has no row.
  // One that this program cannot name is not looked at: its row fails.
  bool ok = !cookies.Unreachable();
  uint64_t size = 0;
  std::string index = cookies.path.empty() ? "" : cookies.path + "\\index.dat";
  const rt::WalkRoot cookiesRoot(cookies.path);
  const bool inProfile = !profileRoot.Resolved().empty() && !cookiesRoot.Resolved().empty() &&
                         profileRoot.Holds(cookiesRoot.Resolved());
  DWORD original = inProfile ? rt::GetAttr(index) : rt::kNoAttributes;
  if (original != rt::kNoAttributes && !(original & FILE_ATTRIBUTE_DIRECTORY)) {
    rt::FileSize64(index, size);
    if (wipe) {
      DWORD r = EraseOneFile(rt::FoundFile{index, original}, true, passes, &profileRoot);
      ok = rt::Gone(r);
    }
  }
  if (inProfile || cookiesRoot.Resolved().empty()) {
    run.AddDetailRow(kIndexRow + RunContext::RowEnd(ok, "  "));
    if (ok) run.AddFileSize(size);
  }

  // Three searches, each only where its start lies inside the user's profile folder: a start
  // built on a missing base ("\history", "\") would search a whole drive.
  std::wstring localSettings = ShellFolderValue("Local Settings"), cache = ShellFolderValue("Cache");
  struct Search {
    std::wstring start;
    const char* row;
  } searches[] = {
      {cookies.wide.empty() ? L"" : rt::JoinPath(rt::ParentFolder(cookies.wide), L"Local Settings\\history"),
       erase ? kHistoryIndexRow : kIndexFileRow},
      {rt::Trim(localSettings).empty() ? L"" : rt::JoinPath(localSettings, L"history"), kIndexFileRow},
      {rt::Trim(cache).empty() ? L"" : cache, kIndexFileRow},
  };
  // Where two searches cover one folder (the history folder is often both the first and the
  // second), a file is listed and counted once, in the test as in the erase.
  std::vector<rt::FoundFile> seen;
  for (const Search& search : searches) {
    if (profileRoot.Resolved().empty() || !rt::IsAbsolutePath(search.start)) continue;
    // A start that is there but that this program cannot name is not searched: its row fails.
    const NamedFolder named = FolderNamed(rt::WithoutTrailingSlash(search.start));
    if (named.Unreachable()) {
      UnreachableFolder(run, search.row, named, " ");
      continue;
    }
    // The start is resolved once: what is checked is what is walked, and a folder swapped for a
    // link after the check erases nothing outside it.
    const rt::WalkRoot root(named.path);
    if (root.Resolved().empty() || !profileRoot.Holds(root.Resolved())) continue;
    std::vector<rt::FoundFile> found;
    rt::FindFiles(root, named.path, "index.dat", true, found);
    int64_t count = 0;
    for (const rt::FoundFile& f : found) {
      rt::YieldIfDue();
      if (std::any_of(seen.begin(), seen.end(), [&](const rt::FoundFile& p) { return rt::SameFile(p, f); })) continue;
      seen.push_back(f);
      bool erased = !wipe || rt::Gone(EraseOneFile(f, false, passes, &root));
      run.AddDetailRow(search.row + f.path + RunContext::RowEnd(erased, " "));
      if (erased) ++count;
    }
    run.AddFileCount(count);
  }
}
}  // namespace

void t9(RunContext& run) { IndexDat(run, false); }

void c9(RunContext& run) { IndexDat(run, true); }

}  // namespace categories
