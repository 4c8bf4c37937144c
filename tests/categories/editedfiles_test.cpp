// The keep lists, the plug-in selection and a plug-in as users save them in any editor: with any
// line end, in UTF-8 with or without its mark, in UTF-16, with tabs left at the ends of the lines.
// An erase run keeps what they keep and runs what they select, whatever saved them, by names beyond
// ASCII too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "iefixture.h"
#include "pluginengine/engine.h"
#include "runtime/files.h"

namespace {

// How a file was saved.
enum class Encoding { CodePage, Utf8, Utf8Mark, Utf16 };
struct Format {
  const char* name;
  Encoding encoding;
  const char* lineEnd;
  const char* trailing;  // what the editor left at the end of each line of a list
};

std::string Bytes(const Format& f, const std::vector<std::wstring>& lines, bool list) {
  std::wstring text;
  for (const std::wstring& l : lines) text += l + rt::ToWide(list ? f.trailing : "") + rt::ToWide(f.lineEnd);
  if (f.encoding == Encoding::Utf16) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
  }
  if (f.encoding == Encoding::CodePage) return rt::ToAnsi(text);
  char buf[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), buf, sizeof buf, nullptr, nullptr);
  return (f.encoding == Encoding::Utf8Mark ? "\xEF\xBB\xBF" : "") + std::string(buf, n > 0 ? n : 0);
}

// The typed addresses in the order of their value names, as the registry holds them.
std::vector<std::wstring> TypedAddresses() {
  std::vector<std::wstring> data;
  HKEY k;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\microsoft\\internet explorer\\typedurls", 0, KEY_READ, &k)) return data;
  for (int i = 1;; ++i) {
    wchar_t value[512];
    DWORD size = sizeof value, type = 0;
    if (RegQueryValueExW(k, (L"URL" + std::to_wstring(i)).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size))
      break;
    data.emplace_back(value, wcsnlen(value, size / sizeof(wchar_t)));
  }
  RegCloseKey(k);
  return data;
}

class EditedFiles : public ie::CookiesTest {};

TEST_F(EditedFiles, AnEraseRunTakesTheListsWhateverSavedThem) {
  const Format formats[] = {
      {"CR LF (the program's own)", Encoding::CodePage, "\r\n", ""},
      {"LF", Encoding::CodePage, "\n", ""},
      {"CR", Encoding::CodePage, "\r", ""},
      {"UTF-8 without its mark", Encoding::Utf8, "\r\n", ""},
      {"UTF-8 with its mark", Encoding::Utf8Mark, "\n", ""},
      {"UTF-16 with its mark", Encoding::Utf16, "\r\n", ""},
      {"a tab at each line's end", Encoding::CodePage, "\r\n", "\t"},
  };
  const std::string data = ts::Scratch() + "\\data";
  const std::wstring zoe = L"zo\u00EB@keep[1].txt";  // a letter beyond ASCII that code page 1252 spells
  const std::wstring cafe = L"Caf\u00E9";
  mw::Enable({"0", "1"});
  Form1& f = Main();
  f.Load();
  for (const Format& format : formats) {
    SCOPED_TRACE(format.name);
    ts::WriteFile(folder + "\\user@a[1].txt", "kept");
    ts::WriteWideFile(rt::ToWide(folder) + L"\\" + zoe, "kept too");
    ts::WriteFile(folder + "\\user@b[1].txt", "dropped");
    mw::SetUserValue(ie::kTypedUrls, "url1", "http://Keep.zo\xEB.example/");
    mw::SetUserValue(ie::kTypedUrls, "url2", "http://drop.example/");
    const std::string program = ts::ProgramDir() + "\\";
    // Two plug-ins, one named beyond ASCII, each erasing a file of its own.
    std::vector<std::string> erased;
    for (const std::wstring& name : {cafe, std::wstring(L"b")}) {
      erased.push_back(data + "\\" + rt::NumberText(erased.size()) + ".tmp");
      ts::WriteFile(erased.back(), "a plug-in's");
      ts::WriteWideFile(rt::ToWide(program) + L"plugins\\" + name + L".vk",
                        Bytes(format, {name, L"Morvane", L"A test plug-in", L"files",
                                       L"file=" + rt::ToWide(erased.back()) + L",0", L"registry"},
                              false));
    }
    ts::WriteFile(program + "cookies.vel", Bytes(format, {L"user@a[1].txt", zoe}, true));
    ts::WriteFile(program + "url.vel", Bytes(format, {L"http://keep.zo\u00EB.example/", L"http://never.example/"}, true));
    ts::WriteFile(program + "slectplg.cln", Bytes(format, {cafe, L"b"}, true));

    f.chameleonButton5_Click();
    EXPECT_EQ(ts::ReadFile(folder + "\\user@a[1].txt"), "kept");
    EXPECT_TRUE(ts::WideExists(rt::ToWide(folder) + L"\\" + zoe));
    EXPECT_FALSE(ts::Exists(folder + "\\user@b[1].txt"));
    // The kept address as it was typed, the one never typed as the line has it, no control
    // character in either; the dropped one is gone.
    EXPECT_EQ(TypedAddresses(), (std::vector<std::wstring>{L"http://Keep.zo\u00EB.example/", L"http://never.example/"}));
    for (const std::string& e : erased) EXPECT_FALSE(ts::Exists(e)) << e << ": its plug-in ran";
    // A status row for each plug-in, named as the plug-in is; every step done.
    ASSERT_EQ(f.View100.Count(), 4);
    EXPECT_EQ(f.View100.Text(3), rt::ToAnsi(cafe));
    EXPECT_EQ(f.View100.Text(4), "b");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(f.View100.SubItem(row, 1), "Done") << row;
    std::vector<rt::UserLine> selection;
    EXPECT_EQ(plugins::ReadSelection(selection), rt::UserTextRead::Read);
    std::vector<std::wstring> selected;
    for (const rt::UserLine& line : selection) selected.push_back(line.wide);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::wstring>{cafe, L"b"})) << "the selection survives";
  }
}

}  // namespace
