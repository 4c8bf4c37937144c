// The history of the common Open and Save dialogs (code 9): the values of one key of the current
// user and of its sub-keys. The keys themselves stay.
#include "categories/categories.h"
#include "forms/forms.h"
#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "shared/settings.h"
#include "shared/storage.h"

namespace categories {

namespace {
const char kMainKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
const char kFallbackKey[] = "Software\\Microsoft\\Windows nt\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
const char kValueRow[] = "Windows Open / Save Dialog History ";
const char kSubValueRow[] = "Cleaning Registry key value: ";

// The value names of a key (a second try when the first fails), as a copy the loop can walk.
std::vector<ListedName> ValueNames(const std::wstring& key, forms::ListBox& list) {
  std::string values;
  if (fEnumValueb("HKCU", key, values, list) != 0) {
    values.clear();
    fEnumValueb("HKCU", key, values, list);
  }
  return ListedNames(list);
}

std::vector<ListedName> SubKeyNames(forms::ListBox& list) {
  std::string values;
  if (fEnumKey("HKCU", kMainKey, values, list) != 0) {
    values.clear();
    fEnumKey("HKCU", kFallbackKey, values, list);
  }
  return ListedNames(list);
}

// The test routine lists and counts; the erase routine deletes each value first and counts
// what went. The keys themselves stay. Keys and values are listed and read by their letters; a
// value whose name, or whose sub-key's name, the code page cannot spell cannot be named to the
// deletion (its spelling may name another value): it stays, and both routines say so.
void OpenSaveHistory(RunContext& run, bool erase) {
  const std::wstring mainKey = rt::ToWide(kMainKey);
  for (const ListedName& value : ValueNames(mainKey, run.Lists().values)) {
    rt::YieldIfDue();
    bool ok = value.spelled && (!erase || fDeleteValue("HKCU", kMainKey, value.name) == 0);
    run.AddDetailRow(kValueRow + value.name + RunContext::RowEnd(ok, " "));
    if (ok) run.AddRegCount(1);
  }
  for (const ListedName& sub : SubKeyNames(run.Lists().subKeys)) {
    rt::YieldIfDue();
    const std::wstring wide = mainKey + L"\\" + sub.wide;
    const std::string path = std::string(kMainKey) + "\\" + sub.name;  // names the key when it is spelled
    for (const ListedName& value : ValueNames(wide, run.Lists().values)) {
      rt::YieldIfDue();
      std::wstring text;
      ReadRegStringWide(HKEY_CURRENT_USER, wide, value.wide, text);
      const bool named = sub.spelled && value.spelled;
      bool ok = named && (!erase || fDeleteValue("HKCU", path, value.name) == 0);  // a blank value goes all the same
      const std::string shown = rt::ToAnsi(text);
      if (rt::Trim(shown).empty()) continue;
      if (ok) run.AddRegCount(1);
      run.AddDetailRow(kSubValueRow + shown + RunContext::RowEnd(ok, "  "));
    }
  }
}
}  // namespace

void t5(RunContext& run) { OpenSaveHistory(run, false); }

void c5(RunContext& run) { OpenSaveHistory(run, true); }

}  // namespace categories
