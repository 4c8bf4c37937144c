#include "runtime/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Puts text on the clipboard, as another program would: as ANSI text or by its letters.
template <typename Char>
void PutText(const std::basic_string<Char>& text, UINT format) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  size_t size = (text.size() + 1) * sizeof(Char);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(block), text.c_str(), size);
  GlobalUnlock(block);
  SetClipboardData(format, block);
  CloseClipboard();
}
void PutText(const std::string& bytes) { PutText(bytes, CF_TEXT); }

// Text put there in the code page is read by its letters as well.
TEST(Clipboard, ReadsTheTextAndEmptiesTheClipboard) {
  PutText("HKEY_CURRENT_USER\\Software\\Demo\r\nsecond line");
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"HKEY_CURRENT_USER\\Software\\Demo\r\nsecond line");
  EXPECT_TRUE(rt::ClearClipboard());
  wide = L"stale";
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

// Text put there by its letters is read by them.
TEST(Clipboard, LettersTheCodePageLacksAreReadAsThemselves) {
  const std::wstring key = L"HKEY_CURRENT_USER\\Software\\\u0111\u2192";
  PutText(key, CF_UNICODETEXT);
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, key);
  EXPECT_TRUE(rt::ClearClipboard());
}

TEST(Clipboard, AClipboardHeldOpenElsewhereIsAFailedRead) {
  PutText("kept");
  std::atomic<int> stage{0};
  std::thread holder([&] {
    // Another window holds the clipboard open (as a program does while it copies).
    HWND w = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    stage = w && OpenClipboard(w) ? 1 : 2;
    while (stage != 3) Sleep(5);
    CloseClipboard();
    DestroyWindow(w);
  });
  while (stage == 0) Sleep(5);
  ASSERT_EQ(stage, 1);
  std::wstring text = L"old";
  EXPECT_FALSE(rt::ClipboardWideText(text));
  EXPECT_EQ(text, L"");
  EXPECT_FALSE(rt::ClearClipboard());
  stage = 3;
  holder.join();
  EXPECT_TRUE(rt::ClipboardWideText(text));
  EXPECT_EQ(text, L"kept");
}

TEST(Clipboard, TestsStandInForTheClipboard) {
  std::optional<std::wstring> next = std::wstring(L"HKCU\\Software\\Demo\u0111\0junk", 25);
  int clears = 0;
  rt::SetClipboardHandlers([&] { return next; }, [&] {
    ++clears;
    return true;
  });
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  // Cut at the NUL, as the real clipboard's text is.
  EXPECT_EQ(wide, L"HKCU\\Software\\Demo\u0111");
  next = std::nullopt;
  wide = L"stale";
  EXPECT_FALSE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"");
  EXPECT_TRUE(rt::ClearClipboard());
  EXPECT_EQ(clears, 1);
  rt::SetClipboardHandlers(nullptr, nullptr);
}

}  // namespace
