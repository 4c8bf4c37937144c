// The keyboard as the user works it: keys pressed through the input queue (so the program's message
// filter and the key state see them as they see a person's), and a window's tab order walked with
// them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form.h"

namespace ts {

// Presses a key, with Shift held when asked, and handles the messages it brings.
void PressKey(WORD vk, bool shift = false);

// The form's controls that Tab puts the focus in, once round: from the form's own window, Tab by
// Tab until the focus comes back to the first control (or after 200 presses), each named as
// `ControlName` does. A control that gives its focus to a window of its own (an editable combo
// box's field) is named by itself.
std::vector<std::string> TabRound(forms::Form& form);

// The form's controls that the user can see and put the focus in, named as `ControlName` does:
// shown, with every frame they stand in; enabled; of a kind that takes the focus (boxes, lists,
// buttons, scroll bars); and with some of their rectangle inside what their frames and the form
// show of them. In the form's tab order.
std::vector<std::string> SeenFocusTakers(forms::Form& form);

// Success when Tab goes round exactly the controls the user can see and put the focus in (each
// once; within a frame in the order the window gives its controls there), and round some.
::testing::AssertionResult TabReachesWhatIsSeen(forms::Form& form);

// "Name" or "Name(index)"; "" for a window that is no control.
std::string ControlName(HWND h);

}  // namespace ts
