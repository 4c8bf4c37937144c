/*
 * Reads and writes registry values as text. ReadRegString and the two wide readers turn a text
 * value or a 32-bit number into text. The writers hand reg::PutHeld a text value of the kind
 * chosen for it. The key calls refuse a blank path before the reg helpers see it. The settings
 * namespace pins its readers and writers to HKEY_LOCAL_MACHINE under kRoot, so a setting is named
 * by sub-key and value alone, and a failed read gives "".
 */
#include "shared/settings.h"

#include <cstring>

#include "runtime/files.h"
#include "runtime/text.h"
#include "shared/registry.h"

bool ReadRegString(HKEY hKey, const std::string& subKey, const std::string& valueName, std::string& text) {
  reg::Key key;
  DWORD type = 0;
  std::string data;
  if (key.Open(hKey, subKey, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      reg::QueryWhole(key.get(), valueName.c_str(), type, data) != ERROR_SUCCESS) {
    text.clear();
    return false;
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Only one terminating NUL is dropped; a NUL inside the text stays in it.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    text = data;
  } else if (type == REG_DWORD && data.size() >= 4) {
    DWORD v;
    // Copied out byte by byte, since the string's buffer promises no DWORD alignment.
    memcpy(&v, data.data(), sizeof v);
    text = std::to_string(v);
  }
  // True once the value was read, even when its type left `text` as passed.
  return true;
}

bool ReadRegStringWide(HKEY hKey, const std::string& subKey, const std::string& valueName, std::wstring& text) {
  // The narrow names are widened by rt::ToWide and read by the wide overload.
  return ReadRegStringWide(hKey, rt::ToWide(subKey), rt::ToWide(valueName), text);
}

bool ReadRegStringWide(HKEY hKey, const std::wstring& subKey, const std::wstring& valueName, std::wstring& text) {
  reg::Held value;
  text.clear();
  if (reg::ReadHeld(hKey, subKey, valueName, value) != ERROR_SUCCESS || !value.present) return false;
  const std::string& data = value.data;
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    // The bytes are taken as UTF-16 units; an odd last byte falls away in the division (9 bytes
    // give 4 units).
    text.assign(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
  } else if (value.type == REG_DWORD && data.size() >= 4) {
    DWORD v;
    memcpy(&v, data.data(), sizeof v);
    text = rt::ToWide(std::to_string(v));
  }
  return true;
}

namespace {

// The text with its terminating NUL, as a value of this kind.
bool WriteText(HKEY hKey, const std::string& subKey, const std::string& valueName, const std::string& text,
               DWORD type) {
  return reg::PutHeld(hKey, subKey, valueName, reg::TextValue(text, type));
}

}  // namespace

bool WriteRegString(HKEY hKey, const std::string& subKey, const std::string& valueName, const std::string& text) {
  return WriteText(hKey, subKey, valueName, text, REG_SZ);
}

DWORD TextKindOf(HKEY hKey, const std::string& subKey, const std::string& valueName) {
  DWORD type = REG_SZ;
  reg::Key key;
  if (key.Open(hKey, subKey, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS ||
      type != REG_EXPAND_SZ)
    type = REG_SZ;
  return type;
}

bool WriteRegStringKeepingKind(HKEY hKey, const std::string& subKey, const std::string& valueName,
                               const std::string& text) {
  // The kind is looked up before the write, so a missing value is written as REG_SZ.
  return WriteText(hKey, subKey, valueName, text, TextKindOf(hKey, subKey, valueName));
}

long DeleteRegKey(HKEY hKey, const std::string& keyPath) {
  // A path of blanks alone is refused like an empty one, before reg::DeleteKeyTree sees it.
  if (rt::Trim(keyPath).empty()) return ERROR_INVALID_PARAMETER;
  return reg::DeleteKeyTree(hKey, keyPath);
}

long CheckRegKey(HKEY hKey, const std::string& keyPath) {
  if (rt::Trim(keyPath).empty()) return ERROR_INVALID_PARAMETER;
  return reg::CheckKeyTree(hKey, keyPath);
}

namespace settings {

std::string KeyPath(const std::string& subKey) {
  // KeyPath("timer") gives kRoot followed by "\timer".
  return subKey.empty() ? std::string(kRoot) : std::string(kRoot) + "\\" + subKey;
}

std::string Read(const std::string& subKey, const std::string& valueName) {
  std::string text;
  // The result is ignored: text starts empty, so a missing value, or one of another type, gives
  // "".
  ReadRegString(HKEY_LOCAL_MACHINE, KeyPath(subKey), valueName, text);
  return text;
}

bool Write(const std::string& subKey, const std::string& valueName, const std::string& text) {
  return WriteRegString(HKEY_LOCAL_MACHINE, KeyPath(subKey), valueName, text);
}

bool IsOn(const std::string& subKey, const std::string& valueName) { return rt::IsOn(Read(subKey, valueName)); }

std::wstring ReadWide(const std::string& subKey, const std::string& valueName) {
  std::wstring text;
  ReadRegStringWide(HKEY_LOCAL_MACHINE, KeyPath(subKey), valueName, text);
  return text;
}

std::wstring ExplorerWideValue(const char* name) {
  std::wstring text;
  // Read from HKEY_CURRENT_USER, not from the settings root.
  ReadRegStringWide(HKEY_CURRENT_USER, kExplorerMain, name, text);
  return text;
}

}  // namespace settings
