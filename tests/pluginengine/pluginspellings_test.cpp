// Plug-ins saved in every form an editor saves them in (the code page, UTF-8 with and without its
// mark, UTF-16), naming files beyond ASCII. Two programs hold this file and run it under their own
// code page: pluginengine_tests under 1252 and codepage_tests under 932. An erase run erases what
// each plug-in names, and nothing its bytes would spell read in the code page: in 1252 the UTF-8
// bytes of "Zo\u00EB" spell "Zo\u00C3\u00AB"; in 932 those of "\u3042" end in the byte of "\", so
// read there an entry loses a folder of its path. A plug-in with an entry that holds a letter the
// code page lacks erases nothing at all (a "?" in its place would be a wildcard), and its status row
// fails; such a letter in its description alone changes nothing of what it erases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/files.h"
#include "support/scratch.h"

namespace {

enum class Saved { CodePage, Utf8, Utf8Mark, Utf16 };

std::string Utf8(const std::wstring& text) {
  std::string bytes(text.size() * 4, '\0');
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(n > 0 ? n : 0);
  return bytes;
}

std::string Bytes(Saved saved, const std::wstring& text) {
  switch (saved) {
    case Saved::CodePage: {
      bool lossy = false;
      std::string ansi = rt::ToAnsi(text, &lossy);
      EXPECT_FALSE(lossy);
      return ansi;
    }
    case Saved::Utf8:
      return Utf8(text);
    case Saved::Utf8Mark:
      return "\xEF\xBB\xBF" + Utf8(text);
    case Saved::Utf16: {
      std::string bytes = "\xFF\xFE";
      for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      return bytes;
    }
  }
  return "";
}

// What a path's UTF-8 bytes spell read in the code page.
std::wstring MisreadAsCodePage(const std::wstring& path) { return rt::ToWide(Utf8(path)); }

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }
std::wstring Name(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

class PluginSpellings : public mw::MainWindowTest {};

TEST_F(PluginSpellings, AnEraseRunErasesWhatAPluginNamesWhateverSavedIt) {
  const bool japanese = GetACP() == 932;
  ASSERT_TRUE(japanese || GetACP() == 1252);
  // A name the code page spells, and one it lacks.
  const std::wstring spelled = japanese ? L"\u3042" : L"Zo\u00EB";
  const std::wstring lacking = japanese ? L"Zo\u00EB" : L"\u3042";
  // Descriptions as a user writes them, one the code page spells and one with a letter it lacks.
  const std::wstring plain = L"A test plug-in";
  const std::wstring unspelled = japanese ? L"Caf\u00E9 cleaner" : L"Cleans \u2192 temp";
  struct Case {
    const wchar_t* plugin;
    Saved saved;
    const std::wstring& name;
    bool runs;
    const std::wstring& description;
  } cases[] = {
      {L"code page", Saved::CodePage, spelled, true, plain}, {L"utf-8", Saved::Utf8, spelled, true, plain},
      {L"utf-8 mark", Saved::Utf8Mark, spelled, true, plain}, {L"utf-16", Saved::Utf16, spelled, true, plain},
      {L"lacking utf-8", Saved::Utf8, lacking, false, plain},
      {L"lacking utf-8 mark", Saved::Utf8Mark, lacking, false, plain},
      {L"lacking utf-16", Saved::Utf16, lacking, false, plain},
      {L"header utf-8", Saved::Utf8, spelled, true, unspelled},
      {L"header utf-8 mark", Saved::Utf8Mark, spelled, true, unspelled},
  };
  const std::wstring root = rt::ToWide(ts::Scratch()) + L"\\victim";
  const std::wstring plugins = rt::ToWide(ts::ProgramDir()) + L"\\plugins\\";
  std::vector<std::wstring> erased, kept;
  std::string selection;
  for (const Case& c : cases) {
    const std::wstring folder = root + L"\\" + c.plugin + L"\\" + c.name;
    ts::WriteWideFile(plugins + c.plugin + L".vk",
                      Bytes(c.saved, std::wstring(c.plugin) + L"\r\nMorvane\r\n" + c.description + L"\r\nfiles\r\nfile=" +
                                         folder + L"\\a.txt,0\r\nfolder=" + folder + L"\\*.txt,1\r\nregistry\r\n"));
    selection += rt::ToAnsi(c.plugin) + "\r\n";
    // What the author named, and a file beside it that no entry names.
    for (const wchar_t* file : {L"\\a.txt", L"\\b.txt", L"\\sub\\c.txt"})
      (c.runs ? erased : kept).push_back(folder + file);
    kept.push_back(folder + L"\\d.log");
    // What the entries' UTF-8 bytes spell in the code page: the file, a file the folder entry's mask
    // would take there, and one in a folder below.
    const std::wstring misread = MisreadAsCodePage(folder + L"\\b.txt");
    for (const std::wstring& bystander : {MisreadAsCodePage(folder + L"\\a.txt"), misread,
                                          Parent(misread) + L"\\sub\\" + Name(misread)})
      kept.push_back(bystander);
  }
  for (const std::wstring& file : erased) ts::WriteWideFile(file, "named");
  for (const std::wstring& file : kept) ts::WriteWideFile(file, "bystander");
  ts::WriteFile(ts::ProgramDir() + "\\slectplg.cln", selection);
  Form1& f = Main();
  f.Load();
  f.chameleonButton5_Click();
  for (const std::wstring& file : erased) EXPECT_FALSE(ts::WideExists(file)) << rt::ToAnsi(file);
  for (const std::wstring& file : kept) EXPECT_TRUE(ts::WideExists(file)) << rt::ToAnsi(file);
  ASSERT_EQ(f.View100.Count(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(f.View100.Text(static_cast<int>(i) + 1), rt::ToAnsi(cases[i].plugin));
    EXPECT_EQ(f.View100.SubItem(static_cast<int>(i) + 1, 1), cases[i].runs ? "Done" : "Failed")
        << rt::ToAnsi(cases[i].plugin);
  }
}

}  // namespace
