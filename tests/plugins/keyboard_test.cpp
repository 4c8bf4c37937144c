// Trelmak's windows answer the keyboard as they first open: Tab goes round the controls the user
// can see, all of them and no others; Escape is Cancel in the entry dialogs and nothing in the
// editor, whose "Exit" would lose an unsaved plug-in.
#include <gtest/gtest.h>

#include "fixture.h"
#include "support/keyboard.h"

namespace {

using te::EditorTest;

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
    EXPECT_TRUE(ts::TabReachesWhatIsSeen(c.form)) << c.window;
    ts::PressKey(VK_ESCAPE);
    EXPECT_EQ(!c.form.IsLoaded(), c.escapeCloses) << c.window;
  }
  EXPECT_TRUE(editor.List1.Items().empty()) << "Cancel adds nothing";
  EXPECT_TRUE(editor.List2.Items().empty());
  EXPECT_EQ(editor.Text1.Text(), "Notes");
}

}  // namespace
