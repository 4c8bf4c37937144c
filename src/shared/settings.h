// The settings store: every setting of the program is a text value (REG_SZ) under one key of
// HKEY_LOCAL_MACHINE or its sub-keys. Numbers are decimal text, flags "0"/"1", dates and times
// the system's short date and time texts. Nothing writes defaults: a missing value reads as "".
#pragma once

#include <windows.h>

#include <string>

// Reads one value of a registry key. The key is opened for reading only. A text value (REG_SZ, or
// REG_EXPAND_SZ as stored, its variables unexpanded) is given without its terminating NUL, a 32-bit
// number as decimal text; a value of another type leaves `text` as the caller passed it. Missing
// key or value: `text` = "" and false.
bool ReadRegString(HKEY hKey, const std::string& subKey, const std::string& valueName, std::string& text);

// The same, as wide text: a text value's letters as stored, whatever the code page spells.
bool ReadRegStringWide(HKEY hKey, const std::string& subKey, const std::string& valueName, std::wstring& text);
// The same for a key and a value named by their letters (listed by the wide calls, whatever the code
// page spells of their names).
bool ReadRegStringWide(HKEY hKey, const std::wstring& subKey, const std::wstring& valueName, std::wstring& text);

// Writes one text value (REG_SZ, stored with its terminating NUL), creating the missing keys of the
// path. False when the key cannot be created or the value not written.
bool WriteRegString(HKEY hKey, const std::string& subKey, const std::string& valueName, const std::string& text);
// The same, but a value stored as REG_EXPAND_SZ stays one: its text may name environment variables
// that the program reading it expands.
bool WriteRegStringKeepingKind(HKEY hKey, const std::string& subKey, const std::string& valueName,
                               const std::string& text);
// The kind of text a value holds: REG_EXPAND_SZ when it is stored as one, REG_SZ otherwise (also
// when it is missing or holds no text).
DWORD TextKindOf(HKEY hKey, const std::string& subKey, const std::string& valueName);

// Deletes a key with its sub-keys, never following a registry link, and never one of the system's
// own keys (reg::DeleteKeyTree). An empty path deletes nothing and gives ERROR_INVALID_PARAMETER;
// otherwise the status of the deletion (2 when the key is missing).
long DeleteRegKey(HKEY hKey, const std::string& keyPath);
// What DeleteRegKey would come to, as far as a look that changes nothing can tell
// (reg::CheckKeyTree): the same status for a path it refuses, 2 for a key that is not there, 0 when
// the key and every key below it open for deletion.
long CheckRegKey(HKEY hKey, const std::string& keyPath);

namespace settings {

// The one key of every setting, for every reader and writer.
inline constexpr const char* kRoot = "software\\Morvane\\velk eraser";

// Sub-keys, below kRoot.
inline constexpr const char* kOptionOption = "option\\option";            // option flags "0".."7"
inline constexpr const char* kOptionWin = "option\\win";                  // trace categories "0".."24"
inline constexpr const char* kOptionBrowser = "option\\browser";          // browser profile folders
inline constexpr const char* kOptionCheckPlugin = "option\\checkplugin";  // plug-in drive fix-up done
inline constexpr const char* kOptionBoss = "option\\boss";                // boss key action
inline constexpr const char* kTimer = "timer";                            // the schedule
inline constexpr const char* kTimerOption = "timer\\option";              // the schedule's boxes

// Values directly under kRoot.
inline constexpr const char* kLanguage = "language";        // language file name; "" is "english.ini"
inline constexpr const char* kHomePage = "homepage";        // protected start page
inline constexpr const char* kTitlePage = "titlepage";      // protected window title
inline constexpr const char* kProtectHome = "protect_home"; // "1": the home-page guard checks
inline constexpr const char* kSecureValue = "secure_value"; // overwrite passes "1".."10"
inline constexpr const char* kSecureClean = "secure_clean"; // "1": the cache erase deletes the files too
inline constexpr const char* kShowHideKey = "key";          // letter of the show/hide key
inline constexpr const char* kBossKey = "booskey";          // letter of the boss key
inline constexpr const char* kCookies = "cookies";          // the Windows cookies folder
inline constexpr const char* kLoadCount = "cn";             // number of program starts

// Option flags, under kOptionOption.
inline constexpr const char* kOptPreventHomeChange = "0";
inline constexpr const char* kOptEraseAtShutdown = "1";
inline constexpr const char* kOptLoadAtStartup = "2";
inline constexpr const char* kOptSecureErase = "3";
inline constexpr const char* kOptEraseAtStartup = "4";
inline constexpr const char* kOptStealth = "5";
inline constexpr const char* kOptNoLog = "6";
inline constexpr const char* kOptCloseBrowsers = "7";

// Under kOptionBrowser.
inline constexpr const char* kOpera = "opera";
inline constexpr const char* kNetscape = "net";  // the folder shown; "net0", "net1", ... the profiles
inline constexpr const char* kNetscapeHandPick = "nethand";  // the number of the profile picked by hand
// Under kOptionCheckPlugin and kOptionBoss.
inline constexpr const char* kCheckPluginDone = "ok";
inline constexpr const char* kBossAction = "w";

// Under kTimer.
inline constexpr const char* kWinStart = "winstart";
inline constexpr const char* kScheduleMode = "option";
inline constexpr const char* kScheduleValue = "value";
inline constexpr const char* kScheduleMinute = "min";
inline constexpr const char* kScheduleHour = "hour";
inline constexpr const char* kStartDate = "startdate";
inline constexpr const char* kStartTime = "starttime";
inline constexpr const char* kNextMinute = "nextmin";
inline constexpr const char* kNextHour = "nexthoure";
inline constexpr const char* kNextDay = "nextday";
inline constexpr const char* kNextWeek = "nextweek";
inline constexpr const char* kNextMonth = "nextmnth";
// The moment of the next minute or hour run, "yyyy-mm-dd hh:mm" in local time, beside its clock
// time in "nexthoure" and "nextmin" or "min": it tells a run that is still to come from one that
// passed while the program was not running.
inline constexpr const char* kNextRunAt = "nextrun";
inline constexpr const char* kRunType = "runtype";
inline constexpr const char* kCancel = "cncl";
inline constexpr const char* kFinish = "finish";
// Under kTimerOption.
inline constexpr const char* kTimerOpt = "opt";  // "t1".."t5": the interval boxes

// Outside the settings store, in HKEY_CURRENT_USER: Internet Explorer's start page and window
// title (which the home-page guard protects), and the Run keys that hold the program's start-up
// entry, the value kStartupEntry.
inline constexpr const char* kExplorerMain = "software\\microsoft\\internet explorer\\main";
inline constexpr const char* kStartPage = "Start Page";
inline constexpr const char* kWindowTitle = "window title";
inline constexpr const char* kRunKeys[] = {"software\\microsoft\\windows nt\\currentversion\\run",
                                           "software\\microsoft\\windows\\currentversion\\run"};
inline constexpr const char* kStartupEntry = "Velk Rezeza Pro";

// The full path of a sub-key ("" for kRoot itself).
std::string KeyPath(const std::string& subKey = "");

// A setting's text ("" when missing), and writing one.
std::string Read(const std::string& subKey, const std::string& valueName);
inline std::string Read(const std::string& valueName) { return Read("", valueName); }
bool Write(const std::string& subKey, const std::string& valueName, const std::string& text);
inline bool Write(const std::string& valueName, const std::string& text) { return Write("", valueName, text); }

// True when a flag setting, taken as a number, is 1.
bool IsOn(const std::string& subKey, const std::string& valueName);

// A setting's text by its letters ("" when missing).
std::wstring ReadWide(const std::string& subKey, const std::string& valueName);

// Internet Explorer's value of that name under kExplorerMain, by its letters ("" when it is
// missing or holds no text).
std::wstring ExplorerWideValue(const char* name);

}  // namespace settings
