/*
 * Serves one set of read, list and delete calls over two kinds of store: a registry root named
 * "HKCU", "HKLM", "HKU" or "HKCR", or an existing INI file named by its path. fResolveRoot decides
 * which for each call, and the call then takes the registry or the private-profile route. Value
 * lists go through EnumValues, which appends NUL-ended "name=value" entries to sValues, closes
 * them with a further NUL and hands each name to a callback that fills a list box or gathers names
 * for a text box. fEnumKey lists sub-key names the same way. Each delete call and its Check twin
 * share one body, and the Check form only opens what the deletion would.
 */
#include "shared/storage.h"

#include <functional>
#include <type_traits>
#include <vector>

#include "forms/controls.h"
#include "forms/lists.h"
#include "runtime/text.h"
#include "shared/registry.h"

namespace {

using reg::Key;
using reg::QueryWhole;
using reg::QueryWholeWide;

// GetPrivateProfileStringA cuts a longer INI text to fit this buffer, NUL included.
constexpr size_t kIniTextBuffer = 255;
// A section longer than this comes back cut short.
constexpr size_t kIniSectionBuffer = 8192;

bool IsIniFile(const std::string& path) {
  // A pattern never counts as a file, and a folder is not an INI file.
  if (path.empty() || rt::HasWildcard(path)) return false;
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FullPath(const std::string& path) {
  char buf[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  // A failed call (0), or one that needs more room than buf (n at least its size), leaves the path
  // as given.
  return n > 0 && n < sizeof buf ? std::string(buf, n) : path;
}

// Walks every value of a key: the walk ends only when the platform says there are no more. Each
// value is read by its own (wide) name; one the code page cannot spell is handed on with "?" for
// its missing letters (never the look-alike the ANSI calls give, which may name another value),
// and its wide name beside it. The key is named in the code page (a section in INI mode) or by its
// letters (registry only: an INI root gives ERROR_INVALID_HANDLE).
template <typename Path>
LONG EnumValues(const std::string& root, const Path& sub, std::string& sValues,
                const std::function<void(const std::string&, const std::wstring&)>& onName, bool* opened = nullptr) {
  ResolvedRoot rr = fResolveRoot(root);
  if (rr.kind == RootKind::None) return kStatusUnknownRoot;
  if (rr.kind == RootKind::Ini) {
    if constexpr (std::is_same_v<Path, std::wstring>) {
      // Keys named by their letters exist only in the registry.
      return ERROR_INVALID_HANDLE;
    } else {
      // The whole blank-filled buffer, blanks past the section's closing NULs included, replaces
      // sValues, and no name reaches onName.
      std::string buf(kIniSectionBuffer, ' ');
      GetPrivateProfileSectionA(sub.c_str(), buf.data(), static_cast<DWORD>(buf.size()), rr.iniPath.c_str());
      sValues = buf;
      return 0;
    }
  }
  Key key;
  LONG status = key.Open(rr.key, sub, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  // Set only once the key opened, so fEnumValue can tell a failed open from a walk that failed
  // later.
  if (opened) *opened = true;
  std::vector<wchar_t> name(16384);  // the longest value name the registry allows, and its NUL
  for (DWORD i = 0;; ++i) {
    // Reset on each pass, since RegEnumValueW overwrites it with the name's length.
    DWORD nameLen = static_cast<DWORD>(name.size());
    DWORD type = 0, dataLen = 0;
    // No data buffer is passed, so only the name, type and data size come back; ERROR_MORE_DATA is
    // taken as success too.
    LONG r = RegEnumValueW(key.get(), i, name.data(), &nameLen, nullptr, &type, nullptr, &dataLen);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) {
      status = r;
      break;
    }
    const std::wstring wide(name.data(), nameLen);
    const std::string n = rt::ToAnsi(wide);
    if (type == REG_SZ) {
      std::string data;
      // The text is read whole by its wide name, then turned into the code page.
      r = QueryWholeWide(key.get(), wide, type, data);
      if (r != ERROR_SUCCESS) {
        status = r;
        break;
      }
      std::wstring_view text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
      data = rt::ToAnsi(text);
      if (data.empty() || data.back() != '\0') data += '\0';  // every entry ends in its NUL
      sValues += n + "=" + data;
    } else if (type == REG_DWORD || (type == REG_BINARY && dataLen <= 2)) {
      DWORD number = 0, got = sizeof number;
      r = RegQueryValueExW(key.get(), wide.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &got);
      if (r != ERROR_SUCCESS) {
        status = r;
        break;
      }
      if (type == REG_BINARY) number &= got >= 2 ? 0xFFFF : 0xFF;
      sValues += n + "=" + std::to_string(number) + '\0';
    }
    // A blank name, such as the key's default value, is not passed on, though its entry was added
    // ("=text").
    if (!rt::Trim(n).empty()) onName(n, wide);
  }
  sValues += '\0';
  // When sValues came in empty and no entry was added, it ends as two NULs, an empty list.
  if (sValues.size() == 1) sValues += '\0';
  LONG closed = key.Close();
  // A walk's error goes before the close status.
  return status != ERROR_SUCCESS ? status : closed;
}

}  // namespace

std::string StoredText(const StoredValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto n = std::get_if<long>(&v)) return std::to_string(*n);
  // A bool gives "True" or "False".
  return std::get<bool>(v) ? "True" : "False";
}

ResolvedRoot fResolveRoot(const std::string& root) {
  ResolvedRoot r;
  // Names are compared in upper case, so "hklm" matches too.
  std::string u = rt::UCase(root);
  if (u == "HKCU") r.key = HKEY_CURRENT_USER;
  else if (u == "HKLM") r.key = HKEY_LOCAL_MACHINE;
  else if (u == "HKU") r.key = HKEY_USERS;
  else if (u == "HKCR") r.key = HKEY_CLASSES_ROOT;
  if (r.key) {
    r.kind = RootKind::Registry;
    return r;
  }
  // These give RootKind::None, with no look for a file of that name.
  if (u == "HKCC" || u == "HKDD") return r;  // known names of keys that are not served
  if (IsIniFile(root)) {
    r.kind = RootKind::Ini;
    // The full path is kept, since the profile calls look up a bare file name in the Windows
    // folder.
    r.iniPath = FullPath(root);
  }
  return r;
}

long fReadValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection, const std::string& sValueName,
                const std::string& sValueType, const StoredValue& vDefault, StoredValue& vValue) {
  // The default goes in first, so each early return leaves it in vValue.
  vValue = vDefault;
  ResolvedRoot rr = fResolveRoot(sTopKeyOrFile);
  if (rr.kind == RootKind::None) return kStatusUnknownRoot;
  std::string type = rt::UCase(sValueType);
  if (rr.kind == RootKind::Ini) {
    if (type == "S") {
      char buf[kIniTextBuffer];
      // In INI mode "S" reads text with the default's text as the INI default; every other type
      // reads a number with 0 as its default, not vDefault.
      DWORD n = GetPrivateProfileStringA(sSubKeyOrSection.c_str(), sValueName.c_str(), StoredText(vDefault).c_str(), buf,
                                         kIniTextBuffer, rr.iniPath.c_str());
      vValue = std::string(buf, n);
    } else {
      vValue = static_cast<long>(
          GetPrivateProfileIntA(sSubKeyOrSection.c_str(), sValueName.c_str(), 0, rr.iniPath.c_str()));
    }
    return 0;
  }
  Key key;
  LONG status = key.Open(rr.key, sSubKeyOrSection, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  if (type == "S") {
    DWORD t = 0;
    std::string data;
    status = QueryWhole(key.get(), sValueName.c_str(), t, data);
    if (status != ERROR_SUCCESS) return status;
    if (!data.empty() && data.back() == '\0') data.pop_back();  // only a terminating NUL goes
    // An empty text keeps the default.
    if (!data.empty()) vValue = data;
  } else if (type == "B") {
    WORD b = 0;
    DWORD size = sizeof b;
    // Reads at most 2 bytes; a longer value fails with ERROR_MORE_DATA and leaves the default. Any
    // non-zero value is true.
    status = RegQueryValueExA(key.get(), sValueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&b), &size);
    if (status != ERROR_SUCCESS) return status;
    vValue = b != 0;
  } else if (type == "D") {
    DWORD d = 0;
    DWORD size = sizeof d;
    // Reads at most 4 bytes. A type other than "S", "B" or "D" reads nothing and gives the close
    // status with the default.
    status = RegQueryValueExA(key.get(), sValueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&d), &size);
    if (status != ERROR_SUCCESS) return status;
    vValue = static_cast<long>(d);
  }
  return key.Close();
}

long fEnumValueb(const std::string& root, const std::string& sub, std::string& sValues, forms::ListBox& names) {
  // The list is cleared first, and names go in by their wide letters.
  names.Clear();
  return EnumValues(root, sub, sValues, [&](const std::string&, const std::wstring& n) { names.AddWideItem(n); });
}

long fEnumValueb(const std::string& root, const std::wstring& sub, std::string& sValues, forms::ListBox& names) {
  names.Clear();
  return EnumValues(root, sub, sValues, [&](const std::string&, const std::wstring& n) { names.AddWideItem(n); });
}

long fEnumValuec(const std::string& root, const std::string& sub, std::string& sValues, forms::ListBox& names) {
  return fEnumValueb(root, sub, sValues, names);
}

long fEnumValue(const std::string& root, const std::string& sub, std::string& sValues, forms::TextBox& names) {
  // An INI or unknown root leaves the text box untouched.
  if (fResolveRoot(root).kind != RootKind::Registry) return EnumValues(root, sub, sValues, [](const std::string&, const std::wstring&) {});
  // Collect first: the text box is written once the key was opened and walked.
  std::vector<std::string> found;
  bool opened = false;
  long status =
      EnumValues(root, sub, sValues, [&](const std::string& n, const std::wstring&) { found.push_back(n); }, &opened);
  // A key that could not be opened leaves the text box as it was.
  if (!opened) return status;
  std::string text = names.Text();
  // Names are added to the box's text after a comma: "" with a and b gives "a,b", then "a,b," and
  // the blanks.
  for (const auto& n : found) text = rt::Trim(text).empty() ? n : text + "," + n;
  // The walk's end leaves "," and the untouched 2048-blank name buffer behind, so that every name
  // in the trimmed text is followed by ",".
  const std::string blanks(2048, ' ');
  text = rt::Trim(text).empty() ? blanks : text + "," + blanks;
  names.SetText(text);
  return status;
}

long fEnumKey(const std::string& sTopKey, const std::string& sSubKey, std::string& sValues, forms::ListBox& names) {
  names.Clear();
  ResolvedRoot rr = fResolveRoot(sTopKey);
  if (rr.kind == RootKind::None) return kStatusUnknownRoot;
  if (rr.kind == RootKind::Ini) return ERROR_INVALID_HANDLE;
  Key key;
  LONG status = key.Open(rr.key, sSubKey, KEY_ENUMERATE_SUB_KEYS);
  if (status != ERROR_SUCCESS) return status;
  // Grows 4 times over on ERROR_MORE_DATA, and --i makes the loop try the same index again.
  std::vector<wchar_t> name(1024);  // key names are at most 255 characters
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(name.size());
    LONG r = RegEnumKeyExW(key.get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r == ERROR_MORE_DATA) {
      name.resize(name.size() * 4);
      --i;
      continue;
    }
    if (r != ERROR_SUCCESS) {
      status = r;
      break;
    }
    // Its name by its letters; in the code page's spelling "?" for a letter the code page lacks.
    const std::wstring wide(name.data(), len);
    const std::string n = rt::ToAnsi(wide);
    // Every name enters sValues, a blank one too; only non-blank names reach the list.
    sValues += n + '\0';
    if (!rt::Trim(n).empty()) names.AddWideItem(wide);
  }
  sValues += '\0';
  if (sValues.size() == 1) sValues += '\0';
  LONG closed = key.Close();
  return status != ERROR_SUCCESS ? status : closed;
}

std::vector<ListedName> ListedNames(const forms::ListBox& names) {
  std::vector<ListedName> listed;
  // Copies each row's three forms the list keeps, in list order.
  for (int i = 0; i < names.ListCount(); ++i) listed.push_back({names.List(i), names.WideList(i), names.Spelled(i)});
  return listed;
}

namespace {

// The key fDeleteKey names, and what a deletion of it with its sub-keys (or a look at one) came to.
long KeyTree(const std::string& sTopKey, const std::string& sSubKey, const std::string& sKeyName,
             LONG (*walk)(HKEY, const std::string&)) {
  ResolvedRoot rr = fResolveRoot(sTopKey);
  if (rr.kind == RootKind::None) return kStatusUnknownRoot;
  if (rr.kind == RootKind::Ini) return ERROR_INVALID_HANDLE;
  // Without this check the path would name sSubKey itself.
  if (sKeyName.empty()) return ERROR_INVALID_PARAMETER;
  LONG status = walk(rr.key, sSubKey.empty() ? sKeyName : sSubKey + "\\" + sKeyName);
  // A missing key counts as done: 0, unlike DeleteRegKey's 2.
  return status == ERROR_FILE_NOT_FOUND ? 0 : status;
}

}  // namespace

long fDeleteKey(const std::string& sTopKey, const std::string& sSubKey, const std::string& sKeyName) {
  return KeyTree(sTopKey, sSubKey, sKeyName, reg::DeleteKeyTree);
}

long CheckDeleteKey(const std::string& sTopKey, const std::string& sSubKey, const std::string& sKeyName) {
  return KeyTree(sTopKey, sSubKey, sKeyName, reg::CheckKeyTree);
}

namespace {

// fDeleteValue's deletion, or, without `erase`, the open that it makes.
long ValueDeletion(const std::string& root, const std::string& section, const std::string& name, bool erase) {
  ResolvedRoot rr = fResolveRoot(root);
  if (rr.kind == RootKind::None) return kStatusUnknownRoot;
  if (name.empty()) return ERROR_INVALID_PARAMETER;
  if (rr.kind == RootKind::Ini) {
    // In INI mode the Check form does nothing, and both forms give 0.
    if (erase) WritePrivateProfileStringA(section.c_str(), name.c_str(), "", rr.iniPath.c_str());
    return 0;
  }
  Key key;
  LONG status = key.Open(rr.key, section, KEY_SET_VALUE);
  // A missing key counts as done.
  if (status == ERROR_FILE_NOT_FOUND) return 0;
  if (status != ERROR_SUCCESS) return status;
  // The Check form stops after opening with KEY_SET_VALUE, the right the deletion needs.
  if (erase) status = RegDeleteValueA(key.get(), name.c_str());
  // A missing value counts as done too.
  if (status == ERROR_FILE_NOT_FOUND) status = 0;
  LONG closed = key.Close();
  return status != ERROR_SUCCESS ? status : closed;
}

}  // namespace

long fDeleteValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection, const std::string& sValueName) {
  return ValueDeletion(sTopKeyOrFile, sSubKeyOrSection, sValueName, true);
}

long CheckDeleteValue(const std::string& sTopKeyOrFile, const std::string& sSubKeyOrSection,
                      const std::string& sValueName) {
  return ValueDeletion(sTopKeyOrFile, sSubKeyOrSection, sValueName, false);
}
