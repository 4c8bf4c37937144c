// Stored values by root name: the same few operations read, enumerate and delete values either in
// the registry (root "HKCU", "HKLM", "HKU", "HKCR", in any case) or in an INI file (the root is the
// path of an existing file; the key is the section and the value name the INI key).
//
// Every operation returns a status: 0 for success, 99 for a root it does not know, otherwise the
// Windows error of the registry call that failed (2 not found, 5 access denied, 6 invalid handle).
// Deletions take "not found" as success. Nothing here shows anything to the user.
#pragma once

#include <windows.h>

#include <string>
#include <variant>
#include <vector>

namespace forms {
class ListBox;
class TextBox;
}  // namespace forms

enum class RootKind { None, Registry, Ini };

struct ResolvedRoot {
  RootKind kind = RootKind::None;
  HKEY key = nullptr;       // registry mode
  std::string iniPath;      // INI mode: the file's full path
};

constexpr long kStatusUnknownRoot = 99;

// A stored value as the readers give it: a text, a 32-bit number or a Boolean.
using StoredValue = std::variant<std::string, long, bool>;
std::string StoredText(const StoredValue& v);  // a number in decimal, a Boolean as "True"/"False"

ResolvedRoot fResolveRoot(const std::string& root);

// sValueType: "S" text, "B" Boolean (at most 2 bytes), "D" 32-bit number, compared ignoring case.
// vValue starts as vDefault and keeps it when nothing is read. An INI text is at most 254
// characters, with one pair of enclosing quotes dropped.
long fReadValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection,
                const std::string& sValueName, const std::string& sValueType, const StoredValue& vDefault,
                StoredValue& vValue);

// The values of a key: each text (REG_SZ), 32-bit number (REG_DWORD) or short binary (REG_BINARY of
// at most 2 bytes) as name "=" data and a NUL, appended to sValues, which then ends in one more
// NUL (two NULs in all for an empty key). In INI mode sValues is the whole section as the profile
// read leaves it in an 8192-character buffer (entries ended by NUL, the rest spaces).
// fEnumValueb and fEnumValuec clear the list given and add every named value to it;
// fEnumValue adds the names to the text box, joined by "," and followed by "," and 2048 blanks.
// Names and texts are read by their letters and given in the code page's spelling, "?" for a
// letter it lacks (never a look-alike, which may name another value); the lists hold each name by
// its letters too (ListBox::WideList, ListBox::Spelled).
long fEnumValueb(const std::string& sTopKeyOrIniFile, const std::string& sSubKeyOrSection, std::string& sValues,
                 forms::ListBox& names);
long fEnumValuec(const std::string& sTopKeyOrIniFile, const std::string& sSubKeyOrSection, std::string& sValues,
                 forms::ListBox& names);
long fEnumValue(const std::string& sTopKeyOrIniFile, const std::string& sSubKeyOrSection, std::string& sValues,
                forms::TextBox& names);
// fEnumValueb for a registry key named by its letters (a sub-key listed below, whose name the code
// page may not spell); an INI root gives 6.
long fEnumValueb(const std::string& sTopKey, const std::wstring& sSubKey, std::string& sValues, forms::ListBox& names);

// The sub-keys of a key: each name and a NUL appended to sValues (ended as above), and added to
// the list, which is cleared first, spelled as the values' names above. An INI root gives 6.
long fEnumKey(const std::string& sTopKey, const std::string& sSubKey, std::string& sValues, forms::ListBox& names);

// The names a list of the enumerations above holds, in its order: each as the code page spells it
// (`name`), by its letters (`wide`), and whether the two are one (`spelled`). The operations here
// take names in the code page, so they can name only a spelled one: the spelling of another is
// "?" for each letter the code page lacks, and may be the name of another key or value.
struct ListedName {
  std::string name;
  std::wstring wide;
  bool spelled = true;
};
std::vector<ListedName> ListedNames(const forms::ListBox& names);

// Deletes the sub-key sKeyName of sSubKey with every key below it, never following a registry
// link (reg::DeleteKeyTree): what can go goes, and the key stays when a key below it cannot be
// erased. One of the system's own keys (shared/systemkeys.h) is refused with ERROR_ACCESS_DENIED.
// An empty sKeyName deletes nothing and gives ERROR_INVALID_PARAMETER: the platform would delete
// the opened key itself.
long fDeleteKey(const std::string& sTopKey, const std::string& sSubKey, const std::string& sKeyName);
// What fDeleteKey would come to, as far as a look that changes nothing can tell: the same status
// for a root, a name or a key it refuses, 0 for a key that is not there, and whether the key and
// every key below it open for deletion (reg::CheckKeyTree).
long CheckDeleteKey(const std::string& sTopKey, const std::string& sSubKey, const std::string& sKeyName);

// Deletes a registry value; in INI mode blanks the entry (its line stays as "name="). An empty
// value name is refused with ERROR_INVALID_PARAMETER.
long fDeleteValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection, const std::string& sValueName);
// What fDeleteValue would come to in the registry, as far as a look that changes nothing can tell:
// the same status for a root or a name it refuses, 0 for a key that is not there, and whether the
// key opens for the deletion. An INI root gives 0 (blanking an entry is a write like any other).
long CheckDeleteValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection,
                      const std::string& sValueName);
