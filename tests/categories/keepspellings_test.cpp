// Cookies and typed addresses kept under names whose letters the code page may lack. Two programs
// hold this file and run it under their own code page: categories_tests under 1252 (no "Ł", no
// "ソ"; "Ł" spelled "L" by the system's ANSI calls) and codepage_tests under 932 (no "Ł", no "ë";
// "ë" spelled "e"); neither has Hangul, so both spell "한국" and "서울" alike. What the
// keep-list window listed and the user kept comes through an erase run as it was, and a name that
// only shares its spelling with a kept one goes. A keep list that names a name as the system's ANSI
// calls spell it (a list another program wrote) or as earlier versions of the window did ("?" for
// a letter the code page lacks) keeps it as ever, and the names spelled alike with it; the
// neighbours go, and no kept address comes back with its letters changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "erasesettings/form52.h"
#include "iefixture.h"
#include "runtime/files.h"

namespace {

const std::wstring kUsers[] = {L"\u0141ukasz", L"Zo\u00eb", L"\u30bd\u30e9", L"plain", L"\ud55c\uad6d"};
// A user whose name the code page spells as it spells a kept one's, and whose traces the user did
// not keep.
const std::wstring kTwin = L"\uc11c\uc6b8";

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
  // The user keeps, in the keep-list window of a mode, the current entries of these names.
  static void KeepInTheWindow(const char* mode, const std::vector<std::wstring>& names) {
    Form52& k = KeepListWindow().Get();
    k.Load();
    k.Show();
    k.Text1.SetText(mode);
    for (int i = 0; i < k.List1.ListCount(); ++i) {
      const std::wstring entry = k.List1.WideList(i);
      k.List1.SetSelected(i, std::find(names.begin(), names.end(), entry) != names.end());
    }
    k.orubutton2.PerformClick();
    k.orubutton7.PerformClick();
    EXPECT_FALSE(k.IsLoaded()) << "saved";
  }
  // A keep list in the code page, each name spelled as `spell` spells it.
  static void KeepSpelled(const char* file, const std::vector<std::wstring>& names,
                          const std::function<std::string(const std::wstring&)>& spell) {
    std::string lines;
    for (const std::wstring& n : names) lines += spell(n) + "\r\n";
    ts::WriteFile(ts::ProgramDir() + "\\" + file, lines);
  }
  // The ways a name comes onto a keep list, and whether the twin, spelled alike, is kept with it.
  struct Way {
    const char* what;
    std::function<void()> keep;
    bool twinKept;
  };
  static std::vector<Way> Ways(const char* mode, const char* file, const std::vector<std::wstring>& kept) {
    auto shown = [](const std::wstring& n) { return rt::ToAnsi(n); };
    return {
        {"kept in the keep-list window", [=] { KeepInTheWindow(mode, kept); }, false},
        {"named as the system's ANSI calls spell them", [=] { KeepSpelled(file, kept, SystemSpelling); }, true},
        {"named as an earlier version of the window spelled them", [=] { KeepSpelled(file, kept, shown); }, true},
        {"an earlier version's list, with a name kept in the window since",
         [=] {
           KeepSpelled(file, std::vector<std::wstring>(kept.begin() + 1, kept.end()), shown);
           KeepInTheWindow(mode, {kept.front()});
         },
         true},
    };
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
  for (const Way& way : Ways("1", "cookies.vel", kept)) {
    SCOPED_TRACE(way.what);
    for (const std::wstring& u : kUsers) {
      WriteWide(Cookie(u, L"keep"), "kept");
      WriteWide(Cookie(u, L"gone"), "gone");
    }
    WriteWide(Cookie(kTwin, L"keep"), "twin");
    DeleteFileA((ts::ProgramDir() + "\\cookies.vel").c_str());
    way.keep();
    Erase("1");
    for (const std::wstring& u : kUsers) {
      SCOPED_TRACE(rt::ToAnsi(u));
      EXPECT_EQ(ReadWide(Cookie(u, L"keep")), "kept");
      EXPECT_EQ(ReadWide(Cookie(u, L"gone")), "(missing)");
    }
    EXPECT_EQ(ReadWide(Cookie(kTwin, L"keep")), way.twinKept ? "twin" : "(missing)") << "spelled as a kept one";
    DeleteFileW(Cookie(kTwin, L"keep").c_str());
  }
}

TEST_F(KeepSpellings, KeptTypedAddressesComeBackAsTheyWereTyped) {
  std::vector<std::wstring> kept;
  for (const std::wstring& u : kUsers) kept.push_back(L"http://" + u + L".example/");
  const std::wstring twin = L"http://" + kTwin + L".example/";
  for (const Way& way : Ways("2", "url.vel", kept)) {
    SCOPED_TRACE(way.what);
    int n = 0;
    for (const std::wstring& u : kUsers) {
      Type(L"url" + std::to_wstring(++n), L"http://" + u + L".example/");
      Type(L"url" + std::to_wstring(++n), L"http://" + u + L".gone/");
    }
    Type(L"url" + std::to_wstring(++n), twin);
    DeleteFileA((ts::ProgramDir() + "\\url.vel").c_str());
    way.keep();
    Erase("0");
    std::vector<std::wstring> expected = kept;
    if (way.twinKept) expected.push_back(twin);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TypedAddresses(), expected);
  }
}

}  // namespace
