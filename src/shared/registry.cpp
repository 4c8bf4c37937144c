#include "shared/registry.h"

namespace reg {

LONG QueryWhole(HKEY key, const char* name, DWORD& type, std::string& data) {
  DWORD size = 0;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
  for (int tries = 0; (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) && tries < 8; ++tries) {
    data.assign(size, '\0');
    DWORD got = size;
    r = RegQueryValueExA(key, name, nullptr, &type, size ? reinterpret_cast<BYTE*>(data.data()) : nullptr, &got);
    if (r == ERROR_SUCCESS) {
      data.resize(got);
      return r;
    }
    size = got > size ? got : size * 2 + 16;
  }
  data.clear();
  return r;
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

LONG ReadHeld(HKEY root, const std::string& path, const std::string& name, Held& out) {
  out = Held{};
  Key key;
  LONG r = key.Open(root, path, KEY_QUERY_VALUE);
  if (r == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  r = QueryWhole(key.get(), name.c_str(), out.type, out.data);
  if (r == ERROR_FILE_NOT_FOUND) {
    out = Held{};
    return ERROR_SUCCESS;
  }
  if (r != ERROR_SUCCESS) return r;
  out.present = true;
  return ERROR_SUCCESS;
}

bool PutHeld(HKEY root, const std::string& path, const std::string& name, const Held& value) {
  if (!value.present) {
    Key key;
    LONG r = key.Open(root, path, KEY_SET_VALUE);
    if (r == ERROR_FILE_NOT_FOUND) return true;
    if (r != ERROR_SUCCESS) return false;
    r = RegDeleteValueA(key.get(), name.c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  HKEY k = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
    return false;
  LONG r = RegSetValueExA(k, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                          static_cast<DWORD>(value.data.size()));
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

bool Batch::Before(HKEY root, const std::string& path, const std::string& name) {
  Held before;
  if (ReadHeld(root, path, name, before) != ERROR_SUCCESS) return false;
  done_.push_back({root, path, name, std::move(before)});
  return true;
}

bool Batch::Write(HKEY root, const std::string& path, const std::string& name, const std::string& text, DWORD type) {
  if (!Before(root, path, name)) return false;
  Held value{true, type, text};
  value.data.push_back('\0');
  if (PutHeld(root, path, name, value)) return true;
  done_.pop_back();  // not written: nothing to put back
  return false;
}

bool Batch::Delete(HKEY root, const std::string& path, const std::string& name) {
  if (!Before(root, path, name)) return false;
  if (PutHeld(root, path, name, Held{})) return true;
  done_.pop_back();
  return false;
}

bool Batch::PutBack() {
  bool all = true;
  for (auto d = done_.rbegin(); d != done_.rend(); ++d) all = PutHeld(d->root, d->path, d->name, d->before) && all;
  done_.clear();
  return all;
}

}  // namespace reg
