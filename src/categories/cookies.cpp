// Internet Explorer's cookies (code 1): the "*.txt" files directly in the user's Cookies folder.
// The erase deletes them, overwritten first with secure erasing on, except the cookies of the keep
// list "cookies.vel", which are never touched.
#include <shlobj.h>

#include <functional>
#include <map>
#include <vector>

#include "categories/categories.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/outcome.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/fileprop.h"
#include "shared/settings.h"
#include "shared/urlcache.h"
#include "shared/wipe.h"

namespace categories {

namespace {
const char kCookieRow[] = "Cookie Files = ";

struct CookieEntry {
  std::string url, file;
};

// A keep-list line is a cookie's bare file name, read by the characters of the code page (a
// cookie is named after the Windows user, whose name may hold characters whose second byte is
// that of "\\"): a line that names a folder, a drive or a parent is no cookie of the Cookies folder.
bool IsBareFileName(const std::wstring& line) {
  return !line.empty() && line.find_first_of(L"\\/:") == std::wstring::npos && line != L"." && line != L"..";
}

// The addresses of the cookie entries of the URL cache, by their files' paths (in lower case).
using CookieUrls = std::map<std::string, std::vector<std::string>>;
CookieUrls CookieEntries() {
  CookieUrls entries;
  for (bool more = CacheFindFirst("Cookie:"); more; more = CacheFindNext()) {
    rt::YieldIfDue();
    if (rt::StartsWithNoCase(CacheSourceUrl(), "Cookie:") && !CacheLocalFileName().empty())
      entries[rt::LCase(CacheLocalFileName())].push_back(CacheSourceUrl());
  }
  CacheFindClose();
  return entries;
}

// The cookie entries of the URL cache whose files were deleted go too: they name the sites. The
// cache deletes an entry's file by its name with the entry, and would follow whatever has the name
// by then (a link another program put there since the cookie went): each entry goes only while a
// file of this run's own holds the name, under the Cookies folder's root. An entry whose name
// something else has keeps it, and so does one taken into use since its cookie went (the cache
// refuses it, and CacheDeleteEntry takes back the request the cache would keep).
void ForgetCookieEntries(const std::vector<CookieEntry>& entries, const rt::WalkRoot& root) {
  for (const CookieEntry& e : entries) {
    rt::YieldIfDue();
    HANDLE held = rt::HoldFreeName(rt::FoundFile{e.file}, nullptr, &root);
    if (held == INVALID_HANDLE_VALUE) continue;
    CacheDeleteEntry(e.url);
    CloseHandle(held);
  }
}
}  // namespace

NamedFolder CookiesFolder(RunContext& run, bool remember) {
  // No lookup: the folder an earlier one found is not used.
  std::wstring wide = rt::WithoutTrailingSlash(rt::Trim(ShellFolderPathWide(run.OwnerWindow(), CSIDL_COOKIES)));
  if (!rt::IsAbsolutePath(wide)) wide.clear();
  NamedFolder folder = FolderNamed(wide);
  if (remember && !folder.path.empty()) {
    run.CookiesFolderFound(folder.path);
    settings::Write(settings::kCookies, folder.path);
  }
  return folder;
}

void UnreachableFolder(RunContext& run, const char* rowPrefix, const NamedFolder& folder, const char* blanks) {
  run.AddDetailRow(rowPrefix + folder.Shown() + RunContext::RowEnd(false, blanks));
}

namespace {
void Cookies(RunContext& run, bool erase) {
  const NamedFolder cookies = CookiesFolder(run, true);
  if (erase) rt::CreateFolder(rt::JoinPath(rt::ProgramFolder(), "backup"));  // the test makes nothing
  if (cookies.Unreachable()) return UnreachableFolder(run, kCookieRow, cookies, "  ");
  const std::string& folder = cookies.path;
  if (folder.empty()) return;

  // The keep list, read once, whatever saved it. One that is there but cannot be read keeps every
  // cookie, and the step fails: no kept cookie is ever lost.
  std::vector<rt::UserLine> keep;
  bool keepKnown = true;
  if (erase) {
    std::vector<rt::UserLine> lines;
    if (rt::ReadUserText(rt::JoinPath(rt::ProgramFolder(), "cookies.vel"), lines) == rt::UserTextRead::Unreadable) {
      keepKnown = false;
      run.StepFailed();
    }
    for (rt::UserLine& line : lines)
      if (!rt::Trim(line.ansi).empty() && IsBareFileName(line.wide)) keep.push_back(std::move(line));
  }
  // Compared with the name the listing found, in its own letters where the code page lacks some,
  // and with the spellings a keep list may hold for such a name: the one the keep-list window
  // showed, the one the system's ANSI calls give, and the one an editor saved as Unicode.
  auto kept = [&](const rt::FileEntry& e) {
    const std::wstring name = e.wide.empty() ? rt::ToWide(e.name) : e.wide;
    for (const rt::UserLine& k : keep)
      if (rt::KeepLineNames(k, name)) return true;
    return false;
  };

  std::vector<rt::FileEntry> entries;
  const rt::WalkRoot root(folder);  // before the listing: what it erases lies in this folder
  rt::ListFolder(folder, "*.txt", rt::ListWhat::Files, entries);
  const Overwrite overwrite = WipeWith(erase ? SecureErasePasses() : 0);
  // A cookie whose entry is in use (a browser holds it) stays whole, its entry with it: the entry
  // could not go, and the cache would delete it later by the name of its file. Its use is read
  // once the file is open and checked, the moment before anything happens to the file.
  const CookieUrls cached = erase && !entries.empty() ? CookieEntries() : CookieUrls{};
  int64_t count = 0;
  uint64_t bytes = 0;
  std::vector<CookieEntry> forget;
  for (const rt::FileEntry& e : entries) {
    rt::YieldIfDue();
    const rt::FoundFile file = rt::FileIn(folder, e);
    const std::string& path = file.path;
    bool ok = true;
    if (erase && !kept(e)) {
      auto found = cached.find(rt::LCase(path));
      const std::vector<std::string>* urls = found == cached.end() ? nullptr : &found->second;
      std::function<DWORD()> unused;
      if (urls)
        unused = [urls]() -> DWORD {
          for (const std::string& url : *urls)
            if (CacheEntryInUse(url)) return ERROR_SHARING_VIOLATION;
          return 0;
        };
      ok = keepKnown && rt::Gone(EraseOneFileWith(file, false, overwrite, &root, unused));
      if (ok && urls)
        for (const std::string& url : *urls) forget.push_back({url, path});
    }
    run.AddDetailRow(kCookieRow + path + RunContext::RowEnd(ok, "  "));
    if (!ok) continue;
    ++count;
    bytes += e.size;
  }
  run.AddFileCount(count);
  run.AddFileSize(bytes);
  ForgetCookieEntries(forget, root);
}
}  // namespace

void t7(RunContext& run) { Cookies(run, false); }

void c7(RunContext& run) { Cookies(run, true); }

}  // namespace categories
