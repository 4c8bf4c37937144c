#include "runtime/clipboard.h"

#include <windows.h>

#include <algorithm>

#include "runtime/files.h"

namespace rt {

namespace {
std::function<std::optional<std::wstring>()>& ReadHandler() {
  static std::function<std::optional<std::wstring>()> h;
  return h;
}
std::function<bool()>& ClearHandler() {
  static std::function<bool()> h;
  return h;
}

// Another program may hold the clipboard open for a moment (while it copies): try a few times.
bool OpenTheClipboard() {
  for (int i = 0; i < 5; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

// The text of one format (CF_TEXT, CF_UNICODETEXT), or what the handler gives spelled by `spell`.
template <typename Char, typename Spell>
bool Read(UINT format, std::basic_string<Char>& text, Spell spell) {
  text.clear();
  if (ReadHandler()) {
    std::optional<std::wstring> t = ReadHandler()();
    if (!t) return false;
    text = spell(t->substr(0, t->find(L'\0')));
    return true;
  }
  if (!OpenTheClipboard()) return false;
  if (HANDLE data = IsClipboardFormatAvailable(format) ? GetClipboardData(format) : nullptr) {
    if (const Char* p = static_cast<const Char*>(GlobalLock(data))) {
      // Never read past the block, whether or not its text ends in a NUL.
      const Char* end = p + GlobalSize(data) / sizeof(Char);
      text.assign(p, std::find(p, end, Char(0)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return true;
}
}  // namespace

bool ClipboardText(std::string& text) {
  return Read(CF_TEXT, text, [](const std::wstring& t) { return SystemAnsiSpelling(t); });
}

bool ClipboardWideText(std::wstring& text) {
  return Read(CF_UNICODETEXT, text, [](const std::wstring& t) { return t; });
}

bool ClearClipboard() {
  if (ClearHandler()) return ClearHandler()();
  if (!OpenTheClipboard()) return false;
  bool ok = EmptyClipboard() != 0;
  CloseClipboard();
  return ok;
}

void SetClipboardHandlers(std::function<std::optional<std::wstring>()> read, std::function<bool()> clear) {
  ReadHandler() = std::move(read);
  ClearHandler() = std::move(clear);
}

}  // namespace rt
