#include "shared/registry.h"

#include "runtime/files.h"
#include "runtime/pump.h"
#include "runtime/text.h"
#include "shared/systemkeys.h"

namespace reg {

namespace {

// Asks `query(buffer, size)` for a value's data until it fits whole.
template <typename Query>
LONG QueryGrowing(Query query, DWORD& type, std::string& data) {
  DWORD size = 0;
  LONG r = query(type, nullptr, size);
  for (int tries = 0; (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) && tries < 8; ++tries) {
    data.assign(size, '\0');
    DWORD got = size;
    r = query(type, size ? reinterpret_cast<BYTE*>(data.data()) : nullptr, got);
    if (r == ERROR_SUCCESS) {
      data.resize(got);
      return r;
    }
    size = got > size ? got : size * 2 + 16;
  }
  data.clear();
  return r;
}

// The keys of a path that are missing, the deepest first.
std::vector<std::string> MissingKeys(HKEY root, std::string path) {
  std::vector<std::string> missing;
  while (!path.empty() && rt::FindLastCharOf(path, "\\") == path.size() - 1) path.pop_back();
  while (!path.empty()) {
    HKEY k = nullptr;
    LONG r = RegOpenKeyExW(root, rt::ToWide(path).c_str(), 0, KEY_QUERY_VALUE, &k);
    if (r == ERROR_SUCCESS) RegCloseKey(k);
    if (r != ERROR_FILE_NOT_FOUND) break;  // there (readable or not)
    missing.push_back(path);
    size_t cut = rt::FindLastCharOf(path, "\\");
    if (cut == std::string::npos) break;
    path.resize(cut);
  }
  return missing;
}

// Deletes a key that holds no value and no key; true when it is gone or holds something.
bool RemoveIfEmpty(HKEY root, const std::string& path) {
  HKEY k = nullptr;
  LONG r = RegOpenKeyExW(root, rt::ToWide(path).c_str(), 0, KEY_QUERY_VALUE, &k);
  if (r == ERROR_FILE_NOT_FOUND) return true;
  if (r != ERROR_SUCCESS) return false;
  DWORD keys = 0, values = 0;
  r = RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS) return false;
  if (keys || values) return true;  // something else is kept there meanwhile
  r = RegDeleteKeyW(root, rt::ToWide(path).c_str());
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

// What a tree's walk opens each key for: listing its sub-keys, and deleting it.
constexpr REGSAM kTreeAccess = KEY_ENUMERATE_SUB_KEYS | DELETE;

FARPROC NtdllCall(const char* name) { return GetProcAddress(GetModuleHandleA("ntdll.dll"), name); }

// The name the system gives an opened key ("\REGISTRY\MACHINE\SOFTWARE\..."), "" when it gives none.
std::wstring OpenedKeyName(HKEY key) {
  using QueryKeyFn = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  static const auto query = reinterpret_cast<QueryKeyFn>(NtdllCall("NtQueryKey"));
  constexpr int kKeyNameInformation = 3;
  constexpr LONG kBufferOverflow = static_cast<LONG>(0x80000005), kBufferTooSmall = static_cast<LONG>(0xC0000023);
  if (!query) return {};
  std::vector<ULONG> buf(256);  // the name's length in bytes, then its letters
  for (int tries = 0; tries < 4; ++tries) {
    const ULONG size = static_cast<ULONG>(buf.size() * sizeof(ULONG));
    ULONG got = 0;
    LONG s = query(key, kKeyNameInformation, buf.data(), size, &got);
    if (s == 0) {
      const ULONG bytes = buf[0] <= size - sizeof(ULONG) ? buf[0] : 0;
      return std::wstring(reinterpret_cast<const wchar_t*>(buf.data() + 1), bytes / sizeof(wchar_t));
    }
    if ((s != kBufferOverflow && s != kBufferTooSmall) || got <= size) return {};
    buf.resize(got / sizeof(ULONG) + 1);
  }
  return {};
}

// Deletes the opened key itself (one with no sub-keys left): by its handle, so that a link goes as
// the link.
LONG DeleteOpened(HKEY key) {
  using DeleteKeyFn = LONG(NTAPI*)(HANDLE);
  using ErrorOfFn = ULONG(NTAPI*)(LONG);
  static const auto remove = reinterpret_cast<DeleteKeyFn>(NtdllCall("NtDeleteKey"));
  static const auto errorOf = reinterpret_cast<ErrorOfFn>(NtdllCall("RtlNtStatusToDosError"));
  if (!remove || !errorOf) return ERROR_CALL_NOT_IMPLEMENTED;
  LONG s = remove(key);
  if (s == 0) return ERROR_SUCCESS;
  LONG error = static_cast<LONG>(errorOf(s));
  return error == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : error;  // another took it meanwhile
}

// The names of an opened key's sub-keys, as the registry holds them.
LONG SubKeyNames(HKEY key, std::vector<std::wstring>& names) {
  std::vector<wchar_t> name(256);  // a key's name has at most 255 letters
  for (DWORD i = 0;;) {
    DWORD length = static_cast<DWORD>(name.size());
    LONG r = RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r == ERROR_MORE_DATA && name.size() < 32768) {
      name.resize(name.size() * 4);
      continue;
    }
    if (r != ERROR_SUCCESS) return r;
    names.emplace_back(name.data(), length);
    ++i;
  }
}

// Opens every key below an opened one as itself, the deepest first, and with `erase` deletes each
// once what lies below it went, the opened one last. The test of it stops at the first key that
// would stay; the erase goes on with the others.
LONG WalkTree(HKEY key, bool erase) {
  std::vector<std::wstring> names;
  LONG status = SubKeyNames(key, names);
  if (status != ERROR_SUCCESS) return status;
  for (const std::wstring& name : names) {
    if (name.empty()) continue;  // it would open the key itself again
    rt::YieldIfDue();
    HKEY child = nullptr;
    LONG r = RegOpenKeyExW(key, name.c_str(), REG_OPTION_OPEN_LINK, kTreeAccess, &child);
    if (r == ERROR_SUCCESS) {
      r = WalkTree(child, erase);
      RegCloseKey(child);
    }
    if (r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND) continue;  // gone, or went meanwhile
    if (status == ERROR_SUCCESS) status = r;
    if (!erase) return status;
  }
  if (status != ERROR_SUCCESS || !erase) return status;
  return DeleteOpened(key);
}

bool IsPredefinedRoot(HKEY root) {
  return root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE || root == HKEY_USERS || root == HKEY_CLASSES_ROOT ||
         root == HKEY_CURRENT_CONFIG;
}

// Opens the key a tree's walk starts at, as itself; what DeleteKeyTree refuses is not opened, or
// closed again.
LONG OpenTreeRoot(HKEY root, const std::string& path, HKEY& key) {
  key = nullptr;
  const std::wstring wide = rt::ToWide(path);
  if (!IsPredefinedRoot(root) || wide.empty()) return ERROR_INVALID_PARAMETER;
  if (wide.front() == L'\\' || wide.back() == L'\\' || wide.find(L"\\\\") != std::wstring::npos)
    return ERROR_INVALID_PARAMETER;  // an empty part
  if (IsSystemKey(root, path)) return ERROR_ACCESS_DENIED;
  LONG r = RegOpenKeyExW(root, wide.c_str(), REG_OPTION_OPEN_LINK, kTreeAccess, &key);
  if (r != ERROR_SUCCESS) {
    key = nullptr;
    return r;
  }
  // Named through a link on the way, it may be one of them all the same.
  if (IsSystemKeyName(OpenedKeyName(key))) {
    RegCloseKey(key);
    key = nullptr;
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

LONG TreeWalk(HKEY root, const std::string& path, bool erase) {
  HKEY key = nullptr;
  LONG r = OpenTreeRoot(root, path, key);
  if (r != ERROR_SUCCESS) return r;
  r = WalkTree(key, erase);
  RegCloseKey(key);
  return r;
}

}  // namespace

LONG DeleteKeyTree(HKEY root, const std::string& path) { return TreeWalk(root, path, true); }

LONG CheckKeyTree(HKEY root, const std::string& path) { return TreeWalk(root, path, false); }

bool IsSystemKeyAt(HKEY root, const std::string& path, bool throughLinks) {
  if (IsSystemKey(root, path)) return true;
  if (!IsPredefinedRoot(root)) return false;
  const std::wstring wide = rt::ToWide(path);
  // Opened for what a listing of its values or of its sub-keys asks: either may be granted alone.
  for (REGSAM access : {REGSAM(KEY_QUERY_VALUE), REGSAM(KEY_ENUMERATE_SUB_KEYS)}) {
    HKEY key = nullptr;
    LONG r = RegOpenKeyExW(root, wide.c_str(), throughLinks ? 0 : REG_OPTION_OPEN_LINK, access, &key);
    if (r == ERROR_SUCCESS) {
      const bool system = IsSystemKeyName(OpenedKeyName(key));
      RegCloseKey(key);
      return system;
    }
    if (r == ERROR_FILE_NOT_FOUND) break;
  }
  return false;
}

LONG QueryWholeWide(HKEY key, const std::wstring& name, DWORD& type, std::string& data) {
  return QueryGrowing(
      [&](DWORD& t, BYTE* buffer, DWORD& size) { return RegQueryValueExW(key, name.c_str(), nullptr, &t, buffer, &size); },
      type, data);
}

LONG QueryWhole(HKEY key, const char* name, DWORD& type, std::string& data) {
  return QueryGrowing(
      [&](DWORD& t, BYTE* buffer, DWORD& size) { return RegQueryValueExA(key, name, nullptr, &t, buffer, &size); },
      type, data);
}

LONG ReadStringValues(HKEY root, const std::string& path, std::vector<WideValue>& out) {
  out.clear();
  Key key;
  LONG status = key.Open(root, path, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  std::vector<wchar_t> name(16384);  // the longest value name the registry allows, and its NUL
  std::vector<BYTE> data(1024);
  for (DWORD i = 0;;) {
    DWORD nameLen = static_cast<DWORD>(name.size()), type = 0, dataLen = static_cast<DWORD>(data.size());
    LONG r = RegEnumValueW(key.get(), i, name.data(), &nameLen, nullptr, &type, data.data(), &dataLen);
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r == ERROR_MORE_DATA && dataLen > data.size()) {
      data.resize(dataLen + sizeof(wchar_t));  // and the same value again
      continue;
    }
    if (r != ERROR_SUCCESS) return r;
    ++i;
    if (type != REG_SZ) continue;
    size_t chars = dataLen / sizeof(wchar_t);
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), chars);
    if (size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    out.push_back({std::wstring(name.data(), nameLen), std::move(text)});
  }
}

bool WriteWideString(HKEY root, const std::string& path, const std::wstring& name, const std::wstring& data) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
    return false;
  LONG r = RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

Held TextValue(const std::wstring& text, DWORD type) {
  Held value{true, type, std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t))};
  return value;
}

Held TextValue(const std::string& text, DWORD type) { return TextValue(rt::ToWide(text), type); }

LONG ReadHeld(HKEY root, const std::string& path, const std::string& name, Held& out) {
  return ReadHeld(root, rt::ToWide(path), rt::ToWide(name), out);
}

LONG ReadHeld(HKEY root, const std::wstring& path, const std::wstring& name, Held& out) {
  out = Held{};
  HKEY key = nullptr;
  LONG r = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key);
  if (r == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  r = QueryWholeWide(key, name, out.type, out.data);
  RegCloseKey(key);
  if (r == ERROR_FILE_NOT_FOUND) {
    out = Held{};
    return ERROR_SUCCESS;
  }
  if (r != ERROR_SUCCESS) return r;
  out.present = true;
  return ERROR_SUCCESS;
}

// Through the wide calls, so that a text is written back letter for letter.
bool PutHeld(HKEY root, const std::string& path, const std::string& name, const Held& value) {
  HKEY k = nullptr;
  if (!value.present) {
    LONG r = RegOpenKeyExW(root, rt::ToWide(path).c_str(), 0, KEY_SET_VALUE, &k);
    if (r == ERROR_FILE_NOT_FOUND) return true;
    if (r != ERROR_SUCCESS) return false;
    r = RegDeleteValueW(k, rt::ToWide(name).c_str());
    RegCloseKey(k);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  if (RegCreateKeyExW(root, rt::ToWide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
    return false;
  LONG r = RegSetValueExW(k, rt::ToWide(name).c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                          static_cast<DWORD>(value.data.size()));
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

bool Batch::Put(HKEY root, const std::string& path, const std::string& name, const Held& value) {
  Held before;
  if (ReadHeld(root, path, name, before) != ERROR_SUCCESS) return false;
  if (!value.present && !before.present) return true;  // already missing: nothing to write or put back
  std::vector<std::string> created = value.present ? MissingKeys(root, path) : std::vector<std::string>{};
  if (!PutHeld(root, path, name, value)) {
    // Nothing written; a key made on the way goes again.
    for (const std::string& key : created) RemoveIfEmpty(root, key);
    return false;
  }
  done_.push_back({root, path, name, std::move(before), std::move(created)});
  return true;
}

bool Batch::Write(HKEY root, const std::string& path, const std::string& name, const std::string& text, DWORD type) {
  return Put(root, path, name, TextValue(text, type));
}

bool Batch::Write(HKEY root, const std::string& path, const std::string& name, const std::wstring& text, DWORD type) {
  return Put(root, path, name, TextValue(text, type));
}

bool Batch::Delete(HKEY root, const std::string& path, const std::string& name) { return Put(root, path, name, Held{}); }

bool Batch::PutBack() {
  bool all = true;
  for (auto d = done_.rbegin(); d != done_.rend(); ++d) {
    all = PutHeld(d->root, d->path, d->name, d->before) && all;
    for (const std::string& key : d->created) all = RemoveIfEmpty(d->root, key) && all;
  }
  done_.clear();
  return all;
}

}  // namespace reg
