#include "runtime/clipboard.h"

#include <windows.h>

#include <algorithm>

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

}  // namespace

bool ClipboardWideText(std::wstring& text) {
  text.clear();
  if (ReadHandler()) {
    std::optional<std::wstring> t = ReadHandler()();
    if (!t) return false;
    text = t->substr(0, t->find(L'\0'));
    return true;
  }
  if (!OpenTheClipboard()) return false;
  // The system gives text put there in the code page by its letters too.
  if (HANDLE data = IsClipboardFormatAvailable(CF_UNICODETEXT) ? GetClipboardData(CF_UNICODETEXT) : nullptr) {
    if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Never read past the block, whether or not its text ends in a NUL.
      const wchar_t* end = p + GlobalSize(data) / sizeof(wchar_t);
      text.assign(p, std::find(p, end, L'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return true;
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
