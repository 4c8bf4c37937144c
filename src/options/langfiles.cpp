#include "options/langfiles.h"

#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/seams.h"
#include "runtime/text.h"

std::string LangFolder() { return rt::JoinPath(rt::ProgramFolder(), "lang"); }

bool IsIniName(const std::string& name) { return name.size() > 4 && rt::EndsWithNoCase(name, ".ini"); }

std::optional<std::string> ChooseLanguageFile(forms::CommonDialog& dialog, HWND owner, const LanguageTexts& lang) {
  dialog.SetCancelError(true);
  dialog.SetWide(true);
  dialog.SetInitDir(LangFolder());
  dialog.SetFilter("*.ini");
  dialog.SetFileName("*.ini");
  if (dialog.ShowOpen() != forms::DialogResult::Ok) return std::nullopt;
  const std::wstring chosen = rt::Trim(std::wstring_view(dialog.WideFileName()));
  if (!IsIniName(rt::ToAnsi(rt::FileNameOf(chosen)))) {
    rt::MsgBox(owner, "Please Only ini files", "Velk Rezeza Pro", MB_OK);
    return std::string();
  }
  // The file is read by a spelling that names it (its folder by its short name where the code page
  // lacks letters of it); its own name, by which the program finds it in the "lang" folder, only as
  // itself: a short name or a look-alike would name another file, or none once it is copied.
  const std::string spelled = rt::Trim(dialog.FileName());
  if (spelled.empty() || rt::ToWide(rt::FileNameOf(spelled)) != rt::FileNameOf(chosen)) {
    rt::MsgBox(owner,
               lang.Or("236", "This language file cannot be taken: Windows cannot spell its name here. Give it a "
                              "name of letters Windows can spell here:") +
                   "\r\n" + rt::ToAnsi(chosen),
               "Velk Rezeza Pro", MB_OK | MB_ICONEXCLAMATION);
    return std::string();
  }
  return spelled;
}
