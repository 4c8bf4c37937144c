// Cookies and typed addresses kept under names whose letters the code page may lack. Two programs
// hold this file and run it under their own code page: categories_tests under 1252 (no "Ł", no
// "ソ"; "Ł" spelled "L" by the system's ANSI calls) and codepage_tests under 932 (no "Ł", no "ë";
// "ë" spelled "e"). What the keep-list window listed and the user kept comes through an erase run
// as it was, and so does what a keep list names as the system's ANSI calls spell it (a list another
// program wrote); the neighbours go, and no kept address comes back with its letters changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "erasesettings/form52.h"
#include "iefixture.h"
#include "runtime/files.h"

namespace {

const std::wstring kUsers[] = {L"\u0141ukasz", L"Zo\u00eb", L"\u30bd\u30e9", L"plain"};

// How the system's own ANSI calls spell a name (a look-alike letter where the code page has one).
std::string SystemSpelling(const std::wstring& wide) {
  char buf[512];
  int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), buf, sizeof buf, nullptr, nullptr);
  return std::string(buf, n > 0 ? n : 0);
}

void WriteWide(const std::wstring& path, const std::string& content) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &wrote, nullptr);
  CloseHandle(h);
}

// The content of a file, or "(missing)".
std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(missing)";
  char buf[256];
  DWORD got = 0;
  ReadFile(h, buf, sizeof buf, &got, nullptr);
  CloseHandle(h);
  return std::string(buf, got);
}

// Every string value of the typed-address key, as the registry holds it.
std::vector<std::wstring> TypedAddresses() {
  std::vector<std::wstring> data;
  HKEY k;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\microsoft\\internet explorer\\typedurls", 0, KEY_READ, &k)) return data;
  wchar_t name[256], value[512];
  for (DWORD i = 0;; ++i) {
    DWORD nameLen = 256, size = sizeof value, type = 0;
    if (RegEnumValueW(k, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(value), &size)) break;
    data.emplace_back(value, wcsnlen(value, size / sizeof(wchar_t)));
  }
  RegCloseKey(k);
  std::sort(data.begin(), data.end());
  return data;
}

void Type(const std::wstring& name, const std::wstring& address) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"software\\microsoft\\internet explorer\\typedurls", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                 static_cast<DWORD>((address.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}

class KeepSpellings : public ie::CookiesTest {
 protected:
  std::wstring Cookie(const std::wstring& user, const wchar_t* site) {
    return rt::ToWide(folder) + L"\\" + user + L"@" + site + L"[1].txt";
  }
  // The user keeps, in the keep-list window of a mode, every current entry that holds `kept`.
  static void KeepInTheWindow(const char* mode, const std::string& kept) {
    Form52& k = KeepListWindow().Get();
    k.Load();
    k.Show();
    k.Text1.SetText(mode);
    for (int i = 0; i < k.List1.ListCount(); ++i) k.List1.SetSelected(i, k.List1.List(i).find(kept) != std::string::npos);
    k.orubutton2.PerformClick();
    k.orubutton7.PerformClick();
    EXPECT_FALSE(k.IsLoaded()) << "saved";
  }
  static void KeepAsTheSystemSpells(const char* file, const std::vector<std::wstring>& names) {
    std::string lines;
    for (const std::wstring& n : names) lines += SystemSpelling(n) + "\r\n";
    ts::WriteFile(ts::ProgramDir() + "\\" + file, lines);
  }
  void Erase(const char* code) {
    MainFormInstance().Reset();
    mw::Enable({code});
    Form1& f = Main();
    f.Load();
    f.chameleonButton5_Click();
    for (const std::string& row : mw::DetailRows(f)) EXPECT_EQ(row.find("<FAILED>"), std::string::npos) << row;
  }
};

TEST_F(KeepSpellings, KeptCookiesComeThroughWhateverTheCodePageLacks) {
  std::vector<std::wstring> kept;
  for (const std::wstring& u : kUsers) kept.push_back(u + L"@keep[1].txt");
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"kept in the keep-list window", [] { KeepInTheWindow("1", "@keep"); }},
      {"named as the system's ANSI calls spell them", [&] { KeepAsTheSystemSpells("cookies.vel", kept); }},
  };
  for (const auto& [what, keep] : ways) {
    SCOPED_TRACE(what);
    for (const std::wstring& u : kUsers) {
      WriteWide(Cookie(u, L"keep"), "kept");
      WriteWide(Cookie(u, L"gone"), "gone");
    }
    DeleteFileA((ts::ProgramDir() + "\\cookies.vel").c_str());
    keep();
    Erase("1");
    for (const std::wstring& u : kUsers) {
      SCOPED_TRACE(rt::ToAnsi(u));
      EXPECT_EQ(ReadWide(Cookie(u, L"keep")), "kept");
      EXPECT_EQ(ReadWide(Cookie(u, L"gone")), "(missing)");
    }
  }
}

TEST_F(KeepSpellings, KeptTypedAddressesComeBackAsTheyWereTyped) {
  std::vector<std::wstring> kept;
  for (const std::wstring& u : kUsers) kept.push_back(L"http://" + u + L".example/");
  std::sort(kept.begin(), kept.end());
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"kept in the keep-list window", [] { KeepInTheWindow("2", ".example/"); }},
      {"named as the system's ANSI calls spell them", [&] { KeepAsTheSystemSpells("url.vel", kept); }},
  };
  for (const auto& [what, keep] : ways) {
    SCOPED_TRACE(what);
    int n = 0;
    for (const std::wstring& u : kUsers) {
      Type(L"url" + std::to_wstring(++n), L"http://" + u + L".example/");
      Type(L"url" + std::to_wstring(++n), L"http://" + u + L".gone/");
    }
    DeleteFileA((ts::ProgramDir() + "\\url.vel").c_str());
    keep();
    Erase("0");
    EXPECT_EQ(TypedAddresses(), kept);
  }
}

}  // namespace
