#include "runtime/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "runtime/files.h"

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

TEST(Clipboard, ReadsTheTextAndEmptiesTheClipboard) {
  std::string text;
  PutText("HKEY_CURRENT_USER\\Software\\Demo\r\nsecond line");
  EXPECT_TRUE(rt::ClipboardText(text));
  EXPECT_EQ(text, "HKEY_CURRENT_USER\\Software\\Demo\r\nsecond line");
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"HKEY_CURRENT_USER\\Software\\Demo\r\nsecond line");
  EXPECT_TRUE(rt::ClearClipboard());
  text = "stale";
  EXPECT_TRUE(rt::ClipboardText(text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

// Text put there by its letters is read by them; the ANSI reading spells it as the system does.
TEST(Clipboard, LettersTheCodePageLacksAreReadAsThemselves) {
  const std::wstring key = L"HKEY_CURRENT_USER\\Software\\\u0111\u2192";
  PutText(key, CF_UNICODETEXT);
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, key);
  std::string text;
  EXPECT_TRUE(rt::ClipboardText(text));
  EXPECT_EQ(text, rt::SystemAnsiSpelling(key));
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
  std::string text = "old";
  EXPECT_FALSE(rt::ClipboardText(text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(rt::ClearClipboard());
  stage = 3;
  holder.join();
  EXPECT_TRUE(rt::ClipboardText(text));
  EXPECT_EQ(text, "kept");
}

TEST(Clipboard, TestsStandInForTheClipboard) {
  std::optional<std::wstring> next = std::wstring(L"HKCU\\Software\\Demo\u0111\0junk", 25);
  int clears = 0;
  rt::SetClipboardHandlers([&] { return next; }, [&] {
    ++clears;
    return true;
  });
  std::string text;
  EXPECT_TRUE(rt::ClipboardText(text));
  // Cut at the NUL, as the real clipboard's text is; the ANSI reading as the system spells it.
  EXPECT_EQ(text, rt::SystemAnsiSpelling(L"HKCU\\Software\\Demo\u0111"));
  std::wstring wide;
  EXPECT_TRUE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"HKCU\\Software\\Demo\u0111");
  next = std::nullopt;
  EXPECT_FALSE(rt::ClipboardText(text));
  EXPECT_EQ(text, "");
  wide = L"stale";
  EXPECT_FALSE(rt::ClipboardWideText(wide));
  EXPECT_EQ(wide, L"");
  EXPECT_TRUE(rt::ClearClipboard());
  EXPECT_EQ(clears, 1);
  rt::SetClipboardHandlers(nullptr, nullptr);
}

}  // namespace
