// Small registry helpers shared by the storage operations and the settings routines.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace reg {

// An opened key, closed on every way out.
class Key {
 public:
  Key() = default;
  ~Key() { Close(); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  LONG Open(HKEY root, const std::string& path, REGSAM access) {
    Close();
    return RegOpenKeyExA(root, path.c_str(), 0, access, &h_);
  }
  HKEY get() const { return h_; }
  LONG Close() {
    LONG r = h_ ? RegCloseKey(h_) : ERROR_SUCCESS;
    h_ = nullptr;
    return r;
  }

 private:
  HKEY h_ = nullptr;
};

// Reads one value's data whole, however long it is (and if it grows between the calls).
LONG QueryWhole(HKEY key, const char* name, DWORD& type, std::string& data);

// The string values (REG_SZ) of a key as the registry holds them, in wide text, whatever the ANSI
// code page can spell: each one's name and data (without its closing NUL), in the order the
// registry gives them. The error of the open or of the walk; a missing key lists nothing.
struct WideValue {
  std::wstring name, data;
};
LONG ReadStringValues(HKEY root, const std::string& path, std::vector<WideValue>& out);
// Writes one string value in wide text, creating the key (and the keys above it) when missing.
bool WriteWideString(HKEY root, const std::string& path, const std::wstring& name, const std::wstring& data);

}  // namespace reg
