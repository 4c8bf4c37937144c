// The system's own registry keys, which no run erases whole, as no run erases the system's folders
// whole (shared/systemfolders.h). Keys below them are none of them, and go as any other key.
//
// They are, in every hive:
// - the hive's root, and every key directly below a root: HKEY_CURRENT_USER\Software, \Control
//   Panel, \Environment, ...; HKEY_LOCAL_MACHINE\Software, \System, \Hardware, \SAM, \Security;
//   HKEY_CURRENT_CONFIG\Software, \System; HKEY_USERS\.DEFAULT and every user's hive there;
// - in a user's hive (HKEY_CURRENT_USER, HKEY_USERS\<user>) every key directly below its root;
// - below a "Software" key (of the machine or of a user, and its 32-bit view "Wow6432Node"):
//   Classes, Microsoft, Policies, Policies\Microsoft, Wow6432Node, Microsoft\Windows and
//   Microsoft\Windows NT, their CurrentVersion keys, and the keys of CurrentVersion that every
//   program shares: Windows's App Paths, Explorer, Internet Settings, Policies, Run, RunOnce and
//   Uninstall, and Windows NT's ProfileList and Winlogon;
// - below HKEY_LOCAL_MACHINE\System every key directly below it (the control sets, Select, Setup,
//   ...) and each control set's Control, Enum, Hardware Profiles, Policies and Services;
// - every classes root (HKEY_CLASSES_ROOT, a "Software\Classes" key, a user's "<user>_Classes"
//   hive under HKEY_USERS, and the 32-bit view "Wow6432Node" of each) with its keys that every
//   program registers in: "*", AllFilesystemObjects, AppID, CLSID, Directory, Drive, Folder,
//   Interface and TypeLib.
// Names are compared ignoring case, with "/" taken as "\" and empty parts (a "\" doubled, leading
// or closing) left out.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// A key below one of the platform's predefined roots (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
// HKEY_USERS, HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG), its path in the code page ("" the root).
// A root that is none of these is no key this knows: false.
bool IsSystemKey(HKEY root, std::string_view path);
// A key named whole: its root spelled "HKEY_CURRENT_USER" or "HKCU" (and so on, in any case), or
// as the system names a key it opened ("\REGISTRY\MACHINE\...", "\REGISTRY\USER\...").
bool IsSystemKeyName(std::wstring_view name);
