// The system's own registry keys, however a key's name spells them, and the keys below them that
// are none of them.
#include "shared/systemkeys.h"

#include <gtest/gtest.h>

namespace {

// IsSystemKeyName accepts full and short hive names in any case, forward slashes, doubled or
// trailing backslashes, and the native \REGISTRY form. This includes user SIDs and their _Classes
// hives, and paths listed down to deep ones such as Winlogon or Uninstall.
TEST(SystemKeys, TheSystemsOwnKeysInTheirSpellings) {
  const wchar_t* const system[] = {
      L"HKEY_CURRENT_USER",
      L"HKCU\\",
      L"HKEY_CURRENT_USER\\Software",
      L"hkey_current_user\\SOFTWARE\\",
      L"HKCU/Software",
      L"HKCU\\\\Software\\\\",
      L"HKCU\\Control Panel",
      L"HKCU\\Environment",
      L"HKCU\\Software\\Microsoft",
      L"HKCU\\Software\\Classes",
      L"HKCU\\Software\\Classes\\CLSID",
      L"HKCU\\Software\\Policies\\Microsoft",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer",
      L"HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
      L"HKEY_LOCAL_MACHINE",
      L"HKLM\\Software",
      L"HKLM\\System",
      L"HKLM\\SAM",
      L"HKLM\\Software\\Microsoft",
      L"HKLM\\Software\\Wow6432Node",
      L"HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
      L"HKLM\\Software\\Classes",
      L"HKLM\\Software\\Classes\\*",
      L"HKLM\\System\\CurrentControlSet",
      L"HKLM\\System\\ControlSet001\\Services",
      L"HKLM\\System\\CurrentControlSet\\Control",
      L"HKEY_USERS",
      L"HKU\\.DEFAULT",
      L"HKEY_USERS\\S-1-5-21-1-2-3-1000",
      L"HKU\\S-1-5-21-1-2-3-1000\\Software",
      L"HKU\\.DEFAULT\\Software\\Microsoft",
      L"HKU\\S-1-5-21-1-2-3-1000_Classes",
      L"HKU\\S-1-5-21-1-2-3-1000_Classes\\Interface",
      L"HKEY_CLASSES_ROOT",
      L"HKCR\\CLSID",
      L"HKCR\\Wow6432Node\\CLSID",
      L"HKCR\\AppID",
      L"HKCR\\Directory",
      L"HKEY_CURRENT_CONFIG\\Software",
      L"\\REGISTRY",
      L"\\REGISTRY\\MACHINE",
      L"\\REGISTRY\\Machine\\SOFTWARE\\Microsoft",
      L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000\\Software",
      L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000_Classes\\CLSID",
  };
  // PrintToString quotes the wide string, so a failure names the exact spelling that was tested.
  for (const wchar_t* name : system) EXPECT_TRUE(IsSystemKeyName(name)) << testing::PrintToString(std::wstring(name));

  // A child of a system key that is not itself listed is no system key (Run\Example, CLSID\{...}).
  // A part with a trailing space, a name without a root, HKEY_DYN_DATA, and "REGISTRY" without its
  // leading backslash are all rejected.
  const wchar_t* const others[] = {
      L"",
      L"Software",  // no root
      L"HKEY_CURRENT_USER\\Software\\Example",
      L"HKCU\\Software\\Microsoft\\Internet Explorer\\TypedURLs",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Example",
      L"HKCU\\Software\\Classes\\.example",
      L"HKCU\\Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}",
      L"HKCU\\Software \\Microsoft",
      L"HKCU\\Network\\Z",
      L"HKLM\\Software\\Example",
      L"HKLM\\Software\\Microsoft\\Example",
      L"HKLM\\System\\CurrentControlSet\\Services\\Example",
      L"HKU\\.DEFAULT\\Software\\Example",
      L"HKCR\\.example",
      L"HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001}",
      L"HKEY_DYN_DATA\\Software",  // no root of the system's
      L"REGISTRY\\MACHINE",
      L"\\REGISTRY\\MACHINE\\Software\\Example",
      L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000\\Software\\Example",
  };
  for (const wchar_t* name : others) EXPECT_FALSE(IsSystemKeyName(name)) << testing::PrintToString(std::wstring(name));
}

// IsSystemKey takes a hive handle plus a path relative to it. An empty path means the hive itself,
// and neither case nor a trailing backslash changes the result. HKEY_CURRENT_CONFIG\System counts
// as a system key here.
TEST(SystemKeys, ByRootAndPath) {
  EXPECT_TRUE(IsSystemKey(HKEY_CURRENT_USER, ""));
  EXPECT_TRUE(IsSystemKey(HKEY_CURRENT_USER, "software\\microsoft\\"));
  EXPECT_TRUE(IsSystemKey(HKEY_LOCAL_MACHINE, "System"));
  EXPECT_TRUE(IsSystemKey(HKEY_USERS, ".DEFAULT"));
  EXPECT_TRUE(IsSystemKey(HKEY_CLASSES_ROOT, "CLSID"));
  EXPECT_TRUE(IsSystemKey(HKEY_CURRENT_CONFIG, "System"));
  EXPECT_FALSE(IsSystemKey(HKEY_CURRENT_USER, "Software\\Example"));
  EXPECT_FALSE(IsSystemKey(HKEY_CLASSES_ROOT, ".example"));
  EXPECT_FALSE(IsSystemKey(nullptr, "Software"));  // no root this knows
}

}  // namespace
