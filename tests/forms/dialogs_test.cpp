#include "forms/dialogs.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include "forms/control.h"
#include "forms/form.h"
#include "runtime/files.h"
#include "runtime/seams.h"
#include "support/modal.h"
#include "support/scratch.h"

namespace {

class Owner : public forms::Form {
 public:
  Owner() : Form("Owner"), Dlg1(*this, "Dlg1") {}
  forms::CommonDialog Dlg1;
};

// --- input box ------------------------------------------------------------------------------

TEST(InputBox, TestsAnswerItThroughItsSeam) {
  std::vector<forms::InputBoxCall> calls;
  forms::SetInputBoxHandler([&](const forms::InputBoxCall& c) -> std::optional<std::string> {
    calls.push_back(c);
    if (calls.size() == 1) return "  C:\\Temp\\*.tmp  ";
    return std::nullopt;
  });
  EXPECT_EQ(forms::InputBox(nullptr, "Location ?", "Edit File / Folder Location", "file=C:\\a,0"), "  C:\\Temp\\*.tmp  ");
  EXPECT_EQ(forms::InputBox(nullptr, "Edit registry key ?", "Edit registery Key").value_or(""), "");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].prompt, "Location ?");
  EXPECT_EQ(calls[0].title, "Edit File / Folder Location");
  EXPECT_EQ(calls[0].defaultText, "file=C:\\a,0");
  EXPECT_EQ(calls[1].defaultText, "");
}

struct Seen {
  std::string title, prompt, field;
  bool fieldSelected = false, fontIsOurs = false;
  RECT promptRect{}, fieldRect{};
};

// Shows the real input box and answers it from another thread: types `typed` (unless null) and
// presses `button`.
std::optional<std::string> AnswerInputBox(const std::string& prompt, const char* typed, int button, Seen& seen) {
  forms::SetInputBoxHandler(nullptr);
  ts::ModalAnswer answer([&](HWND dlg) {
    seen.title = ts::TextOf(dlg);
    HWND label = GetDlgItem(dlg, 100), field = GetDlgItem(dlg, 101);
    seen.prompt = ts::TextOf(label);
    seen.field = ts::TextOf(field);
    DWORD b = 0, e = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
    seen.fieldSelected = b == 0 && e == seen.field.size();
    seen.fontIsOurs = reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)) == forms::FontHandle(forms::Font{});
    GetWindowRect(label, &seen.promptRect);
    GetWindowRect(field, &seen.fieldRect);
    if (typed) SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
    SendMessageA(GetDlgItem(dlg, button), BM_CLICK, 0, 0);
  });
  Owner owner;
  owner.Show();
  std::optional<std::string> r = forms::InputBox(owner.hWnd(), prompt, "Edit registery Key", "HKCU\\Software\\Demo,1");
  EXPECT_TRUE(IsWindowEnabled(owner.hWnd())) << "the owner is given back its input";
  owner.Unload();
  EXPECT_TRUE(answer.Answered());
  return r;
}

TEST(InputBox, TheRealDialogGivesWhatWasTypedOrNothingOnCancel) {
  Seen seen;
  EXPECT_EQ(AnswerInputBox("Edit registry key ?", "HKCU\\Software\\Other,2", IDOK, seen), "HKCU\\Software\\Other,2");
  EXPECT_EQ(seen.title, "Edit registery Key");
  EXPECT_EQ(seen.prompt, "Edit registry key ?");
  EXPECT_EQ(seen.field, "HKCU\\Software\\Demo,1");
  EXPECT_TRUE(seen.fieldSelected) << "typing replaces the default text";
  EXPECT_TRUE(seen.fontIsOurs);
  Seen unchanged;
  EXPECT_EQ(AnswerInputBox("Edit registry key ?", nullptr, IDOK, unchanged), "HKCU\\Software\\Demo,1");
  Seen cancelled;
  EXPECT_EQ(AnswerInputBox("Edit registry key ?", "typed", IDCANCEL, cancelled), std::nullopt);
}

// The answer is ANSI text: letters the code page lacks, whether it has a near letter for them
// ("d" for "\u0111") or none, are refused with the caller's notice, the dialog staying with the
// field focused until the text can be given back as typed.
TEST(InputBox, LettersTheCodePageLacksKeepTheDialogOpen) {
  std::vector<rt::MessageBoxCall> notices;
  rt::SetMessageBoxHandler([&](const rt::MessageBoxCall& c) {
    notices.push_back(c);
    return IDOK;
  });
  std::vector<bool> stayed, focused;
  forms::SetInputBoxHandler(nullptr);
  ts::ModalAnswer answer([&](HWND dlg) {
    HWND field = GetDlgItem(dlg, 101);
    for (const wchar_t* typed : {L"HKCU\\Software\\\u0111emo", L"HKCU\\Software\\\u2192"}) {
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
      SendMessageA(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
      stayed.push_back(IsWindowVisible(dlg) != FALSE);
      GUITHREADINFO gui{};
      gui.cbSize = sizeof gui;
      focused.push_back(GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gui) && gui.hwndFocus == field);
    }
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("HKCU\\Software\\Demo"));
    SendMessageA(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  });
  Owner owner;
  owner.Show();
  EXPECT_EQ(forms::InputBox(owner.hWnd(), "Edit registry key ?", "Edit registery Key", "HKCU\\Software\\Old,1",
                            "Windows cannot spell this here."),
            "HKCU\\Software\\Demo");
  owner.Unload();
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(stayed, (std::vector<bool>{true, true}));
  EXPECT_EQ(focused, (std::vector<bool>{true, true}));
  ASSERT_EQ(notices.size(), 2u);
  for (const auto& n : notices) {
    EXPECT_EQ(n.text, "Windows cannot spell this here.");
    EXPECT_EQ(n.title, "Edit registery Key");
  }
}

TEST(InputBox, ALongPromptBreaksItsLinesAndPushesTheFieldDown) {
  Seen shortOne, longOne;
  AnswerInputBox("One line", nullptr, IDCANCEL, shortOne);
  std::string prompt = "First line\rsecond line\nthird line\r\nfourth line\rfifth line\rsixth line\rseventh line";
  AnswerInputBox(prompt, nullptr, IDCANCEL, longOne);
  EXPECT_EQ(longOne.prompt, "First line\r\nsecond line\r\nthird line\r\nfourth line\r\nfifth line\r\nsixth line\r\nseventh line");
  EXPECT_GT(longOne.promptRect.bottom - longOne.promptRect.top, shortOne.promptRect.bottom - shortOne.promptRect.top);
  EXPECT_GE(longOne.fieldRect.top, longOne.promptRect.bottom) << "the field stays below the prompt";
}

// --- common file dialogs --------------------------------------------------------------------------

TEST(CommonDialog, FiltersAreWrittenAsThePlatformReadsThem) {
  using namespace std::string_literals;
  struct Case {
    const char* filter;
    std::string native;
  } cases[] = {
      {"*.vk|*.vk", "*.vk\0*.vk\0\0"s},
      {"*.ini", "*.ini\0*.ini\0\0"s},  // a description alone filters by itself
      {"Plug-ins|*.vk|All files|*.*", "Plug-ins\0*.vk\0All files\0*.*\0\0"s},
      {"Text|*.txt;*.log|", "Text\0*.txt;*.log\0\0"s},
      {"", ""s},
  };
  for (const auto& c : cases) EXPECT_EQ(forms::NativeFilter(c.filter), c.native) << c.filter;
}

TEST(CommonDialog, TestsAnswerThroughTheSeamAndCancelStopsOnlyWithCancelError) {
  Owner f;
  std::vector<forms::FileDialogCall> calls;
  std::optional<std::string> next = "C:\\plugins\\games.vk";
  forms::SetFileDialogHandler([&](const forms::FileDialogCall& c) {
    calls.push_back(c);
    return next;
  });
  f.Dlg1.SetCancelError(true);
  f.Dlg1.SetFilter("*.vk|*.vk");
  f.Dlg1.SetFileName("*.vk");
  f.Dlg1.SetDialogTitle("Select Out Put File Name");
  f.Dlg1.SetInitDir("C:\\program\\plugins");
  EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  EXPECT_EQ(f.Dlg1.FileName(), "C:\\plugins\\games.vk");
  EXPECT_EQ(f.Dlg1.FileTitle(), "games.vk");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].save);
  EXPECT_EQ(calls[0].title, "Select Out Put File Name");
  EXPECT_EQ(calls[0].filter, "*.vk|*.vk");
  EXPECT_EQ(calls[0].fileName, "*.vk");
  EXPECT_EQ(calls[0].initDir, "C:\\program\\plugins");
  // Cancel with CancelError: the caller stops, and the dialog keeps what it held.
  next = std::nullopt;
  EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Cancelled);
  EXPECT_FALSE(calls.back().save);
  EXPECT_EQ(calls.back().fileName, "C:\\plugins\\games.vk");
  EXPECT_EQ(f.Dlg1.FileName(), "C:\\plugins\\games.vk");
  // Cancel without it: no stop, but no name either.
  f.Dlg1.SetCancelError(false);
  EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Ok);
  EXPECT_EQ(f.Dlg1.FileName(), "");
  EXPECT_EQ(f.Dlg1.FileTitle(), "");
}

// As the platform's save dialog with OFN_OVERWRITEPROMPT: the name of a file that is there comes
// back only with the user's Yes; on No the dialog is shown again.
TEST(CommonDialog, ASaveDialogAsksBeforeItGivesTheNameOfAFileThatIsThere) {
  Owner f;
  const std::string there = ts::Scratch() + "\\there.vk", free = ts::Scratch() + "\\free.vk";
  ts::WriteFile(there, "x");
  std::vector<std::optional<std::string>> answers;
  int shown = 0;
  forms::SetFileDialogHandler([&](const forms::FileDialogCall&) {
    ++shown;
    std::optional<std::string> a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  std::vector<rt::MessageBoxCall> asked;
  std::vector<int> buttons;
  rt::SetMessageBoxHandler([&](const rt::MessageBoxCall& c) {
    asked.push_back(c);
    int b = buttons.front();
    buttons.erase(buttons.begin());
    return b;
  });
  f.Dlg1.SetCancelError(true);
  f.Dlg1.SetFlags(OFN_OVERWRITEPROMPT);
  answers = {there, free};
  buttons = {IDNO};
  EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  EXPECT_EQ(f.Dlg1.FileName(), free);
  EXPECT_EQ(shown, 2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "there.vk already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(asked[0].title, "Confirm Save As");
  EXPECT_EQ(asked[0].style & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  answers = {there, std::nullopt};
  buttons = {IDNO};
  EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Cancelled);
  answers = {there};
  buttons = {IDYES};
  EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  EXPECT_EQ(f.Dlg1.FileName(), there);
  EXPECT_EQ(asked.size(), 3u);
  // Without the flag, and in an open dialog, nothing is asked.
  answers = {there};
  EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Ok);
  f.Dlg1.SetFlags(OFN_HIDEREADONLY);
  answers = {there};
  EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  EXPECT_EQ(asked.size(), 3u);
}

// Answers the real file dialog: notes its title and first filter, types `typed` as the file name
// and presses Open (or Save).
struct FileAnswer {
  std::string title, firstFilter;
  explicit FileAnswer(const std::string& typed) : FileAnswer(rt::ToWide(typed)) {}
  explicit FileAnswer(std::wstring typed)
      : answer([this, typed](HWND dlg) {
          title = ts::TextOf(dlg);
          char filter[256] = "";
          SendMessageA(GetDlgItem(dlg, cmb1), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter));
          firstFilter = filter;
          for (int id : {cmb13, edt1})
            if (HWND box = GetDlgItem(dlg, id)) SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
          PostMessageA(dlg, WM_COMMAND, IDOK, 0);
        }) {
    forms::SetFileDialogHandler(nullptr);
  }
  ts::ModalAnswer answer;
};

TEST(CommonDialog, TheRealOpenAndSaveDialogsGiveTheChosenFile) {
  Owner f;
  std::string dir = ts::Scratch() + "\\plugins";
  ts::WriteFile(dir + "\\games.vk", "Games\r\n");
  f.Show();
  f.Dlg1.SetCancelError(true);
  f.Dlg1.SetFilter("*.vk|*.vk");
  f.Dlg1.SetFileName("*.vk");
  f.Dlg1.SetDialogTitle("Select Out Put File Name");
  f.Dlg1.SetInitDir(dir);
  {
    FileAnswer a(dir + "\\games.vk");
    EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Ok);
    EXPECT_EQ(a.title, "Select Out Put File Name");
    EXPECT_EQ(a.firstFilter, "*.vk");
  }
  EXPECT_EQ(f.Dlg1.FileName(), dir + "\\games.vk");
  EXPECT_EQ(f.Dlg1.FileTitle(), "games.vk");
  // A name typed without an extension gets the default one.
  f.Dlg1.SetDefaultExt(".vk");
  {
    FileAnswer a(dir + "\\new plug-in");
    EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  }
  EXPECT_EQ(f.Dlg1.FileName(), dir + "\\new plug-in.vk");
  EXPECT_FALSE(ts::Exists(f.Dlg1.FileName())) << "the dialog only names the file";
  // The process's current folder never moves.
  char before[MAX_PATH], after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  {
    ts::ModalAnswer cancel([](HWND dlg) { PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Cancelled);
  }
  GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(before, after);
  EXPECT_EQ(f.Dlg1.FileName(), dir + "\\new plug-in.vk");
  f.Unload();
}

// The wide dialogs give the name back by its letters, and as the ANSI spelling that names that very
// file (its short form where the code page lacks a letter of it), or none: never a look-alike.
TEST(CommonDialog, TheWideDialogsGiveTheNameAsTheSystemSpellsIt) {
  Owner f;
  const std::wstring dir = rt::ToWide(ts::Scratch() + "\\plugins");
  const std::wstring there = dir + L"\\\x0416\x0443\x043a.vk", fresh = dir + L"\\\x0e01\x0e02.vk";
  ts::WriteWideFile(there, "x");
  f.Show();
  f.Dlg1.SetWide(true);
  f.Dlg1.SetCancelError(true);
  f.Dlg1.SetFilter("*.vk|*.vk");
  f.Dlg1.SetInitDir(ts::Scratch() + "\\plugins");
  {
    FileAnswer a(there);
    EXPECT_EQ(f.Dlg1.ShowOpen(), forms::DialogResult::Ok);
  }
  EXPECT_EQ(f.Dlg1.WideFileName(), there);
  EXPECT_EQ(f.Dlg1.FileName(), rt::AnsiPathOf(there));
  EXPECT_EQ(ts::ReadFile(f.Dlg1.FileName()), "x");
  {
    FileAnswer a(fresh);
    EXPECT_EQ(f.Dlg1.ShowSave(), forms::DialogResult::Ok);
  }
  EXPECT_EQ(f.Dlg1.WideFileName(), fresh);
  EXPECT_EQ(f.Dlg1.FileName(), "") << "a file not there yet, of letters no code page here spells";
  f.Unload();
}

}  // namespace
