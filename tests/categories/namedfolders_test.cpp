// The folders the categories take from the system (the shell's Cookies folder, the Windows folder
// of the settings with its Recent and temp folders, the shell's record of the user's folders) are
// read by their letters. A folder whose name the code page cannot spell is worked in by its short
// name, or, where it has none, not at all: its row fails. Never in the look-alike folder the
// system's ANSI calls would name instead ("Lukasz" for "\u0141ukasz", another user's).
#include <gtest/gtest.h>

#include <functional>

#include "iefixture.h"
#include "runtime/files.h"
#include "shared/registry.h"

namespace {

using Rows = std::vector<std::string>;

constexpr const char* kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

// The short (8.3) spelling of an existing path, as the system gives it.
std::string ShortSpelling(const std::wstring& path) {
  wchar_t buf[MAX_PATH] = L"";
  DWORD n = GetShortPathNameW(path.c_str(), buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? rt::ToAnsi(std::wstring(buf, n)) : std::string();
}

// A category and where it finds its folder, pointed at one of the test's.
struct Category {
  const char* code;
  // Points the category at the test's folder `base` (by its letters) and returns the category's
  // own folder below it, where its file `file` lies.
  std::function<std::wstring(const std::wstring& base)> point;
  const wchar_t* file;  // none for the cache, whose files go only with their entries
  // Its rows for its folder as the program names it (`folder`), or, when it cannot (`failed`),
  // for the folder as the program shows it.
  std::function<Rows(const std::string& folder, bool erase, bool failed)> rows;
};

class NamedFolders : public ie::IeTest {
 protected:
  void TearDown() override {
    redirects.clear();
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kCurrentVersion, "systemroot");
    ie::IeTest::TearDown();
  }
  // A value of the current user's shell folders, by its letters, put back at the end.
  void Redirect(const char* key, const char* name, const std::wstring* folder) {
    redirects.push_back(std::make_unique<ie::UserValueFor>(key, name, nullptr));
    if (folder) {
      ASSERT_TRUE(reg::WriteWideString(HKEY_CURRENT_USER, key, rt::ToWide(name), *folder));
    }
  }
  std::vector<std::unique_ptr<ie::UserValueFor>> redirects;

  // The category cannot name its folder: both runs say so in its rows, and its file stays.
  void ExpectNothingErased(const Category& c, const std::wstring& folder, const std::wstring& file) {
    Form1& f = Main();
    const std::string shown = rt::ToAnsi(folder);
    f.chameleonButton6_Click();
    EXPECT_EQ(mw::DetailRows(f), c.rows(shown, false, true));
    f.chameleonButton5_Click();
    EXPECT_EQ(mw::DetailRows(f), c.rows(shown, true, true));
    EXPECT_EQ(f.View100.SubItem(1, 1), "Failed");
    EXPECT_EQ(f.txtfilecount.Text(), "0");
    EXPECT_TRUE(ts::WideExists(file)) << "nothing of a folder that cannot be named is erased";
  }
};

TEST_F(NamedFolders, EachCategoryWorksInItsFolderByItsLettersOrFails) {
  settings::Write(settings::kOptionOption, settings::kOptSecureErase, "1");  // index.dat erases only so
  const std::wstring scratch = rt::ToWide(ts::Scratch()), profile = rt::ToWide(profileFixture);
  auto windowsFolder = [](const wchar_t* below) {
    return [below](const std::wstring& base) {
      const std::wstring windows = base + L"\\windows";
      EXPECT_TRUE(reg::WriteWideString(HKEY_LOCAL_MACHINE, kCurrentVersion, L"systemroot", windows));
      return windows + below;
    };
  };
  const Category categories[] = {
      {"1",
       [&](const std::wstring& base) {
         const std::wstring cookies = base + L"\\Cookies";
         Redirect(ie::kUserShellFolders, "Cookies", &cookies);
         return cookies;
       },
       L"a.txt",
       [](const std::string& folder, bool, bool failed) {
         return Rows{"Cookie Files = " + folder + (failed ? "  <FAILED>" : "\\a.txt  <OK>")};
       }},
      {"13", windowsFolder(L"\\Recent"), L"doc.lnk",
       [](const std::string& folder, bool, bool failed) {
         return Rows{"Windows Recent Documents History  <OK>",
                     "Recent Documents File = " + folder + (failed ? "  <FAILED>" : "\\doc.lnk  <OK>")};
       }},
      {"10", windowsFolder(L"\\temp"), L"a.tmp",
       [](const std::string& folder, bool, bool failed) {
         return Rows{"Windows Temp Files = " + folder + (failed ? " <FAILED>" : "\\a.tmp <OK>")};
       }},
      // index.dat: the Cookies folder's own index, and the history beside it (the shell's other
      // records point nowhere). Its folders lie in the user's profile.
      {"4",
       [&](const std::wstring& base) {
         const std::wstring cookies = base + L"\\Cookies";
         Redirect(ie::kUserShellFolders, "Cookies", &cookies);
         Redirect(ie::kShellFolders, "Local Settings", nullptr);
         Redirect(ie::kShellFolders, "Cache", nullptr);
         ts::WriteWideFile(cookies + L"\\index.dat", "cookies' own");
         return base + L"\\Local Settings\\history";
       },
       L"index.dat",
       [](const std::string& folder, bool erase, bool failed) {
         return Rows{std::string("Index.dat  ") + (failed ? "<FAILED>" : "<OK>"),
                     (erase ? "index file Files = " : "index File = ") + folder +
                         (failed ? " <FAILED>" : "\\index.dat <OK>")};
       }},
      // The URL cache's folder: no file of the cache is touched outside it (the cache is empty).
      {"2",
       [&](const std::wstring& base) {
         const std::wstring cache = base + L"\\Temporary Internet Files";
         Redirect(ie::kUserShellFolders, "Cache", &cache);
         return cache;
       },
       nullptr,
       [](const std::string& folder, bool, bool failed) {
         return failed ? Rows{"Internet Explorer Temp File = " + folder + "  <FAILED>"} : Rows{};
       }},
  };
  // Letters of Windows-1252 and of the Japanese code page 932 (where "\u8868" ends in the byte of
  // "\\"), and one of neither ("\u0141").
  const wchar_t* names[] = {L"plain", L"caf\x00e9", L"\x0141ukasz", L"\x0416\x0435\x043d\x044f", L"\x8868"};
  Form1& f = Main();
  f.Load();
  for (const Category& c : categories) {
    for (const wchar_t* name : names) {
      SCOPED_TRACE(std::string("category ") + c.code + ", " + rt::ToAnsi(name));
      bool lossy = false;
      rt::ToAnsi(name, &lossy);
      const bool spelled = !lossy;  // in the code page this program runs under
      redirects.clear();
      for (int code = 0; code <= 24; ++code) settings::Write(settings::kOptionWin, rt::NumberText(code), "0");
      settings::Write(settings::kOptionWin, c.code, "1");
      const std::wstring base = (std::string(c.code) == "4" ? profile : scratch) + L"\\" + name;
      const wchar_t* fileName = c.file ? c.file : L"kept.txt";
      const std::wstring folder = c.point(base), file = folder + L"\\" + fileName;
      ts::WriteWideFile(file, "the user's");
      // The folder the system's ANSI calls would give for it, with a file of another user's.
      const std::string lookAlike = rt::SystemAnsiSpelling(folder);
      const bool hasLookAlike = lookAlike.find('?') == std::string::npos && rt::ToWide(lookAlike) != folder;
      if (GetACP() == 1252 && name[0] == L'\x0141') {
        EXPECT_TRUE(hasLookAlike) << "\"Lukasz\"";
      }
      const std::string lookAlikeFile = lookAlike + "\\" + rt::ToAnsi(fileName);
      if (hasLookAlike) ts::WriteFile(lookAlikeFile, "another user's");

      const std::string named = spelled ? rt::ToAnsi(folder) : ShortSpelling(folder);
      ASSERT_FALSE(named.empty());
      f.chameleonButton6_Click();
      EXPECT_EQ(mw::DetailRows(f), c.rows(named, false, false));
      EXPECT_TRUE(ts::WideExists(file));
      f.chameleonButton5_Click();
      EXPECT_EQ(mw::DetailRows(f), c.rows(named, true, false));
      EXPECT_EQ(f.View100.SubItem(1, 1), "Done");
      EXPECT_EQ(ts::WideExists(file), !c.file) << "the user's own file goes";
      if (hasLookAlike) {
        EXPECT_EQ(ts::ReadFile(lookAlikeFile), "another user's");
      }
      if (spelled) continue;

      // A volume that keeps no short names: the folder cannot be named, and nothing is erased.
      rt::SetShortNamesForTests(false);
      ts::WriteWideFile(file, "the user's");
      if (std::string(c.code) == "4") ts::WriteWideFile(base + L"\\Cookies\\index.dat", "cookies' own");
      ExpectNothingErased(c, folder, file);
      if (hasLookAlike) {
        EXPECT_EQ(ts::ReadFile(lookAlikeFile), "another user's");
      }
      rt::SetShortNamesForTests(true);
    }

    // A folder whose short name is another folder's as well, and opens that one: as one with none.
    SCOPED_TRACE(std::string("category ") + c.code + ", a short name another folder shares");
    redirects.clear();
    const std::wstring parent = (std::string(c.code) == "4" ? profile : scratch) + L"\\shared";
    const ts::ShortNamePair pair = ts::FoldersSharingAShortName(parent, L"\x0141ukasz");
    ASSERT_FALSE(pair.other.empty());
    const std::wstring folder = c.point(pair.other), fileName = c.file ? c.file : L"kept.txt";
    const std::wstring file = folder + L"\\" + fileName;
    ts::WriteWideFile(file, "the user's");
    // The same folder in the folder the short name opens, with another user's file.
    const std::wstring theirs = pair.opened + folder.substr(pair.other.size()) + L"\\" + fileName;
    ts::WriteWideFile(theirs, "another user's");
    ExpectNothingErased(c, folder, file);
    EXPECT_TRUE(ts::WideExists(theirs)) << "nothing of the folder the short name opens is erased";
  }
}

}  // namespace
