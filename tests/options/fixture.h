// The options window opened from a fresh main window, with the program's language file in the
// scratch program folder; the start-up entry and Internet Explorer's home page start out missing.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/fixture.h"
#include "options/form3.h"
#include "options/form6.h"
#include "runtime/seams.h"
#include "shared/msgform.h"
#include "shared/settings.h"

namespace opt {

inline std::string RunValue(const char* key) { return mw::UserValue(key, settings::kStartupEntry); }
inline bool HasRunValue(const char* key) { return mw::UserValueExists(key, settings::kStartupEntry); }

// A value as the registry holds it: its kind and its bytes (REG_NONE: missing).
struct Stored {
  DWORD kind = REG_NONE;
  std::string bytes;
  bool operator==(const Stored&) const = default;
};

inline void PrintTo(const Stored& v, std::ostream* os) {
  *os << "kind " << v.kind << ", " << ::testing::PrintToString(v.bytes);
}

inline Stored RawValue(HKEY root, const std::string& key, const char* name) {
  Stored v;
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return v;
  char data[512];
  DWORD size = sizeof data, kind = 0;
  if (RegQueryValueExA(k, name, nullptr, &kind, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS)
    v = Stored{kind, std::string(data, size)};
  RegCloseKey(k);
  return v;
}

inline void SetRawValue(HKEY root, const std::string& key, const char* name, const Stored& v) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  if (v.kind == REG_NONE)
    RegDeleteValueA(k, name);
  else
    EXPECT_EQ(RegSetValueExA(k, name, 0, v.kind, reinterpret_cast<const BYTE*>(v.bytes.data()),
                             static_cast<DWORD>(v.bytes.size())),
              ERROR_SUCCESS);
  RegCloseKey(k);
}

inline Stored ExplorerValue(const char* name) { return RawValue(HKEY_CURRENT_USER, settings::kExplorerMain, name); }
inline void SetExplorerValue(const char* name, const Stored& v) {
  SetRawValue(HKEY_CURRENT_USER, settings::kExplorerMain, name, v);
}

// A wide text in UTF-8, so that tests compare letters the code page lacks as they are.
inline std::string Utf8(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// Every value of the settings key and its sub-keys, Internet Explorer's and the two Run keys' values,
// each by its path ("settings\\timer\\value", "explorer\\Start Page", "run0\\..."), read as the
// registry holds it: a text's letters in UTF-8 (ASCII as it is), whatever the code page spells.
inline std::map<std::string, Stored> EveryValue() {
  std::map<std::string, Stored> all;
  std::function<void(HKEY, const std::wstring&, const std::string&)> walk = [&](HKEY root, const std::wstring& path,
                                                                               const std::string& label) {
    HKEY k;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
    wchar_t name[256];
    std::vector<BYTE> data(8192);
    for (DWORD i = 0;; ++i) {
      DWORD n = 256, size = static_cast<DWORD>(data.size()), type = 0;
      if (RegEnumValueW(k, i, name, &n, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
      std::string bytes(reinterpret_cast<const char*>(data.data()), size);
      if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
        bytes = Utf8(std::wstring(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t)));
      all[label + "\\" + Utf8(std::wstring(name, n))] = Stored{type, bytes};
    }
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0; RegEnumKeyW(k, i, name, 256) == ERROR_SUCCESS; ++i) subKeys.push_back(name);
    RegCloseKey(k);
    for (const std::wstring& sub : subKeys) walk(root, path + L"\\" + sub, label + "\\" + Utf8(sub));
  };
  auto wide = [](const std::string& path) { return std::wstring(path.begin(), path.end()); };
  walk(HKEY_LOCAL_MACHINE, wide(settings::kRoot), "settings");
  walk(HKEY_CURRENT_USER, wide(settings::kExplorerMain), "explorer");
  walk(HKEY_CURRENT_USER, wide(settings::kRunKeys[0]), "run0");
  walk(HKEY_CURRENT_USER, wide(settings::kRunKeys[1]), "run1");
  return all;
}

// Whether a key of the settings key is there ("" for the settings key itself).
inline bool SettingsKeyExists(const std::string& subKey) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, settings::KeyPath(subKey).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
    return false;
  RegCloseKey(k);
  return true;
}

inline void ClearUserSettings() {
  for (const char* key : settings::kRunKeys) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
      RegDeleteValueA(k, settings::kStartupEntry);
      RegCloseKey(k);
    }
  }
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, settings::kExplorerMain, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
    RegDeleteValueA(k, settings::kStartPage);
    RegDeleteValueA(k, settings::kWindowTitle);
    RegCloseKey(k);
  }
}

class OptionsTest : public mw::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Forget();
    ClearUserSettings();
    mw::InstallEnglish();
    Main().txtlang.SetText("english.ini");
  }
  void TearDown() override {
    Forget();
    ClearUserSettings();
    MainWindowTest::TearDown();
  }
  static void Forget() {
    OptionsWindow().Reset();
    LanguageEditor().Reset();
    MessageForm().Reset();
  }
  // The options window as the main window's "Options" button opens it.
  Form3& Open() {
    Main().chameleonButton8_Click();
    return OptionsWindow().Get();
  }
};

// Tests that answer the file dialogs with `chosen` (std::nullopt: cancelled) and every message box
// with OK, keeping the texts in `notices`.
class AnsweringTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    forms::SetFileDialogHandler([this](const forms::FileDialogCall& c) -> std::optional<std::string> {
      dialogs.push_back(c);
      return chosen;
    });
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      notices.push_back(c.text);
      return IDOK;
    });
  }
  std::optional<std::string> chosen;
  std::vector<forms::FileDialogCall> dialogs;
  std::vector<std::string> notices;
};

}  // namespace opt
