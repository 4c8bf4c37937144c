/*
 * Builds the environment each test runs in and offers file, host-link, short-name, registry and
 * hook helpers. A gtest listener added by InstallIsolation sets the test's scratch path from the
 * test program, suite and test names, then calls ResetProcessState. ResetProcessState clears
 * window instances and seams, recreates the scratch and program folders, wipes the settings keys,
 * and installs message box, dialog, exit and process-start handlers that record into Observed().
 * The hook classes install a process-wide hook in their constructor and remove it in their
 * destructor. Each kind keeps one global flag, so a second live instance of the same kind replaces
 * the first one's hook and resets its flag.
 */
#include "support/scratch.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "runtime/app.h"
#include "runtime/clipboard.h"
#include "runtime/files.h"
#include "runtime/filewalk.h"
#include "runtime/overwrite.h"
#include "runtime/pump.h"
#include "runtime/random.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/workers.h"
#include "shared/fileprop.h"
#include "shared/systemfolders.h"
#include "shared/urlcache.h"
#include "shared/wipe.h"

namespace ts {

namespace {
// Set by Isolation at each test's start; ResetProcessState, Scratch and ProgramDir all build on
// it.
std::string g_scratch;

// Drops the last extension, e.g. "suite.exe" gives "suite"; a name without a dot is returned
// unchanged.
std::string TestProgramName() {
  std::string exe = rt::FileNameOf(rt::ExecutablePath());
  size_t dot = exe.rfind('.');
  return dot == std::string::npos ? exe : exe.substr(0, dot);
}

// Each character other than a letter, digit, '.' or '-' becomes '_', e.g. "Suite/Param.Test/0"
// gives "Suite_Param.Test_0".
std::string SafeName(std::string s) {
  for (auto& c : s)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  return s;
}

// Every test starts from the same process: see ResetProcessState.
class Isolation : public ::testing::EmptyTestEventListener {
  // The path is set first because ResetProcessState deletes and recreates the folder it names.
  void OnTestStart(const ::testing::TestInfo& info) override {
    g_scratch = std::string("C:\\velk-tests\\") + TestProgramName() + "\\" +
                SafeName(std::string(info.test_suite_name()) + "." + info.name());
    ResetProcessState();
  }
};
}  // namespace

void ResetProcessState() {
  // No window of an earlier test, and with them their hot keys, window hooks, hidden windows and
  // waiting plug-in rewrites, which the windows own; no URL-cache walk of an earlier test.
  forms::ResetDefaultInstances();
  // The message pump as at the start (a quit seen or still waiting makes every later yield say
  // the program is ending), and the random numbers' sequence.
  rt::ResetQuitForTests();
  rt::ResetRandomForTests();
  ResetCacheWalkForTests();
  ForgetSystemFolders();  // a test may name another Windows folder
  rt::SetWalkListedHookForTests(nullptr);
  rt::SetResolveHookForTests(nullptr);
  SetBeforeEraseHookForTests(nullptr);
  rt::SetOverwriteHookForTests(nullptr);
  rt::SetThreadRefusalForTests(nullptr);
  rt::SetFolderReadHookForTests(nullptr);
  rt::SetShortNamesForTests(true);
  // Deleting the tree and then recreating the program folder gives every test an empty scratch
  // folder.
  rt::DeleteTree(g_scratch);
  rt::CreateFolder(g_scratch + "\\program");
  rt::SetProgramFolder(g_scratch + "\\program");
  rt::SetExecutablePathForTests(L"");
  ResetRegistry();
  rt::SetClockForTests(std::nullopt);
  rt::ClearCommandLineForTests();
  // Drops whatever the previous test recorded before the recording handlers are installed again.
  Observed() = Seen{};
  // The default handlers record the call and fail the test, then answer as if the user cancelled.
  // A test that expects a box installs its own handler after this reset.
  rt::SetMessageBoxHandler([](const rt::MessageBoxCall& c) {
    Observed().messageBoxes.push_back(c.text);
    ADD_FAILURE() << "unexpected message box: " << c.text;
    return IDCANCEL;
  });
  // Exits are only recorded; the process keeps running and the test does not fail.
  rt::SetExitHandler([](int code) { Observed().exits.push_back(code); });
  rt::SetSessionHoldHandler(nullptr);
  forms::SetInputBoxHandler([](const forms::InputBoxCall& c) -> std::optional<std::string> {
    Observed().dialogs.push_back(c.title);
    ADD_FAILURE() << "unexpected input box: " << c.title;
    return std::nullopt;
  });
  forms::SetFileDialogHandler([](const forms::FileDialogCall& c) -> std::optional<std::string> {
    Observed().dialogs.push_back(c.title);
    ADD_FAILURE() << "unexpected file dialog: " << c.title;
    return std::nullopt;
  });
  SetBrowseFolderHandler([](const BrowseFolderCall& c) {
    Observed().dialogs.push_back(c.title);
    ADD_FAILURE() << "unexpected folder picker: " << c.title;
    return std::wstring();
  });
  rt::SetClipboardHandlers(nullptr, nullptr);
  rt::SetProcessStartHandler([](const rt::ProcessStart& p) -> INT_PTR {
    // A shell start is recorded as "verb|file|parameters|folder"; any other start is recorded as
    // its command line.
    std::string what = p.viaShell ? p.verb + "|" + p.file + "|" + p.parameters + "|" + p.folder : p.commandLine;
    Observed().starts.push_back(what);
    ADD_FAILURE() << "unexpected process start: " << what;
    return 0;
  });
}

std::string Scratch() { return g_scratch; }
std::string ProgramDir() { return g_scratch + "\\program"; }

void WriteFile(const std::string& path, const std::string& bytes) {
  // Parent folders are created first; CREATE_ALWAYS empties a file that already exists.
  rt::CreateFolder(rt::ParentFolder(path));
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD wrote = 0;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(h);
  // A short write fails the test; the handle is already closed before the assertion returns.
  ASSERT_EQ(wrote, bytes.size()) << path;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  // The read result is ignored, so a missing file yields an empty string.
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

void AppendToFile(const std::string& path, const std::string& bytes) {
  // OPEN_EXISTING requires the file to exist. FILE_APPEND_DATA writes at the end, and full sharing
  // lets this open succeed while the code under test holds the file.
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD wrote = 0;
  EXPECT_TRUE(::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr)) << path;
  CloseHandle(h);
}

bool Exists(const std::string& path) { return rt::GetAttr(path) != rt::kNoAttributes; }

std::string UnixPath(const std::string& windowsPath) {
  using Fn = char*(CDECL*)(LPCWSTR);
  // wine_get_unix_file_name is looked up at run time, and an empty string is returned where
  // kernel32 does not export it. Its result is copied, then freed from the process heap.
  auto fn = reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  if (!fn) return "";
  wchar_t wide[MAX_PATH];
  // The Windows path is widened through the ANSI code page into a buffer of MAX_PATH characters.
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
  char* p = fn(wide);
  if (!p) return "";
  std::string r = p;
  HeapFree(GetProcessHeap(), 0, p);
  return r;
}

namespace {
void RunHost(std::string cmd) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // cmd is taken by value, so cmd.data() gives the writable command-line buffer that
  // CreateProcessA requires.
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) << cmd;
  // Wine starts a host program without handles: hProcess stays 0 (so the callers wait for what the
  // program does), and hThread holds whatever Wine left there, under 32-bit Wine the number of one
  // of our own handles (a walk's thread, say): it is never closed.
  if (!pi.hProcess) return;
  // Waits at most 10 seconds for the host program.
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
}  // namespace

void HostLink(const std::string& target, const std::string& link) {
  // The platform's own symbolic links do not reach the host under Wine: the host's ln makes them.
  std::string t = UnixPath(target), l = UnixPath(link);
  ASSERT_FALSE(t.empty() || l.empty()) << target << " / " << link;
  std::string cmd = "/bin/ln -s \"" + t + "\" \"" + l + "\"";
  RunHost(cmd);
  // A host program's process handle may be signalled before the program has done its work.
  for (int i = 0; i < 500 && GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
  ASSERT_NE(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES) << "link " << link << " by " << cmd;
}

void HostLinkNamed(const std::string& target, const std::string& folder, const std::string& name) {
  std::string t = UnixPath(target), f = UnixPath(folder);
  ASSERT_FALSE(t.empty() || f.empty()) << target << " / " << folder;
  RunHost("/bin/ln -s \"" + t + "\" \"" + f + "/" + name + "\"");
  // Lists the folder and compares names exactly, rather than asking for attributes by path, which
  // could match another entry that differs only in letter case.
  auto there = [&] {
    std::vector<rt::FileEntry> entries;
    rt::ListFolder(folder, "*", rt::ListWhat::Files, entries);
    for (const auto& e : entries)
      if (e.name == name) return true;
    return false;
  };
  for (int i = 0; i < 500 && !there(); ++i) Sleep(10);
  ASSERT_TRUE(there()) << "link " << name << " in " << folder;
}

void HostUnlink(const std::string& link) {
  std::string l = UnixPath(link);
  ASSERT_FALSE(l.empty()) << link;
  RunHost("/bin/rm -f \"" + l + "\"");
  // Waits up to about 5 seconds for the link to disappear, with no assertion afterwards.
  for (int i = 0; i < 500 && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
}

void WriteWideFile(const std::wstring& path, const std::string& bytes) {
  // Takes the folder part up to the last backslash.
  std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  // Creates each ancestor, searching from index 3 so the drive root is skipped. For "C:\a\b\f.txt"
  // the folder is "C:\a\b": "C:\a" is made first, then at npos the whole folder. Errors such as an
  // existing folder are ignored.
  for (size_t at = folder.find(L'\\', 3); ; at = folder.find(L'\\', at + 1)) {
    CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    if (at == std::wstring::npos) break;
  }
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << rt::ToAnsi(path);
  DWORD wrote = 0;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(h);
  ASSERT_EQ(wrote, bytes.size()) << rt::ToAnsi(path);
}

bool WideExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {
std::wstring ShortNameOf(const std::wstring& path) {
  wchar_t buf[MAX_PATH] = L"";
  DWORD n = GetShortPathNameW(path.c_str(), buf, MAX_PATH);
  // A result of 0 means failure and a result of MAX_PATH or more means the buffer was too small;
  // both give an empty name. Otherwise only the last component is kept.
  return n > 0 && n < MAX_PATH ? rt::FileNameOf(std::wstring(buf, n)) : std::wstring();
}

// The file system's identity of an entry, a file or a folder.
bool SameEntry(const std::wstring& a, const std::wstring& b) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file. Identity is the volume
  // serial number together with the file index.
  auto id = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return id(a, x) && id(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

void MakeEntry(const std::wstring& path, bool file) {
  if (!file) {
    CreateDirectoryW(path.c_str(), nullptr);
    return;
  }
  // CREATE_NEW leaves an existing file untouched, just as CreateDirectoryW leaves an existing
  // folder, so a remembered pair can be made again harmlessly.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// Both entries made in `parent`, and which of them their short name opens there.
bool MakePair(const std::wstring& parent, const std::wstring& first, const std::wstring& second, bool files,
              ShortNamePair& pair) {
  const std::wstring a = rt::JoinPath(parent, first), b = rt::JoinPath(parent, second);
  MakeEntry(a, files);
  MakeEntry(b, files);
  const std::wstring shortName = ShortNameOf(a);
  // Both entries must have the same non-empty short name; otherwise the pair is rejected.
  if (shortName.empty() || shortName != ShortNameOf(b)) return false;
  const std::wstring opens = rt::JoinPath(parent, shortName);
  // The entry that the short name actually opens becomes `opened`; if it opens neither entry, the
  // pair is rejected.
  if (SameEntry(opens, a)) pair = {a, b};
  else if (SameEntry(opens, b)) pair = {b, a};
  else return false;
  return true;
}

ShortNamePair EntriesSharingAShortName(const std::wstring& parent, const std::wstring& stem, const std::wstring& extension,
                                       bool files) {
  // Kept for the life of the process, keyed by stem, extension and kind. A remembered pair is
  // tried first; if it no longer shares a short name in this parent, the search runs anew.
  static std::map<std::wstring, std::pair<std::wstring, std::wstring>> found;  // the two names, by stem
  const std::wstring key = stem + L"|" + extension + (files ? L"|file" : L"|folder");
  ShortNamePair pair;
  CreateDirectoryW(parent.c_str(), nullptr);
  if (auto it = found.find(key); it != found.end() && MakePair(parent, it->second.first, it->second.second, files, pair))
    return pair;
  std::map<std::wstring, std::wstring> byShortName;
  // Names run stem0000 to stem19999. "%04d" pads to four digits, and five-digit numbers still fit
  // the 8-character buffer.
  for (int i = 0; i < 20000; ++i) {
    wchar_t number[8];
    swprintf(number, 8, L"%04d", i);
    const std::wstring name = stem + number + extension, path = rt::JoinPath(parent, name);
    MakeEntry(path, files);
    const std::wstring shortName = ShortNameOf(path);
    // The first name seen for each short name is kept; a later name with the same short name is
    // tried as a pair with it. Empty short names are skipped.
    auto [at, added] = byShortName.emplace(shortName, name);
    if (added || shortName.empty()) continue;
    if (MakePair(parent, at->second, name, files, pair)) {
      found[key] = {at->second, name};
      return pair;
    }
  }
  // After the failure is recorded, an empty pair is returned.
  ADD_FAILURE() << "no two names " << rt::ToAnsi(stem) << "NNNN" << rt::ToAnsi(extension) << " share a short name";
  return pair;
}
}  // namespace

ShortNamePair FoldersSharingAShortName(const std::wstring& parent, const std::wstring& stem) {
  return EntriesSharingAShortName(parent, stem, L"", false);
}

ShortNamePair FilesSharingAShortName(const std::wstring& parent, const std::wstring& stem, const std::wstring& extension) {
  return EntriesSharingAShortName(parent, stem, extension, true);
}

namespace {
// One flag is shared by every OnWalkListed.
std::atomic<bool> g_walkChanged{false};
}

OnWalkListed::OnWalkListed(const std::string& folder, std::function<void()> change) {
  g_walkChanged = false;
  // Folders are compared ignoring case and any trailing slash. exchange(true) lets only the first
  // matching listing run `change`, even when walks run on several threads.
  rt::SetWalkListedHookForTests([folder, change](const std::string& walked) {
    if (!rt::EqualsNoCase(rt::WithoutTrailingSlash(walked), rt::WithoutTrailingSlash(folder)) || g_walkChanged.exchange(true))
      return;
    change();
  });
}

OnWalkListed::~OnWalkListed() { rt::SetWalkListedHookForTests(nullptr); }

bool OnWalkListed::Ran() const { return g_walkChanged; }

namespace {
std::atomic<int> g_resolutions{0};
std::atomic<bool> g_resolveChanged{false}, g_eraseChanged{false};

bool SameFolderText(const std::string& a, const std::string& b) {
  return rt::EqualsNoCase(rt::WithoutTrailingSlash(a), rt::WithoutTrailingSlash(b));
}
}  // namespace

AroundResolving::AroundResolving(const std::string& folder, int nth, When when, std::function<void()> change) {
  g_resolutions = 0;
  g_resolveChanged = false;
  rt::SetResolveHookForTests([=](const std::string& resolving, bool resolved) {
    if (!SameFolderText(resolving, folder)) return;
    // A "before" call counts a new resolution; an "after" call reads the count without adding to
    // it. With nth 2 and kAfter: before #1 gives 1, after gives 1, before #2 gives 2, after gives
    // 2, and `change` runs.
    int n = resolved ? g_resolutions.load() : ++g_resolutions;
    if (n != nth || resolved != (when == kAfter) || g_resolveChanged.exchange(true)) return;
    change();
  });
}

AroundResolving::~AroundResolving() { rt::SetResolveHookForTests(nullptr); }

bool AroundResolving::Ran() const { return g_resolveChanged; }

BeforeErasing::BeforeErasing(const std::string& path, std::function<void()> change) {
  g_eraseChanged = false;
  SetBeforeEraseHookForTests([=](const std::string& erasing) {
    // The path must match whole, ignoring case; trailing slashes are not stripped here, unlike the
    // folder hooks.
    if (!rt::EqualsNoCase(erasing, path) || g_eraseChanged.exchange(true)) return;
    change();
  });
}

BeforeErasing::~BeforeErasing() { SetBeforeEraseHookForTests(nullptr); }

bool BeforeErasing::Ran() const { return g_eraseChanged; }

// Opened with every share mode so the code under test can still overwrite or delete the file. A
// failed open fails the test without stopping it, and Seen then returns "".
Watcher::Watcher(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, 0, nullptr)) {
  EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
}

Watcher::~Watcher() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

std::string Watcher::Seen() {
  std::string seen;
  if (handle_ == INVALID_HANDLE_VALUE) return seen;
  // Rewinds to the start, then reads 64 KB chunks until ReadFile fails or returns 0 bytes. The
  // handle is then closed, so a second call returns "".
  SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
  char buf[65536];
  for (DWORD got = 0; ::ReadFile(handle_, buf, sizeof buf, &got, nullptr) && got;) seen.append(buf, got);
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  return seen;
}

// The keys under HKEY_LOCAL_MACHINE that ResetRegistry deletes.
const std::vector<std::string>& ResetKeysHKLM() {
  static const std::vector<std::string> keys = {"software\\Morvane", "software\\dorvanta"};
  return keys;
}

void ResetRegistry() {
  for (const auto& k : ResetKeysHKLM()) {
    // Failures of both calls are ignored, so a key that is already missing is no error.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, k.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, k.c_str());
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VelkTest");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VelkTest");
}

Seen& Observed() {
  // A function-local static keeps one record for the whole process; ResetProcessState clears it.
  static Seen seen;
  return seen;
}

// gtest takes ownership of the appended listener.
void InstallIsolation() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
}

void SetKeyAccess(HKEY root, const std::string& path, const char* sddl) {
  HKEY key;
  // The key is created when missing; WRITE_DAC is the only access needed to replace its DACL.
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr), ERROR_SUCCESS) << path;
  PSECURITY_DESCRIPTOR sd = nullptr;
  // The descriptor built from the SDDL text is released with LocalFree once it has been applied.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr));
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS) << path;
  LocalFree(sd);
  RegCloseKey(key);
}

KeyAccess::KeyAccess(HKEY root, std::string path, const char* sddl) : root_(root), path_(std::move(path)) {
  SetKeyAccess(root_, path_, sddl);
}

// Gives the key back the access described for the class, so that clean-up can delete it.
KeyAccess::~KeyAccess() { SetKeyAccess(root_, path_, "D:P(A;;KA;;;WD)"); }

namespace {

// The name the system gives a key of this root: "\REGISTRY\MACHINE\..." or "\REGISTRY\USER\<sid>\...".
std::wstring KernelKeyName(HKEY root, const std::string& path) {
  std::wstring name;
  // HKEY_LOCAL_MACHINE gets its fixed prefix; any other root is taken as the current user's hive,
  // named by the user's SID.
  if (root == HKEY_LOCAL_MACHINE) {
    name = L"\\REGISTRY\\MACHINE";
  } else {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    // Aligned for the TOKEN_USER structure that GetTokenInformation writes there.
    alignas(8) char buf[256];
    DWORD got = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buf, sizeof buf, &got));
    CloseHandle(token);
    wchar_t* sid = nullptr;
    EXPECT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buf)->User.Sid, &sid));
    // An empty SID text is used if the conversion failed.
    name = L"\\REGISTRY\\USER\\" + std::wstring(sid ? sid : L"");
    LocalFree(sid);
  }
  return name + L"\\" + rt::ToWide(path);
}

using NtDeleteKeyFn = LONG(NTAPI*)(HANDLE);

}  // namespace

RegistryLink::RegistryLink(HKEY root, std::string path, HKEY targetRoot, const std::string& target)
    : root_(root), path_(std::move(path)) {
  HKEY key = nullptr;
  // REG_OPTION_CREATE_LINK makes the key a link. Its target is the kernel path stored as the
  // REG_LINK value "SymbolicLinkValue", sized as characters × 2 with no terminating null.
  LONG made = RegCreateKeyExW(root_, rt::ToWide(path_).c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &key, nullptr);
  EXPECT_EQ(made, ERROR_SUCCESS) << path_;
  if (made != ERROR_SUCCESS) return;
  const std::wstring to = KernelKeyName(targetRoot, target);
  EXPECT_EQ(RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(to.data()),
                           static_cast<DWORD>(to.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

RegistryLink::~RegistryLink() {
  // NtDeleteKey is looked up once. Opening with REG_OPTION_OPEN_LINK gets the link itself rather
  // than its target, so only the link is deleted; a link that is already gone is skipped.
  static const auto remove =
      reinterpret_cast<NtDeleteKeyFn>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey"));
  HKEY key = nullptr;
  if (RegOpenKeyExW(root_, rt::ToWide(path_).c_str(), REG_OPTION_OPEN_LINK, DELETE, &key) != ERROR_SUCCESS) return;
  EXPECT_EQ(remove(key), 0) << path_;
  RegCloseKey(key);
}

bool RegistryLink::Exists() const {
  HKEY key = nullptr;
  // REG_OPTION_OPEN_LINK checks the link itself, whether or not its target exists.
  if (RegOpenKeyExW(root_, rt::ToWide(path_).c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

}  // namespace ts
