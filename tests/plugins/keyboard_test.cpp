// Trelmak's windows answer the keyboard as they first open: Tab goes round the controls the user
// can see, all of them and no others; Escape is Cancel in the entry dialogs and nothing in the
// editor, whose "Exit" would lose an unsaved plug-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "support/keyboard.h"

namespace {

using te::EditorTest;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(EditorTest, EveryWindowAnswersTheKeyboard) {
  PluginEditorWindow& editor = LoadEditor();
  editor.Show();
  editor.Text1.SetText("Notes");
  struct Case {
    const char* window;
    forms::Form& form;
    bool escapeCloses;
  } cases[] = {
      {"editor", editor, false},
      {"path entry", PathDialog(), true},
      {"registry entry", RegistryDialog(), true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.form.IsLoaded()) << c.window;
    std::vector<std::string> round = ts::TabRound(c.form);
    EXPECT_FALSE(round.empty()) << c.window;
    EXPECT_EQ(Sorted(round), Sorted(ts::SeenFocusTakers(c.form))) << c.window;
    ts::PressKey(VK_ESCAPE);
    EXPECT_EQ(!c.form.IsLoaded(), c.escapeCloses) << c.window;
  }
  EXPECT_TRUE(editor.List1.Items().empty()) << "Cancel adds nothing";
  EXPECT_TRUE(editor.List2.Items().empty());
  EXPECT_EQ(editor.Text1.Text(), "Notes");
}

}  // namespace
