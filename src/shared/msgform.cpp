/*
 * A fixed dialog with an information icon, a bold heading and a locked multi-line text, closed by
 * its one OK button; ShowMessageForm fills and shows the one instance MessageForm keeps.
 */
#include "shared/msgform.h"

frmmsg::frmmsg()
    : Form("frmmsg"), Picture1(*this, "Picture1"), Label1(*this, "Label1"), Text1(*this, "Text1"),
      Command2(*this, "Command2", "OK") {
  SetBorder(forms::Border::FixedDialog);
  SetClientSize(6300, 2700);
  Picture1.Move(180, 180, 480, 480);
  Picture1.SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
  Label1.Move(840, 180, 5280, 420);
  forms::Font bold;
  bold.bold = true;
  Label1.SetFont(bold);
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(true, false);
  Text1.SetLocked(true);
  Text1.Move(840, 660, 5280, 1380);
  Command2.Move(4920, 2160, 1200, 375);
  Command2.Apply(controls::ButtonSettings{});
  // "OK" is the form's only button: Enter and Escape press it.
  Command2.SetDefault(true);
  SetCancelButton(&Command2);
  Command2.Click = [this] { Command2_Click(); };
}

void frmmsg::Form_Load() {
  SetTopmost(true);
  CenterOnScreen();
}

// Enter, Escape and a click on OK all end here, unloading the form.
void frmmsg::Command2_Click() { Unload(); }

forms::DefaultInstance<frmmsg>& MessageForm() {
  // A function-local static, built on the first call and shared by every caller.
  static forms::DefaultInstance<frmmsg> form;
  return form;
}

// Each call overwrites the caption, heading and text of that same form.
void ShowMessageForm(const std::string& caption, const std::string& text, const std::string& heading) {
  frmmsg& f = MessageForm().Get();
  f.Load();
  f.SetCaption(caption);
  f.Label1.SetCaption(heading);
  f.Text1.SetText(text);
  f.Show();
}
