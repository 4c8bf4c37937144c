/*
 * Reads interface texts from language files in the program's "lang" folder, section "001", through
 * fReadValue, taking only plain file names so no text comes from elsewhere.
 * ProgramFolderReachable, for a program folder without an ANSI spelling, reads its message through
 * the wide profile API instead and shows it.
 */
#include "shared/language.h"

#include "runtime/app.h"
#include "runtime/seams.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "shared/settings.h"
#include "shared/storage.h"

bool IsLanguageFileName(const std::string& name) { return rt::IsPlainFileName(name); }

std::string LanguageNameOrDefault(const std::string& stored) {
  // Checked trimmed but returned as given: " french.ini " passes with its spaces.
  return IsLanguageFileName(rt::Trim(stored)) ? stored : "english.ini";
}

std::string LanguageFileName() { return rt::Trim(LanguageNameOrDefault(settings::Read(settings::kLanguage))); }

std::string LanguageFilePath(const std::string& fileName) {
  const std::string folder = rt::ProgramFolder();
  return folder.empty() ? std::string() : rt::JoinPath(folder, "lang\\" + rt::Trim(fileName));
}

std::string LanguageTextAt(const std::string& path, const std::string& key) {
  uint64_t size = 0;
  // When the size cannot be read the check is skipped and the text is read anyway.
  if (rt::FileSize64(path, size) && size > kMaxLanguageFileSize) return "";
  StoredValue v;
  fReadValue(path, "001", key, "s", std::string(), v);
  return StoredText(v);
}

std::string LangTextOr(const std::string& fileName, const std::string& key, const std::string& fallback) {
  std::string text = LangText(fileName, key);
  // A text of only blanks counts as missing; any other text is returned untrimmed.
  return rt::Trim(text).empty() ? fallback : text;
}

std::string LangText(const std::string& fileName, const std::string& key) {
  // Nothing outside the "lang" folder is ever read for a text.
  if (!IsLanguageFileName(rt::Trim(fileName))) return "";
  return LanguageTextAt(LanguageFilePath(fileName), key);
}

bool ProgramFolderReachable(const std::string& languageName, const std::string& key, const std::string& fallback,
                            const std::string& title) {
  if (!rt::ProgramFolder().empty()) return true;
  const std::wstring wide = rt::ProgramFolderWide();
  std::string text;
  const std::string name = rt::Trim(LanguageNameOrDefault(languageName));
  if (!wide.empty()) {
    const std::wstring file = rt::JoinPath(rt::JoinPath(wide, L"lang"), rt::ToWide(name));
    wchar_t buf[256] = L"";
    // The count of 255 keeps the copy, with its terminator, inside the 256-character buffer.
    GetPrivateProfileStringW(L"001", rt::ToWide(key).c_str(), L"", buf, 255, file.c_str());
    text = rt::ToAnsi(buf);
  }
  if (rt::Trim(text).empty()) text = fallback;
  rt::MsgBox(nullptr, text + "\r\n" + rt::ToAnsi(wide), title, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
