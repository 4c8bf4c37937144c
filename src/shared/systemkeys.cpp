/*
 * Decides whether a registry key is one of the system's own by splitting its path into names and
 * passing them through one small predicate per kind of key. IsSystemKey takes its hive from a
 * predefined root handle, IsSystemKeyName from the text's first name, and both hand the remaining
 * names to SystemKeyIn. The predicates call one another for nested kinds: a user's hive leads to
 * the Software rules, and Software to the classes rules. Each predicate returns true for its own
 * root, so a path that ends early is always a system key.
 */
#include "shared/systemkeys.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/files.h"

namespace {

using Parts = std::span<const std::wstring>;

// Ordinal comparison ignoring case, with explicit lengths, so neither text needs a NUL: "clsid"
// matches "CLSID".
bool Is(const std::wstring& part, std::wstring_view name) {
  return CompareStringOrdinal(part.data(), static_cast<int>(part.size()), name.data(), static_cast<int>(name.size()),
                              TRUE) == CSTR_EQUAL;
}

bool IsOneOf(const std::wstring& part, std::initializer_list<std::wstring_view> names) {
  for (std::wstring_view name : names)
    if (Is(part, name)) return true;
  return false;
}

// The names of a key's path, "/" taken as "\", without empty parts.
std::vector<std::wstring> PartsOf(std::wstring_view path) {
  // "\Software//Microsoft\" gives {"Software", "Microsoft"}; a path of separators only gives no
  // parts.
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string is valid but unspecified, so it is emptied before the next name is
      // gathered.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Below a classes root.
bool ClassesKey(Parts p) {
  if (p.empty()) return true;
  // A "Wow6432Node" name is skipped wherever it appears here, so "Wow6432Node\CLSID" counts as
  // CLSID.
  if (Is(p[0], L"Wow6432Node")) return ClassesKey(p.subspan(1));
  return p.size() == 1 && IsOneOf(p[0], {L"*", L"AllFilesystemObjects", L"AppID", L"CLSID", L"Directory", L"Drive",
                                         L"Folder", L"Interface", L"TypeLib"});
}

// Below a "Software" key.
bool SoftwareKey(Parts p) {
  if (p.empty()) return true;
  if (Is(p[0], L"Wow6432Node")) return SoftwareKey(p.subspan(1));
  if (Is(p[0], L"Classes")) return ClassesKey(p.subspan(1));
  // Only Policies itself and Policies\Microsoft; deeper keys are not the system's.
  if (Is(p[0], L"Policies")) return p.size() == 1 || (p.size() == 2 && Is(p[1], L"Microsoft"));
  if (!Is(p[0], L"Microsoft")) return false;
  if (p.size() == 1) return true;
  const bool windows = Is(p[1], L"Windows"), nt = Is(p[1], L"Windows NT");
  if (!windows && !nt) return false;
  if (p.size() == 2) return true;
  if (!Is(p[2], L"CurrentVersion")) return false;
  if (p.size() == 3) return true;
  // Only the direct children of CurrentVersion: "Microsoft\Windows\CurrentVersion\Run\X" has five
  // names and is false.
  if (p.size() > 4) return false;
  return windows ? IsOneOf(p[3], {L"App Paths", L"Explorer", L"Internet Settings", L"Policies", L"Run", L"RunOnce",
                                  L"Uninstall"})
                 : IsOneOf(p[3], {L"ProfileList", L"Winlogon"});
}

// Below a user's hive (HKEY_CURRENT_USER, or a user's key under HKEY_USERS).
bool UserKey(Parts p) {
  // The hive's root and every key directly below it.
  if (p.size() <= 1) return true;
  return Is(p[0], L"Software") && SoftwareKey(p.subspan(1));
}

bool MachineKey(Parts p) {
  if (p.size() <= 1) return true;
  if (Is(p[0], L"Software")) return SoftwareKey(p.subspan(1));
  if (!Is(p[0], L"System")) return false;
  // Every key of the system's own: the control sets and the keys that choose them.
  if (p.size() == 2) return true;
  // p[1] is any control set or selector key; p[2] must be one of these, so
  // "ControlSet001\Services" is true but "ControlSet001\Services\X" is false.
  return p.size() == 3 && IsOneOf(p[2], {L"Control", L"Enum", L"Hardware Profiles", L"Policies", L"Services"});
}

bool UsersKey(Parts p) {
  if (p.size() <= 1) return true;  // HKEY_USERS, .DEFAULT and every user's hive
  constexpr std::wstring_view kClasses = L"_Classes";
  const std::wstring& hive = p[0];
  // A hive named "<user>_Classes" follows the classes rules; a hive named only "_Classes" is no
  // longer than the suffix and follows the user rules.
  if (hive.size() > kClasses.size() && Is(hive.substr(hive.size() - kClasses.size()), kClasses))
    return ClassesKey(p.subspan(1));
  return UserKey(p.subspan(1));
}

enum class Hive { None, User, Machine, Users, Classes, Config };

bool SystemKeyIn(Hive hive, Parts p) {
  switch (hive) {
    case Hive::User: return UserKey(p);
    case Hive::Machine: return MachineKey(p);
    case Hive::Users: return UsersKey(p);
    case Hive::Classes: return ClassesKey(p);
    case Hive::Config: return p.size() <= 1;
    case Hive::None: break;
  }
  // A root that is not a predefined one (Hive::None) is never a system key.
  return false;
}

Hive HiveOf(HKEY root) {
  if (root == HKEY_CURRENT_USER) return Hive::User;
  if (root == HKEY_LOCAL_MACHINE) return Hive::Machine;
  if (root == HKEY_USERS) return Hive::Users;
  if (root == HKEY_CLASSES_ROOT) return Hive::Classes;
  if (root == HKEY_CURRENT_CONFIG) return Hive::Config;
  return Hive::None;
}

}  // namespace

bool IsSystemKey(HKEY root, std::string_view path) {
  const std::vector<std::wstring> parts = PartsOf(rt::ToWide(path));
  return SystemKeyIn(HiveOf(root), parts);
}

bool IsSystemKeyName(std::wstring_view name) {
  const std::vector<std::wstring> parts = PartsOf(name);
  // Non-empty parts imply a non-empty name, so p[0] and name[0] below are valid.
  if (parts.empty()) return false;
  struct Root {
    std::wstring_view longName, shortName;
    Hive hive;
  };
  static constexpr Root kRoots[] = {
      {L"HKEY_CURRENT_USER", L"HKCU", Hive::User},     {L"HKEY_LOCAL_MACHINE", L"HKLM", Hive::Machine},
      {L"HKEY_USERS", L"HKU", Hive::Users},            {L"HKEY_CLASSES_ROOT", L"HKCR", Hive::Classes},
      {L"HKEY_CURRENT_CONFIG", L"HKCC", Hive::Config},
  };
  Parts p(parts);
  for (const Root& r : kRoots)
    if (Is(p[0], r.longName) || Is(p[0], r.shortName)) return SystemKeyIn(r.hive, p.subspan(1));
  // As the system names an opened key.
  if ((name[0] != L'\\' && name[0] != L'/') || !Is(p[0], L"REGISTRY")) return false;
  // "\REGISTRY" and any single name below it, such as "\REGISTRY\MACHINE", count as roots.
  if (p.size() <= 2) return true;  // the registry's root, and the roots of its hives
  if (Is(p[1], L"MACHINE")) return MachineKey(p.subspan(2));
  // The part after USER is a user's hive, as under HKEY_USERS.
  if (Is(p[1], L"USER")) return UsersKey(p.subspan(2));
  return false;
}
