// What the Internet Explorer and browser tests share: an empty URL cache at the start and the end,
// registry values of the user's shell folders that a test points elsewhere and gets back, and
// folders inside the user's profile (where the index.dat searches may look).
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "shared/urlcache.h"
#include "support/scratch.h"
#include "shared/fileprop.h"
#include "support/urlcache.h"

namespace ie {

inline const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline const char* kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline const char* kTypedUrls = "software\\microsoft\\internet explorer\\typedurls";
inline const char* kExtensibleCache[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\6.0\\Cache\\Extensible Cache",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\4.0\\Cache\\Extensible Cache",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Extensible Cache",
};
inline const char* kTestUser = "VelkTestUser";

// A registry value of the current user set for one test and put back (with its type) at its end.
class UserValueFor {
 public:
  UserValueFor(const std::string& key, const std::string& name, const std::string* text) : key_(key), name_(name) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &k) == ERROR_SUCCESS) {
      char buf[2048];
      DWORD size = sizeof buf;
      had_ = RegQueryValueExA(k, name.c_str(), nullptr, &type_, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS;
      if (had_) old_.assign(buf, size);
      RegCloseKey(k);
    }
    if (text)
      WriteRegString(HKEY_CURRENT_USER, key, name, *text);
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str());
  }
  ~UserValueFor() {
    if (!had_) {
      RegDeleteKeyValueA(HKEY_CURRENT_USER, key_.c_str(), name_.c_str());
      return;
    }
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
      RegSetValueExA(k, name_.c_str(), 0, type_, reinterpret_cast<const BYTE*>(old_.data()), static_cast<DWORD>(old_.size()));
      RegCloseKey(k);
    }
  }
  UserValueFor(const UserValueFor&) = delete;
  UserValueFor& operator=(const UserValueFor&) = delete;

 private:
  std::string key_, name_, old_;
  DWORD type_ = REG_SZ;
  bool had_ = false;
};

// Another program that uses a cache entry (a browser showing its page): it holds the entry locked
// from its construction until Unlock (or its end), then ends.
class LockedElsewhere {
 public:
  explicit LockedElsewhere(const std::string& url) {
    static int serial = 0;
    const std::string tag = std::to_string(GetCurrentProcessId()) + "." + std::to_string(++serial);
    const std::string lockedName = "VelkCacheLocked." + tag, releaseName = "VelkCacheRelease." + tag;
    HANDLE locked = CreateEventA(nullptr, TRUE, FALSE, lockedName.c_str());
    release_ = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    std::string line = "\"" + rt::JoinPath(rt::ParentFolder(rt::ExecutablePath()), "cache_locker.exe") + "\" \"" + url +
                       "\" " + lockedName + " " + releaseName;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      process_ = pi.hProcess;
      HANDLE both[2] = {locked, process_};
      held_ = WaitForMultipleObjects(2, both, FALSE, 15000) == WAIT_OBJECT_0;
    }
    CloseHandle(locked);
    EXPECT_TRUE(held_) << "another program locked " << url;
  }
  ~LockedElsewhere() {
    Unlock();
    CloseHandle(release_);
  }
  LockedElsewhere(const LockedElsewhere&) = delete;
  LockedElsewhere& operator=(const LockedElsewhere&) = delete;

  bool Held() const { return held_; }
  // The other program lets the entry go and ends.
  void Unlock() {
    if (!process_) return;
    SetEvent(release_);
    EXPECT_EQ(WaitForSingleObject(process_, 15000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process_, &code);
    EXPECT_EQ(code, 0u) << "the other program unlocked the entry";
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  HANDLE process_ = nullptr, release_ = nullptr;
  bool held_ = false;
};

// The entry of the URL is in use (another program's lock shows in the use count this one reads),
// and no request to delete it is left with the cache.
inline void ExpectInUseWithNoRequest(const std::string& url) {
  std::vector<char> buffer(64 * 1024);
  auto* info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size());
  info->dwStructSize = sizeof *info;
  ASSERT_TRUE(GetUrlCacheEntryInfoA(url.c_str(), info, &size)) << url;
  EXPECT_GT(info->dwUseCount, 0u) << url;
  EXPECT_FALSE(info->CacheEntryType & PENDING_DELETE_CACHE_ENTRY) << "a request to delete " << url << " was left with the cache";
}

// Another program puts a link to `target` at the name of an entry's file, and then the program that
// uses the entry lets it go.
inline void LinkAtItsNameThenLetGo(LockedElsewhere& user, const std::string& file, const std::string& target) {
  ASSERT_EQ(rt::DeleteExactFile(file), 0u);
  ts::HostLink(target, file);
  user.Unlock();
}

inline DWORD ValueCount(const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(k);
  return values;
}

// A sub-key of a key of the current user (the key made when missing).
inline void SubKey(const std::string& key, const std::string& name) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (key + "\\" + name).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

inline void ClearIeTraces() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kTypedUrls);
  RegDeleteKeyA(HKEY_CURRENT_USER, kTypedUrls);
  for (const char* key : kExtensibleCache) {
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
  }
  RegDeleteTreeA(HKEY_USERS, kTestUser);
  RegDeleteKeyA(HKEY_USERS, kTestUser);
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, "Network\\Logon", "username");
}

class IeTest : public mw::MainWindowTest {
 protected:
  void SetUp() override {
    mw::MainWindowTest::SetUp();
    ClearIeTraces();
    ts::ClearUrlCache();
    profileFixture = rt::WithoutTrailingSlash(SpecialFolderPath(CSIDL_PROFILE)) + "\\velk-tests\\" +
                     rt::FileNameOf(ts::Scratch());
    rt::DeleteTree(profileFixture);
  }
  void TearDown() override {
    ts::ClearUrlCache();
    ClearIeTraces();
    rt::DeleteTree(rt::ParentFolder(profileFixture));
    mw::MainWindowTest::TearDown();
  }
  // The user's own Cookies folder (where WinInet keeps the cookies it is given).
  static std::string CookiesFolder() { return rt::WithoutTrailingSlash(SpecialFolderPath(CSIDL_COOKIES)); }
  std::string profileFixture;  // a folder of this test's own inside the user's profile folder
};

// The same, with the user's Cookies folder pointed at "Cookies" in the test's scratch folder.
class CookiesTest : public IeTest {
 protected:
  void SetUp() override {
    IeTest::SetUp();
    folder = ts::Scratch() + "\\Cookies";
    rt::CreateFolder(folder);
    redirect = std::make_unique<UserValueFor>(kUserShellFolders, "Cookies", &folder);
  }
  void TearDown() override {
    redirect.reset();
    IeTest::TearDown();
  }
  std::string folder;
  std::unique_ptr<UserValueFor> redirect;
};

}  // namespace ie
