/*
 * Turns one file's attributes into display strings for clsFileProp, gives special and shell folder
 * paths as the system names them with ANSI forms through rt::AnsiPathOf, and runs the folder
 * picker. BrowseFolder sends each call to the handler SetBrowseFolderHandler installed, or opens
 * the real picker under its own COM initialisation.
 */
#include "shared/fileprop.h"

#include <shlobj.h>

#include "runtime/files.h"
#include "runtime/text.h"

namespace {
// Fields are not zero-padded: hour 9, minute 7, second 3 gives "9:7:3".
std::string TimeText(const FILETIME& ft, bool withTime) {
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  std::string s = std::to_string(st.wDay) + "/" + std::to_string(st.wMonth) + "/" + std::to_string(st.wYear);
  if (withTime)
    s += " " + std::to_string(st.wHour) + ":" + std::to_string(st.wMinute) + ":" + std::to_string(st.wSecond);
  return s;
}
}  // namespace

bool clsFileProp::FindFileInfo(const std::string& strFileName, bool) {
  if (strFileName.empty()) return false;
  WIN32_FILE_ATTRIBUTE_DATA d{};
  // A wildcard path or a failed query zeroes the data, so every field is still overwritten and the
  // call still returns true.
  if (rt::HasWildcard(strFileName) || !GetFileAttributesExA(strFileName.c_str(), GetFileExInfoStandard, &d))
    d = WIN32_FILE_ATTRIBUTE_DATA{};
  creation_ = TimeText(d.ftCreationTime, true);
  lastWrite_ = TimeText(d.ftLastWriteTime, true);
  lastAccess_ = TimeText(d.ftLastAccessTime, false);
  attr_ = d.dwFileAttributes;
  filename_ = rt::UCase(strFileName);
  // High 1 and low 0 give 4294967296; a zero size becomes "" rather than "0".
  uint64_t size = (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  byteSize_ = size ? std::to_string(size) : std::string();
  return true;
}

NamedFolder FolderNamed(const std::wstring& wide) {
  NamedFolder f;
  f.wide = wide;
  if (wide.empty()) return f;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  f.exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  f.path = rt::AnsiPathOf(wide);
  return f;
}

std::string NamedFolder::Shown() const { return rt::ToAnsi(wide); }

std::wstring SpecialFolderPathWide(long folderId) {
  wchar_t buf[MAX_PATH] = L"";
  HRESULT hr = SHGetFolderPathW(nullptr, static_cast<int>(folderId) | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf);
  return hr == S_OK ? std::wstring(buf) : std::wstring();
}

std::string SpecialFolderPath(long folderId) { return rt::AnsiPathOf(SpecialFolderPathWide(folderId)); }

std::wstring ShellFolderPathWide(HWND owner, int csidl) {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, csidl, &pidl)) || !pidl) return L"";
  wchar_t path[MAX_PATH] = L"";
  bool ok = SHGetPathFromIDListW(pidl, path);
  CoTaskMemFree(pidl);
  return ok ? std::wstring(path) : std::wstring();
}

std::string ShellFolderPath(HWND owner, int csidl) { return rt::AnsiPathOf(ShellFolderPathWide(owner, csidl)); }

namespace {
std::function<std::wstring(const BrowseFolderCall&)>& PickerHandler() {
  static std::function<std::wstring(const BrowseFolderCall&)> h;
  return h;
}
}  // namespace

void SetBrowseFolderHandler(std::function<std::wstring(const BrowseFolderCall&)> handler) {
  PickerHandler() = std::move(handler);
}

std::wstring BrowseFolder(HWND owner, const std::string& title, long& flags, long& rootFolderId) {
  // Set before the handler check, so the handler and the caller's variable both see the changed
  // flags.
  if (flags == 0) flags = BIF_RETURNONLYFSDIRS;
  if (PickerHandler()) return PickerHandler()(BrowseFolderCall{owner, title, flags, rootFolderId});
  // CoUninitialize runs only when this call's initialisation succeeded, so a thread already in
  // another apartment mode is left untouched.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  LPITEMIDLIST root = nullptr;
  // Testing for a path through SpecialFolderPathWide also creates that folder when it is missing;
  // without a path, or when the lookup fails, root stays null and the picker starts at the
  // desktop.
  if (!SpecialFolderPathWide(rootFolderId).empty() &&
      FAILED(SHGetSpecialFolderLocation(owner, static_cast<int>(rootFolderId), &root)))
    root = nullptr;
  const std::wstring wideTitle = rt::ToWide(title);
  BROWSEINFOW bi{};
  bi.hwndOwner = owner;
  bi.pidlRoot = root;
  bi.lpszTitle = wideTitle.c_str();
  bi.ulFlags = static_cast<UINT>(flags);
  LPITEMIDLIST chosen = SHBrowseForFolderW(&bi);
  std::wstring path;
  if (chosen) {
    wchar_t buf[MAX_PATH] = L"";
    if (SHGetPathFromIDListW(chosen, buf)) path = buf;
    CoTaskMemFree(chosen);
  }
  if (root) CoTaskMemFree(root);
  if (SUCCEEDED(com)) CoUninitialize();
  return path;
}
