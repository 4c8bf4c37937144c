// The keep-list window in both modes: what the lists show, Add, Delete, Select All, Refresh, and
// the two keep-list files byte for byte, with a failed write that keeps the old file.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runtime/textfile.h"

namespace {

using es::Lines;
using namespace std::string_literals;
using es::SettingsWindowTest;

// The entries of a shown list as its window shows them, by their letters.
std::vector<std::wstring> Shown(const forms::ListBox& list) {
  std::vector<std::wstring> shown;
  EXPECT_NE(list.hWnd(), nullptr);
  for (int i = 0; i < list.ListCount(); ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list.hWnd(), LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list.hWnd(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    EXPECT_EQ(text, list.WideList(i)) << "the window shows what the list holds";
    shown.push_back(std::move(text));
  }
  return shown;
}

// An address typed into Internet Explorer, as it keeps it: in its own letters.
void Typed(const std::wstring& name, const std::wstring& address) {
  HKEY k;
  const std::wstring key = rt::ToWide(Form52::kTypedUrls);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                 static_cast<DWORD>((address.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}

class KeepList : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    cookies_ = SpecialFolderPath(CSIDL_COOKIES);  // the folder is there, empty
    ASSERT_FALSE(cookies_.empty());
    rt::DeleteTree(cookies_);
    rt::CreateFolder(cookies_);
    RegDeleteTreeA(HKEY_CURRENT_USER, Form52::kTypedUrls);
  }
  void TearDown() override {
    rt::DeleteTree(cookies_);
    rt::CreateFolder(cookies_);
    RegDeleteTreeA(HKEY_CURRENT_USER, Form52::kTypedUrls);
    SettingsWindowTest::TearDown();
  }
  // The settings window's "View" beside the cookie box (mode 1) or the typed-address box (mode 2).
  Form52& View(int mode) {
    Form2& f = Open();
    (mode == 1 ? f.chameleonButton6 : f.chameleonButton7).PerformClick();
    return KeepListWindow().Get();
  }
  std::string File(const char* name) { return ts::ProgramDir() + "\\" + name; }
  // The window's notices, each answered with OK.
  void CollectNotices() {
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      notices.push_back(c.text);
      return IDOK;
    });
  }
  Lines notices;
  std::string cookies_;
};

TEST_F(KeepList, CookieModeListsTheCookieFilesAndTheKeptOnes) {
  for (const char* c : {"user@site.txt", "user@Bank.txt", "user@ads.txt"}) ts::WriteFile(cookies_ + "\\" + c, "cookie");
  ts::WriteFile(cookies_ + "\\index.dat", "not a cookie file");
  ts::WriteFile(ts::ProgramDir() + "\\eraselog.txt", "the log");
  ts::WriteFile(File("cookies.vel"), "user@bank.txt\r\n\r\n  user@old.txt \r\n   \r\n");
  Form52& k = View(1);
  EXPECT_TRUE(k.IsLoaded());
  EXPECT_TRUE(es::IsTopmost(k.hWnd()));
  EXPECT_EQ(es::WindowText(k.hWnd()), "Keep List");
  EXPECT_EQ(k.Label1[1].Caption(), "Current List");
  EXPECT_EQ(k.orubutton3.Caption(), " Delete");
  EXPECT_EQ(k.orubutton2.Caption(), "Add");
  EXPECT_EQ(k.orubutton7.Caption(), "  OK");
  EXPECT_EQ(k.Text1.Text(), "1");
  EXPECT_EQ(k.List1.Items(), (Lines{"user@ads.txt", "user@Bank.txt", "user@site.txt"}));
  EXPECT_EQ(k.List2.Items(), (Lines{"  user@old.txt ", "user@bank.txt"}));
  // The settings window stays open, topmost and enabled.
  EXPECT_TRUE(ErasingSettings()->IsLoaded());
  EXPECT_TRUE(IsWindowEnabled(ErasingSettings()->hWnd()));
  // Add: the selected entries, never one the keep list holds already in another case or with blanks.
  k.List1.SetSelected(1, true);
  k.List1.SetSelected(2, true);
  k.orubutton2.PerformClick();
  EXPECT_EQ(k.List2.Items(), (Lines{"  user@old.txt ", "user@bank.txt", "user@site.txt"}));
  // Delete: the selected kept entries, adjacent ones together.
  for (int i : {0, 1}) k.List2.SetSelected(i, true);
  k.orubutton3.PerformClick();
  EXPECT_EQ(k.List2.Items(), (Lines{"user@site.txt"}));
  // Refresh keeps the unsaved keep list.
  ts::WriteFile(cookies_ + "\\user@new.txt", "cookie");
  k.orubutton11.PerformClick();
  EXPECT_EQ(k.List1.ListCount(), 4);
  EXPECT_EQ(k.List2.Items(), (Lines{"user@site.txt"}));
  k.chameleonButton2.PerformClick();  // Select All of the keep list
  EXPECT_EQ(k.List2.SelCount(), 1);
  SendMessageA(k.orubutton7.hWnd(), BM_CLICK, 0, 0);  // OK
  EXPECT_FALSE(KeepListWindow().IsLoaded());
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), "user@site.txt\r\n");
  EXPECT_FALSE(ts::Exists(File("url.vel")));
}

TEST_F(KeepList, TypedAddressModeListsEveryAddressAndWritesTheKeptOnesTrimmed) {
  mw::SetUserValue(Form52::kTypedUrls, "url1", "http://www.example.com/");
  mw::SetUserValue(Form52::kTypedUrls, "url2", " http://bank.example/ ");
  mw::SetUserValue(Form52::kTypedUrls, "url3", "");
  mw::SetUserValue(Form52::kTypedUrls, "url4", "ftp://files.example/");
  Form52& k = View(2);
  EXPECT_EQ(k.List1.Items(), (Lines{"ftp://files.example/", "http://bank.example/", "http://www.example.com/"}));
  EXPECT_TRUE(k.List2.Items().empty());
  k.chameleonButton1.PerformClick();  // Select All of the current list
  EXPECT_EQ(k.List1.SelCount(), 3);
  k.orubutton2.PerformClick();
  k.orubutton2.PerformClick();  // twice: no duplicates
  EXPECT_EQ(k.List2.Items(), k.List1.Items());
  k.List2.AddItem("   ");
  k.List2.AddItem(" http://padded.example/ ");
  k.orubutton7.PerformClick();
  // In the order the list shows (sorted, the padded one first), each trimmed, the blank one left out.
  EXPECT_EQ(ts::ReadFile(File("url.vel")),
            "http://padded.example/\r\nftp://files.example/\r\nhttp://bank.example/\r\nhttp://www.example.com/\r\n");
  EXPECT_FALSE(ts::Exists(File("cookies.vel")));
}

TEST_F(KeepList, AnEmptyKeepListIsAnEmptyFileAndCancelWritesNothing) {
  ts::WriteFile(File("url.vel"), "http://kept.example/\r\n");
  SetFileAttributesA(File("url.vel").c_str(), FILE_ATTRIBUTE_READONLY);
  Form52& k = View(2);
  ASSERT_EQ(k.List2.Items(), (Lines{"http://kept.example/"}));
  k.List2.SetSelected(0, true);
  SendMessageA(k.List2.hWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));  // a double click deletes
  SendMessageA(k.List2.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(k.List2.ListCount(), 0);
  k.orubutton10.PerformClick();  // Cancel
  EXPECT_EQ(ts::ReadFile(File("url.vel")), "http://kept.example/\r\n");
  Form52& again = View(2);
  ASSERT_EQ(again.List2.ListCount(), 1);
  again.List2.RemoveItem(0);
  again.orubutton7.PerformClick();
  EXPECT_TRUE(ts::Exists(File("url.vel")));
  EXPECT_EQ(ts::ReadFile(File("url.vel")), "");
}

// The keep list cannot be written: the old file stays, OK says so, and the window stays open with
// the user's edits until a later OK writes them.
TEST_F(KeepList, AFailedWriteSaysSoAndKeepsTheOldFileAndTheWindow) {
  CollectNotices();
  ts::WriteFile(cookies_ + "\\user@site.txt", "cookie");
  ts::WriteFile(File("cookies.vel"), "user@bank.txt\r\n");
  Form52& k = View(1);
  k.List1.SetSelected(0, true);
  k.orubutton2.PerformClick();
  // Another program holds the old file, read-only, hidden and system, without letting it be replaced.
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesA(File("cookies.vel").c_str(), kept));
  HANDLE h = CreateFileA(File("cookies.vel").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  k.orubutton7.PerformClick();
  CloseHandle(h);
  EXPECT_EQ(notices, (Lines{"The keep list could not be saved, and the file that was there is unchanged. Close the "
                            "program that holds it and press OK again:\r\n" + File("cookies.vel")}));
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), "user@bank.txt\r\n");
  EXPECT_EQ(GetFileAttributesA(File("cookies.vel").c_str()) & kept, kept) << "unchanged, as the notice says";
  EXPECT_FALSE(ts::Exists(File("cookies.vel.~new")));
  ASSERT_TRUE(KeepListWindow().IsLoaded());
  EXPECT_EQ(k.List2.Items(), (Lines{"user@bank.txt", "user@site.txt"}));
  k.orubutton7.PerformClick();  // the file is free again
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FALSE(KeepListWindow().IsLoaded());
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), "user@bank.txt\r\nuser@site.txt\r\n");
}

// An address with a line break would read back as two, one longer than a keep-file line would make
// the whole file unreadable: Add refuses them with a word, and OK never writes one.
TEST_F(KeepList, EntriesTheKeepFileCannotHoldAreRefused) {
  CollectNotices();
  const std::string longest = "http://long.example/" + std::string(rt::kMaxLineLength - 20, 'x');
  ASSERT_EQ(longest.size(), rt::kMaxLineLength);
  mw::SetUserValue(Form52::kTypedUrls, "url1", "http://www.example.com/");
  mw::SetUserValue(Form52::kTypedUrls, "url2", "http://a.example/\r\nhttp://b.example/");
  mw::SetUserValue(Form52::kTypedUrls, "url3", "http://c.example/\nhttp://d.example/");
  mw::SetUserValue(Form52::kTypedUrls, "url4", "http://e.example/\r");
  mw::SetUserValue(Form52::kTypedUrls, "url5", longest + "y");
  mw::SetUserValue(Form52::kTypedUrls, "url6", longest);
  Form52& k = View(2);
  ASSERT_EQ(k.List1.ListCount(), 6);
  k.chameleonButton1.PerformClick();
  k.orubutton2.PerformClick();
  EXPECT_EQ(notices, (Lines{"An entry that holds a line break, or is longer than 64 KiB, cannot be kept: it was not added "
                            "to the keep list."}));
  EXPECT_EQ(k.List2.Items(), (Lines{longest, "http://www.example.com/"}));
  // Such an entry in the keep list all the same is never left out unsaid: OK saves nothing and
  // selects it, for the user to delete.
  notices.clear();
  k.List2.AddItem("http://f.example/\nhttp://g.example/");
  k.orubutton7.PerformClick();
  EXPECT_EQ(notices, (Lines{"The keep list holds an entry with a line break, or longer than 64 KiB, which its file "
                            "cannot hold, so it was not saved. The entry is selected: delete it and press OK again."}));
  ASSERT_TRUE(KeepListWindow().IsLoaded());
  EXPECT_FALSE(ts::Exists(File("url.vel")));
  EXPECT_EQ(k.List2.SelCount(), 1);
  k.orubutton3.PerformClick();
  k.orubutton7.PerformClick();
  EXPECT_FALSE(KeepListWindow().IsLoaded());
  EXPECT_EQ(ts::ReadFile(File("url.vel")), longest + "\r\nhttp://www.example.com/\r\n");
  std::vector<std::string> lines;
  EXPECT_TRUE(rt::ReadLines(File("url.vel"), lines));
  EXPECT_EQ(lines, (Lines{longest, "http://www.example.com/"}));
}

// A keep list saved by any editor shows every entry it holds, and OK writes each of them back:
// in the program's own format where the code page spells them, in their own letters where not.
TEST_F(KeepList, AKeepListSavedInAnyEditorLosesNoEntry) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::wstring> shown;  // by the letters the erase run takes each line by
    std::string written;
    int mode = 1;
  } cases[] = {
      {"LF", "user@a.txt\nuser@b.txt\n", {L"user@a.txt", L"user@b.txt"}, "user@a.txt\r\nuser@b.txt\r\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFzo\xC3\xAB@a.txt\r\n", {L"zo\u00EB@a.txt"}, "zo\xEB@a.txt\r\n"},
      {"UTF-16, a letter the code page lacks", "\xFF\xFE\xBD\x30@\0a\0.\0t\0x\0t\0\r\0\n\0u\0@\0b\0\n\0"s,
       {L"u@b", L"\u30BD@a.txt"}, "\xEF\xBB\xBFu@b\r\n\xE3\x82\xBD@a.txt\r\n"},
      // Saved as UTF-8 without its mark, as today's editors save it: shown as the letters it spells
      // as UTF-8, and written back as it stands (so it keeps what it kept).
      {"UTF-8 without its mark", "\xC5\x82ukasz@example\r\n", {L"\u0142ukasz@example"}, "\xC5\x82ukasz@example\r\n"},
      {"UTF-8 without its mark, typed addresses", "http://\xC5\x82\xC3\xB3" "d\xC5\xBA.example/\r\n",
       {L"http://\u0142\u00F3" L"d\u017A.example/"}, "http://\xC5\x82\xC3\xB3" "d\xC5\xBA.example/\r\n", 2},
      // In the code page (a line is no UTF-8): each line as the code page reads it, that one too
      // whose bytes happen to form UTF-8.
      {"the code page, a line that reads as UTF-8 too", "caf\xE9@y.txt\r\nx\xC3\xBD@x.txt\r\n",
       {L"caf\u00E9@y.txt", L"x\u00C3\u00BD@x.txt"}, "caf\xE9@y.txt\r\nx\xC3\xBD@x.txt\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* file = c.mode == 1 ? "cookies.vel" : "url.vel";
    ts::WriteFile(File(file), c.bytes);
    Form52& k = View(c.mode);
    EXPECT_EQ(Shown(k.List2), c.shown);
    k.orubutton7.PerformClick();
    EXPECT_FALSE(KeepListWindow().IsLoaded());
    EXPECT_EQ(ts::ReadFile(File(file)), c.written);
    ErasingSettings()->chameleonButton4.PerformClick();
  }
}

// A line of a list saved as UTF-8 without its mark that the user deletes goes, and one the user
// adds beside it is kept by its letters; the other lines keep what they kept.
TEST_F(KeepList, ALineOfAUtf8ListIsDeletedAsShown) {
  const std::wstring lodz = L"http://\u0142\u00F3" L"d\u017A.example/", cafe = L"http://caf\u00E9.example/";
  Typed(L"url1", cafe);
  ts::WriteFile(File("url.vel"), "http://\xC5\x82\xC3\xB3" "d\xC5\xBA.example/\r\nhttp://\xC5\xBCuk.example/\r\n");
  Form52& k = View(2);
  ASSERT_EQ(Shown(k.List2), (std::vector<std::wstring>{lodz, L"http://\u017Cuk.example/"}));
  for (int i = 0; i < k.List2.ListCount(); ++i) k.List2.SetSelected(i, k.List2.WideList(i) == lodz);
  k.orubutton3.PerformClick();
  for (int i = 0; i < k.List1.ListCount(); ++i) k.List1.SetSelected(i, k.List1.WideList(i) == cafe);
  k.orubutton2.PerformClick();
  EXPECT_EQ(Shown(k.List2), (std::vector<std::wstring>{cafe, L"http://\u017Cuk.example/"}));
  k.orubutton7.PerformClick();
  std::vector<rt::UserLine> lines;
  ASSERT_EQ(rt::ReadUserText(File("url.vel"), lines), rt::UserTextRead::Read);
  std::vector<std::wstring> kept;
  for (const rt::UserLine& l : lines) kept.push_back(rt::LettersOf(l, rt::SavedAsUtf8(lines)));
  EXPECT_EQ(kept, (std::vector<std::wstring>{cafe, L"http://\u017Cuk.example/"}))
      << "each by the letters it was shown by: a code-page line added to a list saved as UTF-8 keeps it UTF-8";
}

// Each cookie's file name and each typed address by its letters: the current list shows it, Add
// keeps the one chosen and never another that the code page spells alike, and OK writes it so
// that it reads back as itself (in the code page where it spells it, else as UTF-8), unsaid.
TEST_F(KeepList, EachNameIsShownKeptAndWrittenByItsLetters) {
  CollectNotices();
  const std::wstring mail = L"\u043F\u043E\u0447\u0442\u0430", parcel = L"\u043F\u0430\u043A\u0435\u0442";
  const std::string mail8 = "\xD0\xBF\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0";
  struct Case {
    const char* what;
    int mode;
    std::vector<std::wstring> current;  // on the machine, in the list's order
    std::wstring chosen;                // the one the user keeps
    std::string written;                // the keep file then
  } cases[] = {
      {"plain", 1, {L"user@site.txt"}, L"user@site.txt", "user@site.txt\r\n"},
      {"a letter of the code page", 1, {L"zo\u00E9@site.txt"}, L"zo\u00E9@site.txt", "zo\xE9@site.txt\r\n"},
      {"letters the code page lacks", 1, {L"\u0416\u65E5@site.txt"}, L"\u0416\u65E5@site.txt",
       "\xEF\xBB\xBF\xD0\x96\xE6\x97\xA5@site.txt\r\n"},
      {"two names the code page spells alike", 1, {parcel + L"@site.txt", mail + L"@site.txt"}, mail + L"@site.txt",
       "\xEF\xBB\xBF" + mail8 + "@site.txt\r\n"},
      {"a plain address", 2, {L"http://plain.example/"}, L"http://plain.example/", "http://plain.example/\r\n"},
      {"an address with a letter of the code page", 2, {L"http://caf\u00E9.example/"}, L"http://caf\u00E9.example/",
       "http://caf\xE9.example/\r\n"},
      {"two addresses the code page spells alike", 2,
       {L"http://" + parcel + L".example/", L"http://" + mail + L".example/"}, L"http://" + mail + L".example/",
       "\xEF\xBB\xBFhttp://" + mail8 + ".example/\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int n = 0;
    for (const std::wstring& name : c.current) {
      if (c.mode == 1) CloseHandle(CreateFileW((rt::ToWide(cookies_) + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      else Typed(L"url" + std::to_wstring(++n), name);
    }
    const char* file = c.mode == 1 ? "cookies.vel" : "url.vel";
    Form52& k = View(c.mode);
    EXPECT_EQ(Shown(k.List1), c.current);
    for (int i = 0; i < k.List1.ListCount(); ++i) k.List1.SetSelected(i, k.List1.WideList(i) == c.chosen);
    k.orubutton2.PerformClick();
    EXPECT_EQ(Shown(k.List2), std::vector<std::wstring>{c.chosen});
    k.orubutton7.PerformClick();
    EXPECT_EQ(ts::ReadFile(File(file)), c.written);
    // Opened again, the window shows the kept one as itself.
    EXPECT_EQ(Shown(View(c.mode).List2), std::vector<std::wstring>{c.chosen});
    KeepListWindow()->orubutton10.PerformClick();
    ErasingSettings()->chameleonButton4.PerformClick();
    rt::DeleteTree(cookies_);
    rt::CreateFolder(cookies_);
    RegDeleteTreeA(HKEY_CURRENT_USER, Form52::kTypedUrls);
    DeleteFileA(File(file).c_str());
  }
  EXPECT_TRUE(notices.empty());
}

// A keep list of an earlier version holds names as the code page spells them ("?" for a letter it
// lacks, or a look-alike letter): each line is shown and written back as it stands, so it keeps
// what it kept, beside a name kept by its letters since.
TEST_F(KeepList, AnEarlierVersionsKeepListKeepsItsLinesAsTheyStand) {
  const std::wstring mail = L"http://\u043F\u043E\u0447\u0442\u0430.example/";
  Typed(L"url1", mail);
  Typed(L"url2", L"http://\u043F\u0430\u043A\u0435\u0442.example/");
  ts::WriteFile(File("url.vel"), "http://?????.example/\r\nhttp://Lukasz.example/\r\n");
  Form52& k = View(2);
  EXPECT_EQ(Shown(k.List2), (std::vector<std::wstring>{L"http://?????.example/", L"http://Lukasz.example/"}));
  for (int i = 0; i < k.List1.ListCount(); ++i) k.List1.SetSelected(i, k.List1.WideList(i) == mail);
  k.orubutton2.PerformClick();
  k.orubutton7.PerformClick();
  EXPECT_EQ(ts::ReadFile(File("url.vel")),
            "\xEF\xBB\xBFhttp://?????.example/\r\nhttp://Lukasz.example/\r\n"
            "http://\xD0\xBF\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0.example/\r\n");
}

TEST_F(KeepList, OneModesEntriesNeverLandInTheOtherModesFile) {
  ts::WriteFile(cookies_ + "\\user@site.txt", "cookie");
  ts::WriteFile(File("cookies.vel"), "user@site.txt\r\n");
  mw::SetUserValue(Form52::kTypedUrls, "url1", "http://www.example.com/");
  Form52& k = View(1);
  ErasingSettings()->chameleonButton7.PerformClick();  // the other "View" while it is open
  ASSERT_EQ(&KeepListWindow().Get(), &k);
  EXPECT_EQ(k.List1.Items(), (Lines{"http://www.example.com/"}));
  EXPECT_TRUE(k.List2.Items().empty());
  k.orubutton7.PerformClick();
  EXPECT_EQ(ts::ReadFile(File("url.vel")), "");
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), "user@site.txt\r\n");
}

TEST_F(KeepList, BeforeAModeIsGivenOKWritesNothing) {
  Form52& k = KeepListWindow().Get();
  k.Show();
  EXPECT_TRUE(k.List1.Items().empty());
  k.orubutton7.PerformClick();
  EXPECT_FALSE(ts::Exists(File("cookies.vel")));
  EXPECT_FALSE(ts::Exists(File("url.vel")));
}

// While the lists fill (they yield to the message loop), OK, Delete, Add and another mode wait for
// the fill: the keep file is never written from a list read in part.
TEST_F(KeepList, ClicksDuringTheFillNeverWriteAPartOfTheKeepList) {
  const int kCookies = 400;
  std::string kept;
  Lines names;
  for (int i = 0; i < kCookies; ++i) {
    char name[32];
    snprintf(name, sizeof name, "user@site%03d.txt", i);
    ts::WriteFile(cookies_ + "\\" + name, "cookie");
    names.push_back(name);
    kept += std::string(name) + "\r\n";
  }
  ts::WriteFile(File("cookies.vel"), kept);
  ts::WriteFile(File("url.vel"), "http://kept.example/\r\n");
  mw::SetUserValue(Form52::kTypedUrls, "url1", "http://www.example.com/");
  Form2& settingsWindow = Open();
  Form52& k = KeepListWindow().Get();
  k.Load();
  k.Show();
  // What the user clicks while the window fills: Select All and Delete in the keep list, Add, OK,
  // and the settings window's other "View".
  for (HWND button : {k.chameleonButton2.hWnd(), k.orubutton3.hWnd(), k.chameleonButton1.hWnd(), k.orubutton2.hWnd(),
                      k.orubutton7.hWnd(), settingsWindow.chameleonButton7.hWnd()})
    ASSERT_TRUE(PostMessageA(button, BM_CLICK, 0, 0));
  Sleep(60);  // the fill's first yield is due at once, with the clicks waiting
  settingsWindow.chameleonButton6.PerformClick();  // "View" of the cookies
  ASSERT_FALSE(k.Filling());
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, k.orubutton7.hWnd(), BM_CLICK, BM_CLICK, PM_NOREMOVE)) << "the clicks came during the fill";
  EXPECT_TRUE(k.IsLoaded()) << "OK did nothing";
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), kept);
  // The other "View" came during the fill: the window shows that mode now, both lists whole.
  EXPECT_EQ(k.Text1.Text(), "2");
  EXPECT_EQ(k.List1.Items(), (Lines{"http://www.example.com/"}));
  EXPECT_EQ(k.List2.Items(), (Lines{"http://kept.example/"}));
  k.orubutton7.PerformClick();
  EXPECT_FALSE(k.IsLoaded());
  EXPECT_EQ(ts::ReadFile(File("url.vel")), "http://kept.example/\r\n");
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), kept);

  // The cookie list alone, with OK during its fill: then OK after it keeps every cookie.
  Form52& again = KeepListWindow().Get();
  again.Load();
  again.Show();
  ASSERT_TRUE(PostMessageA(again.orubutton7.hWnd(), BM_CLICK, 0, 0));
  Sleep(60);
  settingsWindow.chameleonButton6.PerformClick();
  EXPECT_TRUE(again.IsLoaded());
  EXPECT_EQ(again.List1.Items(), names);
  EXPECT_EQ(again.List2.Items(), names);
  again.orubutton7.PerformClick();
  EXPECT_EQ(ts::ReadFile(File("cookies.vel")), kept);
}

TEST_F(KeepList, AKeepFileThatCannotBeReadIsNeverReplaced) {
  CollectNotices();
  ts::WriteFile(cookies_ + "\\user@site.txt", "cookie");
  struct Case {
    const char* what;
    std::string bytes;
    bool lock;
  } cases[] = {
      {"held by another program", "user@bank.txt\r\nuser@mail.txt\r\n", true},
      {"a line longer than any keep list holds", "user@bank.txt\r\n" + std::string(70000, 'x') + "\r\nuser@mail.txt\r\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notices.clear();
    ts::WriteFile(File("cookies.vel"), c.bytes);
    HANDLE h = c.lock ? CreateFileA(File("cookies.vel").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                      : INVALID_HANDLE_VALUE;
    Form52& k = View(1);
    k.List1.SetSelected(0, true);
    k.orubutton2.PerformClick();  // the user adds a cookie, and presses OK
    k.orubutton7.PerformClick();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The keep list could not be read, so it was not replaced. Close the program that holds it and "
                          "open the keep list again:\r\n" + File("cookies.vel"));
    EXPECT_EQ(ts::ReadFile(File("cookies.vel")), c.bytes);
    EXPECT_FALSE(ts::Exists(File("cookies.vel.~new")));
    EXPECT_FALSE(KeepListWindow().IsLoaded());
    ErasingSettings()->chameleonButton4.PerformClick();
  }
}


// The Cookies folder both windows look up is the one the shell names, by its letters: where the
// code page lacks some, by its short name; without one, the keep list says it cannot list it, and
// the plug-in page records none. Never the look-alike folder of another user ("Lukasz").
TEST_F(KeepList, TheCookiesFolderIsTheOneTheShellNamesNeverItsLookAlike) {
  CollectNotices();
  const std::wstring folder = rt::ToWide(ts::Scratch()) + L"\\\x0141ukasz\\Cookies";
  ts::WriteWideFile(folder + L"\\user@mine.txt", "the user's");
  ts::WriteFile(ts::Scratch() + "\\Lukasz\\Cookies\\user@theirs.txt", "another user's");
  es::ShellFolderFor redirect("Cookies", folder);
  for (bool shortNames : {true, false}) {
    SCOPED_TRACE(shortNames ? "short names" : "no short names");
    rt::SetShortNamesForTests(shortNames);
    notices.clear();
    settings::Write("", "cookies", "before");
    Form52& k = View(1);
    EXPECT_EQ(k.List1.Items(), shortNames ? Lines{"user@mine.txt"} : Lines{});
    EXPECT_EQ(notices, shortNames ? Lines{}
                                  : Lines{"The Cookies folder cannot be listed: Windows cannot spell its name here, so "
                                          "no cookie of it is shown, and none can be added to the keep list:\r\n" +
                                          rt::ToAnsi(folder)});
    k.orubutton10.PerformClick();
    Form2& f = ErasingSettings().Get();
    f.chameleonButton3.PerformClick();  // the plug-in page records the Cookies folder
    wchar_t shortPath[MAX_PATH] = L"";
    GetShortPathNameW(folder.c_str(), shortPath, MAX_PATH);
    EXPECT_EQ(es::Stored("", "cookies"), shortNames ? rt::ToAnsi(shortPath) : "before");
    f.chameleonButton4.PerformClick();
  }
}

}  // namespace
