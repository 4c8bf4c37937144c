// The addresses typed into Internet Explorer's address bar (code 0): the values of one key of the
// current user. The erase deletes the key and writes back the addresses of the keep list "url.vel".
// The category has no detail rows: an erase that fails says so on its status row.
#include "categories/categories.h"
#include "forms/forms.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/outcome.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "shared/registry.h"
#include "shared/settings.h"
#include "shared/storage.h"

namespace categories {

namespace {
const char kTypedUrlsKey[] = "software\\microsoft\\internet explorer\\typedurls";

}  // namespace

void t6(RunContext& run) {
  std::string values;
  fEnumValueb("HKCU", kTypedUrlsKey, values, run.Lists().values);
  // The erase deletes the key with its sub-keys: where a look tells that it would stay, the step
  // fails, and nothing is counted, as in the erase.
  if (!rt::Gone(CheckRegKey(HKEY_CURRENT_USER, kTypedUrlsKey))) {
    run.StepFailed();
    return;
  }
  run.AddRegCount(run.Lists().values.ListCount());
}

void c6(RunContext& run) {
  // The keep list is read before anything goes: one that is there but cannot be read leaves the
  // addresses as they are, so no kept address is ever lost.
  // Each line is used trimmed, whatever saved the file.
  std::vector<rt::UserLine> keep;
  bool savedAsUtf8 = true;
  {
    std::vector<rt::UserLine> lines;
    if (rt::ReadUserText(rt::JoinPath(rt::ProgramFolder(), "url.vel"), lines) == rt::UserTextRead::Unreadable) {
      run.StepFailed();
      return;
    }
    savedAsUtf8 = rt::SavedAsUtf8(lines);
    for (const rt::UserLine& line : lines) {
      rt::UserLine address = rt::TrimmedLine(line);
      if (!address.ansi.empty()) keep.push_back(std::move(address));
    }
  }
  // The addresses as they were typed, read before the key goes: a kept one comes back exactly so,
  // in letters the code page may lack, which its ANSI spelling in the keep list would change.
  std::vector<reg::WideValue> typed;
  if (!keep.empty()) {
    LONG read = reg::ReadStringValues(HKEY_CURRENT_USER, kTypedUrlsKey, typed);
    if (read != ERROR_SUCCESS && read != ERROR_FILE_NOT_FOUND) {
      run.StepFailed();  // what the keep list names could not be read: nothing goes
      return;
    }
  }
  std::string values;
  fEnumValueb("HKCU", kTypedUrlsKey, values, run.Lists().values);
  long status = DeleteRegKey(HKEY_CURRENT_USER, kTypedUrlsKey);
  if (!rt::Gone(status)) {  // it stays: nothing to write back over
    run.StepFailed();
    return;
  }
  if (status == ERROR_SUCCESS) run.AddRegCount(run.Lists().values.ListCount());
  // Each kept address once, in the keep list's order: a typed one as it was typed (a line may name
  // more than one where its spelling stands for letters the code page lacks), one never typed by
  // the letters the line stands for (in a list saved as UTF-8 without its mark, what it spells as
  // UTF-8, as the keep-list window shows it), without trailing tabs; a line that still holds a
  // control character is no address, and is never written into the registry.
  int number = 1;
  std::vector<char> written(typed.size());
  auto name = [&number] { return L"URL" + std::to_wstring(number++); };
  for (const rt::UserLine& address : keep) {
    bool typedOnce = false;
    for (size_t i = 0; i < typed.size(); ++i) {
      if (!rt::KeepLineNames(address, rt::Trim(std::wstring_view(typed[i].data)))) continue;
      typedOnce = true;
      if (written[i]) continue;
      written[i] = 1;
      if (!reg::WriteWideString(HKEY_CURRENT_USER, kTypedUrlsKey, name(), typed[i].data)) run.StepFailed();
    }
    if (typedOnce) continue;
    const std::wstring untyped(rt::TrimEndBlanksAndTabs(rt::LettersOf(address, savedAsUtf8)));
    if (untyped.empty() || rt::HasControlCharacter(untyped)) continue;
    if (!reg::WriteWideString(HKEY_CURRENT_USER, kTypedUrlsKey, name(), untyped)) run.StepFailed();
  }
}

}  // namespace categories
