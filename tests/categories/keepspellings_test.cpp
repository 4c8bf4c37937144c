// Cookies and typed addresses kept under names whose letters the code page may lack. Two programs
// hold this file and run it under their own code page: categories_tests under 1252 (no "Ł", no
// "ソ"; "Ł" spelled "L" by the system's ANSI calls) and codepage_tests under 932 (no "Ł", no "ë";
// "ë" spelled "e"); neither has Hangul, so both spell "한국" and "서울" alike. What the
// keep-list window listed and the user kept comes through an erase run as it was, and a name that
// only shares its spelling with a kept one goes. A keep list that names a name as the system's ANSI
// calls spell it (a list another program wrote) or as earlier versions of the window did ("?" for
// a letter the code page lacks) keeps it as ever, and the names spelled alike with it; the
// neighbours go, and no kept address comes back with its letters changed. A list the window saves
// keeps what it kept, whatever saved it before.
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

// How an editor saved a keep list.
enum class Saved { CodePage, Utf8WithMark, Utf8WithoutMark, Utf16LE, Utf16BE };

std::string SavedAs(Saved form, const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& l : lines) text += l + L"\r\n";
  std::string bytes;
  switch (form) {
    case Saved::CodePage:
      return rt::ToAnsi(text);  // "?" for a letter the code page lacks, as earlier versions wrote it
    case Saved::Utf8WithMark:
      bytes = "\xEF\xBB\xBF";
      [[fallthrough]];
    case Saved::Utf8WithoutMark: {
      const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
      std::string utf8(n, '\0');
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
      return bytes + utf8;
    }
    case Saved::Utf16LE:
    case Saved::Utf16BE: {
      const bool be = form == Saved::Utf16BE;
      bytes = be ? "\xFE\xFF" : "\xFF\xFE";
      for (wchar_t c : text) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        bytes += be ? std::string{hi, lo} : std::string{lo, hi};
      }
      return bytes;
    }
  }
  return bytes;
}

// Whether an erase run keeps a name by the keep list as it stands, matched as the erase run matches
// it: the cookies by each line as read, the typed addresses by each line trimmed.
bool KeptByTheList(const char* file, const std::wstring& name) {
  std::vector<rt::UserLine> lines;
  EXPECT_EQ(rt::ReadUserText(ts::ProgramDir() + "\\" + file, lines), rt::UserTextRead::Read);
  const bool addresses = std::string(file) == "url.vel";
  for (const rt::UserLine& l : lines)
    if (addresses ? rt::KeepLineNames(rt::TrimmedLine(l), name) : rt::KeepLineNames(l, name)) return true;
  return false;
}

class KeepSpellings : public ie::CookiesTest {
 protected:
  std::wstring Cookie(const std::wstring& user, const wchar_t* site) {
    return rt::ToWide(folder) + L"\\" + user + L"@" + site + L"[1].txt";
  }
  // The user keeps, in the keep-list window of a mode, the current entries of these names; the
  // keep list shows, before, the names `shown` (in any order) where they are given.
  static void KeepInTheWindow(const char* mode, const std::vector<std::wstring>& names,
                              const std::vector<std::wstring>* shown = nullptr) {
    Form52& k = KeepListWindow().Get();
    k.Load();
    k.Show();
    k.Text1.SetText(mode);
    if (shown) {
      std::vector<std::wstring> listed, expected = *shown;
      for (int i = 0; i < k.List2.ListCount(); ++i) listed.push_back(k.List2.WideList(i));
      std::sort(listed.begin(), listed.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(listed, expected) << "the keep list shows each line by the letters it keeps";
    }
    int chosen = 0;
    for (int i = 0; i < k.List1.ListCount(); ++i) {
      const std::wstring entry = k.List1.WideList(i);
      const bool choose = std::find(names.begin(), names.end(), entry) != names.end();
      chosen += choose;
      k.List1.SetSelected(i, choose);
    }
    EXPECT_EQ(chosen, static_cast<int>(names.size())) << "the current list holds each name to keep";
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

// The keep-list window's save keeps what each line of the list kept, whatever saved the list and
// whatever the user adds (a name the code page spells, one whose letters it lacks): a line of the
// code page as it stands, with every reading it has (one that is valid UTF-8 reads as UTF-8 too: a
// list saved so without its mark, or, under 932, half-width katakana such as "\uff83\uff7d"), a
// line of letters by those letters only; and a name it did not keep stays not kept.
TEST_F(KeepSpellings, TheWindowsSaveKeepsWhatEveryLineKeptWhateverSavedTheList) {
  // Bytes that spell letters of the code page and are valid UTF-8 as well ("\u00fd").
  const std::wstring dual = rt::ToWide("\xC3\xBD");
  ASSERT_EQ(rt::ToAnsi(dual), "\xC3\xBD");
  std::vector<std::wstring> users(std::begin(kUsers), std::end(kUsers));
  users.push_back(dual);
  std::vector<std::wstring> lines, names;
  for (const std::wstring& u : users) {
    lines.push_back(u + L"@keep[1].txt");
    lines.push_back(rt::ToWide(rt::ToAnsi(u)) + L"@old[1].txt");        // as earlier versions spelled it
    lines.push_back(rt::ToWide(SystemSpelling(u)) + L"@sys[1].txt");    // as the system's ANSI calls spell it
  }
  users.push_back(kTwin);
  users.push_back(L"\u00fd");
  for (const std::wstring& u : users)
    for (const wchar_t* site : {L"keep", L"old", L"sys", L"gone"}) names.push_back(u + L"@" + site + L"[1].txt");
  std::vector<std::wstring> spelled;  // the lines the code page spells: such a list may stay in it
  for (const std::wstring& l : lines) {
    bool lossy = false;
    rt::ToAnsi(l, &lossy);
    if (!lossy) spelled.push_back(l);
  }
  const struct {
    const char* what;
    Saved form;
    const std::vector<std::wstring>& lines;
  } forms[] = {
      {"in the code page", Saved::CodePage, lines},
      {"UTF-8 with its mark", Saved::Utf8WithMark, lines},
      {"UTF-8 with its mark, in letters the code page spells", Saved::Utf8WithMark, spelled},
      {"UTF-8 without its mark", Saved::Utf8WithoutMark, lines},
      {"UTF-16 LE", Saved::Utf16LE, lines},
      {"UTF-16 BE", Saved::Utf16BE, lines},
  };
  const std::pair<const char*, std::wstring> additions[] = {
      {"nothing added", L""},
      {"a name the code page spells added", L"plain@new[1].txt"},
      {"a name whose letters the code page lacks added", L"\ud55c\uad6d@new[1].txt"},
  };
  for (const char* mode : {"1", "2"}) {
    const char* file = *mode == '1' ? "cookies.vel" : "url.vel";
    for (const auto& saved : forms) {
      for (const auto& [what, added] : additions) {
        SCOPED_TRACE(std::string(file) + ", " + saved.what + ", " + what);
        ts::WriteFile(ts::ProgramDir() + "\\" + file, SavedAs(saved.form, saved.lines));
        std::vector<bool> before;
        for (const std::wstring& n : names) before.push_back(KeptByTheList(file, n));
        ASSERT_TRUE(KeptByTheList(file, kUsers[0] + L"@old[1].txt"));
        ASSERT_FALSE(KeptByTheList(file, L"plain@gone[1].txt"));
        if (!added.empty()) {
          if (*mode == '1') WriteWide(rt::ToWide(folder) + L"\\" + added, "new");
          else Type(L"url1", added);
        }
        // The window shows each line by the letters the erase run and the save take it by: a list
        // saved in the code page as the code page spells it, any other by its letters (a list
        // saved as UTF-8 without its mark too, never by the code page's reading of its bytes).
        std::vector<std::wstring> shown;
        for (const std::wstring& l : saved.lines)
          shown.push_back(saved.form == Saved::CodePage ? rt::ToWide(rt::ToAnsi(l)) : l);
        KeepInTheWindow(mode, added.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{added}, &shown);
        // A kept address is also typed back, so a line of the typed addresses that must go into
        // UTF-8 keeps one of its two readings: the code page's, in a list saved in the code page.
        bool lossy = false;
        rt::ToAnsi(added, &lossy);
        const bool oneReading = *mode == '2' && saved.form == Saved::CodePage && lossy;
        for (size_t i = 0; i < names.size(); ++i) {
          const bool utf8Reading = names[i].rfind(L"\u00fd@", 0) == 0;
          EXPECT_EQ(KeptByTheList(file, names[i]), before[i] && !(oneReading && utf8Reading))
              << rt::ToAnsi(names[i]) << ", kept before: " << before[i];
        }
        if (!added.empty()) {
          EXPECT_TRUE(KeptByTheList(file, added));
        }
        rt::DeleteTree(folder);
        rt::CreateFolder(folder);
        RegDeleteTreeA(HKEY_CURRENT_USER, ie::kTypedUrls);
      }
    }
  }
}

// A keep list saved as UTF-8 without its mark, as today's editors save it: after the user keeps a
// name whose letters the code page lacks in the window as well, the erase run still keeps the
// address typed and the cookie kept before, in their own letters, and the one just kept.
TEST_F(KeepSpellings, AListSavedAsUtf8WithoutItsMarkKeepsItsNamesThroughTheWindowsSave) {
  // Neither code page has Hangul (932 has Cyrillic), so the list is then saved as UTF-8.
  const std::wstring lodz = L"http://\u0142\u00f3d\u017a.example/", korean = L"http://" + kUsers[4] + L".example/";
  Type(L"url1", lodz);
  Type(L"url2", korean);
  Type(L"url3", L"http://gone.example/");
  ts::WriteFile(ts::ProgramDir() + "\\url.vel", SavedAs(Saved::Utf8WithoutMark, {lodz}));
  const std::vector<std::wstring> shownAddresses = {lodz};
  KeepInTheWindow("2", {korean}, &shownAddresses);
  Erase("0");
  std::vector<std::wstring> typed = TypedAddresses();
  std::sort(typed.begin(), typed.end());
  std::vector<std::wstring> kept = {lodz, korean};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(typed, kept) << "the kept addresses, each once and in its own letters, and nothing else";

  const std::wstring lukasz = kUsers[0], korea = kUsers[4];
  for (const std::wstring& u : {lukasz, korea}) {
    WriteWide(Cookie(u, L"keep"), "kept");
    WriteWide(Cookie(u, L"gone"), "gone");
  }
  ts::WriteFile(ts::ProgramDir() + "\\cookies.vel", SavedAs(Saved::Utf8WithoutMark, {lukasz + L"@keep[1].txt"}));
  const std::vector<std::wstring> shownCookies = {lukasz + L"@keep[1].txt"};
  KeepInTheWindow("1", {korea + L"@keep[1].txt"}, &shownCookies);
  Erase("1");
  for (const std::wstring& u : {lukasz, korea}) {
    SCOPED_TRACE(rt::ToAnsi(u));
    EXPECT_EQ(ReadWide(Cookie(u, L"keep")), "kept");
    EXPECT_EQ(ReadWide(Cookie(u, L"gone")), "(missing)");
  }
}

}  // namespace
