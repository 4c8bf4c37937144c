// A fresh editor and fresh entry dialogs for every test, the shipped language file in the scratch
// program folder, and the message boxes, file dialogs and input boxes answered by the test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/dialogs.h"
#include "plugins/pathentry.h"
#include "plugins/plugineditor.h"
#include "plugins/registryentry.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/seams.h"
#include "support/scratch.h"

namespace te {

// The language file the program ships, copied into the scratch program folder.
inline void InstallEnglish() {
  std::string src = "Z:" VELK_SOURCE_DIR "/lang/english.ini";
  for (auto& c : src) {
    if (c == '/') c = '\\';
  }
  rt::CreateFolder(ts::ProgramDir() + "\\lang");
  ASSERT_TRUE(CopyFileA(src.c_str(), (ts::ProgramDir() + "\\lang\\english.ini").c_str(), FALSE)) << src;
}

// A file dialog's answer: the path as the user chose it, by its letters, or Cancel (std::nullopt).
struct FileAnswer {
  FileAnswer(std::nullopt_t) {}
  FileAnswer(const char* path) : path(rt::ToWide(path)) {}
  FileAnswer(const std::string& path) : path(rt::ToWide(path)) {}
  FileAnswer(std::wstring path) : path(std::move(path)) {}
  std::optional<std::wstring> path;
};

struct Box {
  std::string text, title;
  UINT icon;  // MB_ICONMASK bits
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    rt::SetCommandLineForTests("");  // the test program's own arguments name no plug-in
    InstallEnglish();
    rt::CreateFolder(ts::ProgramDir() + "\\plugins");  // as it is installed
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      boxes.push_back({c.text, c.title, c.style & MB_ICONMASK});
      if (boxAnswers.empty()) return IDOK;
      int a = boxAnswers.front();
      boxAnswers.erase(boxAnswers.begin());
      return a;
    });
    forms::SetWideFileDialogHandler([this](const forms::FileDialogCall& c) -> std::optional<std::wstring> {
      fileDialogs.push_back(c);
      EXPECT_FALSE(fileAnswers.empty()) << "a file dialog nobody answers: " << c.title;
      if (fileAnswers.empty()) return std::nullopt;
      std::optional<std::wstring> a = fileAnswers.front().path;
      fileAnswers.erase(fileAnswers.begin());
      return a;
    });
  }
  void TearDown() override { ResetWindows(); }
  static void ResetWindows() {
    for (forms::Form* f : std::initializer_list<forms::Form*>{
             PathEntry().Exists() ? &PathEntry().Get() : nullptr,
             RegistryEntry().Exists() ? &RegistryEntry().Get() : nullptr,
             PluginEditor().Exists() ? &PluginEditor().Get() : nullptr})
      if (f) f->Unload();
    PathEntry().Reset();
    RegistryEntry().Reset();
    PluginEditor().Reset();
  }

  PluginEditorWindow& LoadEditor() {
    PluginEditorWindow& f = PluginEditor().Get();
    f.Load();
    return f;
  }
  PathEntryDialog& PathDialog() {
    LoadEditor().command1.PerformClick();
    return PathEntry().Get();
  }
  RegistryEntryDialog& RegistryDialog() {
    LoadEditor().Command4.PerformClick();
    return RegistryEntry().Get();
  }
  static std::vector<std::string> Items(const forms::ListBox& l) { return l.Items(); }

  std::vector<Box> boxes;
  std::vector<int> boxAnswers;  // the buttons the next boxes are answered with; then OK
  std::vector<forms::FileDialogCall> fileDialogs;
  std::vector<FileAnswer> fileAnswers;  // one per dialog shown
};

}  // namespace te
