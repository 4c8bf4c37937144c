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
  // The same for a path given by its letters (a key the code page may not spell).
  LONG Open(HKEY root, const std::wstring& path, REGSAM access) {
    Close();
    return RegOpenKeyExW(root, path.c_str(), 0, access, &h_);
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

// Deletes a key with every key below it, the deepest first, never following a registry link: each
// key is opened as itself (REG_OPTION_OPEN_LINK), so a link goes as the link and what it points at
// stays whole, the key named included when it is one. The root is one of the platform's predefined
// keys and the path names a key below it, with no empty part (an empty name would act on the key
// above): otherwise ERROR_INVALID_PARAMETER. One of the system's own keys (shared/systemkeys.h), by
// the name given or by the name the key it opens has, is refused with ERROR_ACCESS_DENIED, and
// nothing of it goes. What can go goes: a key below that cannot be erased stays, and with it every
// key above it up to the one named, and the status is the first error met. ERROR_FILE_NOT_FOUND
// when there is no such key; ERROR_SUCCESS when it is gone.
LONG DeleteKeyTree(HKEY root, const std::string& path);
// What DeleteKeyTree would meet, found without changing anything: the same refusals, and whether
// the key and every key below it open for listing and deletion. ERROR_SUCCESS when they do (the
// erase may still meet what a look cannot tell), ERROR_FILE_NOT_FOUND when there is no such key,
// otherwise the first error met.
LONG CheckKeyTree(HKEY root, const std::string& path);
// True when the key is one of the system's own keys (shared/systemkeys.h): by the name given, or
// by the name the system gives the key once opened, as itself (a link as the link), or with
// `throughLinks` as a listing of its sub-keys or values opens it (a link at its end followed too).
// A key that is not there, or cannot be opened, is known by its name alone.
bool IsSystemKeyAt(HKEY root, const std::string& path, bool throughLinks);

// Reads one value's data whole, however long it is (and if it grows between the calls).
LONG QueryWhole(HKEY key, const char* name, DWORD& type, std::string& data);
// The same by the value's wide name, with a text's letters as UTF-16, whatever the code page spells.
LONG QueryWholeWide(HKEY key, const std::wstring& name, DWORD& type, std::string& data);

// The string values (REG_SZ) of a key as the registry holds them, in wide text, whatever the ANSI
// code page can spell: each one's name and data (without its closing NUL), in the order the
// registry gives them. The error of the open or of the walk; a missing key lists nothing.
struct WideValue {
  std::wstring name, data;
};
LONG ReadStringValues(HKEY root, const std::string& path, std::vector<WideValue>& out);
// Writes one string value in wide text, creating the key (and the keys above it) when missing.
bool WriteWideString(HKEY root, const std::string& path, const std::wstring& name, const std::wstring& data);

// A value as the registry holds it: its kind and its bytes as the wide calls give them (a text's
// letters as UTF-16, whatever the code page spells), or nothing when it is missing.
struct Held {
  bool present = false;
  DWORD type = REG_NONE;
  std::string data;
  bool operator==(const Held&) const = default;
};
// A text value of this kind (REG_SZ or REG_EXPAND_SZ) with its terminating NUL: from the code
// page's text, or from wide text letter for letter.
Held TextValue(const std::string& text, DWORD type = REG_SZ);
Held TextValue(const std::wstring& text, DWORD type = REG_SZ);
// Reads a value as it stands. ERROR_SUCCESS with `present` false when the key or the value is
// missing; the platform's error when it cannot be read.
LONG ReadHeld(HKEY root, const std::string& path, const std::string& name, Held& out);
// The same for a key and a value named by their letters.
LONG ReadHeld(HKEY root, const std::wstring& path, const std::wstring& name, Held& out);
// Makes a value what `value` holds: its kind and bytes, or deleted when it was missing.
bool PutHeld(HKEY root, const std::string& path, const std::string& name, const Held& value);

// The values of one setting, written as one: each value is read before it is written, and when a
// later one cannot be written, PutBack makes every value written so far again what it was (its
// kind and bytes; a missing one missing), and removes again the keys a write created, when they
// are left empty. A value that cannot be read first is not written either.
class Batch {
 public:
  // Writes a text value of this kind (REG_SZ or REG_EXPAND_SZ), creating the missing keys.
  bool Write(HKEY root, const std::string& path, const std::string& name, const std::string& text,
             DWORD type = REG_SZ);
  bool Write(HKEY root, const std::string& path, const std::string& name, const std::wstring& text,
             DWORD type = REG_SZ);
  // Deletes a value; one that is missing is no failure.
  bool Delete(HKEY root, const std::string& path, const std::string& name);
  // True when every value written is again as it was (the last first), and every key created gone.
  bool PutBack();

 private:
  struct Done {
    HKEY root;
    std::string path, name;
    Held before;
    std::vector<std::string> created;  // the keys the write created, the deepest first
  };
  bool Put(HKEY root, const std::string& path, const std::string& name, const Held& value);
  std::vector<Done> done_;
};

}  // namespace reg
