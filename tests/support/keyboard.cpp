/*
 * Drives the keyboard through the system input queue and checks a form's tab order against what a
 * user could reach. PressKey injects key events with SendInput, then pumps messages until the
 * queue settles. TabRound focuses the form, presses Tab repeatedly and records each focused
 * control by the name ControlName finds through the window's ancestors. SeenFocusTakers builds the
 * expected names from the form's controls, filtered by kind, shown state, enabling and clipped
 * rectangle. TabReachesWhatIsSeen compares the two lists once each is sorted.
 */
#include "support/keyboard.h"

#include <algorithm>

#include "controls/chameleonbutton.h"
#include "forms/folders.h"
#include "forms/forms.h"
#include "runtime/pump.h"

namespace ts {

void PressKey(WORD vk, bool shift) {
  std::vector<INPUT> keys;
  // Builds one keyboard INPUT for a virtual key, as a press or a release, in the order SendInput
  // will deliver them.
  auto add = [&keys](WORD code, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = code;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(in);
  };
  // Shift goes down before the key and comes up after it, so the key arrives while Shift is held.
  if (shift) add(VK_SHIFT, false);
  add(vk, false);
  add(vk, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  // The keys are in the queue once SendInput returns; what they bring (a window that goes, a
  // message box) is handled in the rounds after.
  for (int i = 0; i < 3 || (i < 100 && GetQueueStatus(QS_ALLINPUT)); ++i) {
    // At least three rounds of pumping run; after that, rounds go on only while GetQueueStatus
    // reports something waiting, up to 100 rounds.
    rt::DoEvents();
    Sleep(1);
  }
}

std::string ControlName(HWND h) {
  // Walks up the parents because a control may pass its focus to a child window, such as an
  // editable combo box's field; the first ancestor that maps to a control names it, e.g. index 2
  // gives "Name(2)" and a negative index gives "Name".
  for (; h; h = GetParent(h)) {
    if (forms::Control* c = forms::Control::FromHwnd(h))
      return c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")";
  }
  return "";
}

std::vector<std::string> TabRound(forms::Form& form) {
  std::vector<std::string> round;
  SetForegroundWindow(form.hWnd());
  SetFocus(form.hWnd());
  rt::DoEvents();
  // The first focused window is recorded after the first Tab. With controls A, B and C the presses
  // reach A, B, C and then A again, and the fourth press ends the round. The round also ends when
  // the focus is lost or lands on the form itself.
  HWND first = nullptr;
  for (int i = 0; i < 200; ++i) {
    PressKey(VK_TAB);
    HWND focus = GetFocus();
    if (!focus || focus == form.hWnd() || focus == first) break;
    if (!first) first = focus;
    round.push_back(ControlName(focus));
  }
  return round;
}

namespace {

// Only these kinds count as focus takers; any other control, such as a frame, is left out of the
// expected list.
bool TakesTheFocus(forms::Control& c) {
  return dynamic_cast<forms::TextBox*>(&c) || dynamic_cast<forms::CheckBox*>(&c) ||
         dynamic_cast<forms::OptionButton*>(&c) || dynamic_cast<forms::PushButton*>(&c) ||
         dynamic_cast<controls::chameleonButton*>(&c) || dynamic_cast<forms::ComboBox*>(&c) ||
         dynamic_cast<forms::ListBox*>(&c) || dynamic_cast<forms::ListView*>(&c) ||
         dynamic_cast<forms::ScrollBar*>(&c) || dynamic_cast<forms::DriveListBox*>(&c) ||
         dynamic_cast<forms::FolderListBox*>(&c);
}

// Whether some of the control is seen: its rectangle, clipped by each frame it stands in and by
// the form's client area (in pixels, as the windows stand).
bool Seen(forms::Control& c) {
  using forms::ToPixels;
  // Starts from the rectangle in its container's coordinates. Each frame clips it to the frame's
  // own size and then shifts it into the parent's coordinates, e.g. (10,10)-(50,30) in a frame 40
  // wide at left 100 becomes (10,10)-(40,30), then (110,...)-(140,...).
  RECT r{ToPixels(c.Left()), ToPixels(c.Top()), ToPixels(c.Left() + c.Width()), ToPixels(c.Top() + c.Height())};
  for (forms::Frame* f = c.Container(); f; f = f->Container()) {
    RECT frame{0, 0, ToPixels(f->Width()), ToPixels(f->Height())};
    if (!IntersectRect(&r, &r, &frame)) return false;
    OffsetRect(&r, ToPixels(f->Left()), ToPixels(f->Top()));
  }
  RECT client{0, 0, ToPixels(c.Owner().ScaleWidth()), ToPixels(c.Owner().ScaleHeight())};
  return IntersectRect(&r, &r, &client) != 0;
}

// A disabled frame anywhere above the control makes the control unreachable, even when the control
// itself is enabled.
bool EnabledWithFrames(forms::Control& c) {
  if (!c.Enabled()) return false;
  for (forms::Frame* f = c.Container(); f; f = f->Container())
    if (!f->Enabled()) return false;
  return true;
}

}  // namespace

std::vector<std::string> SeenFocusTakers(forms::Form& form) {
  std::vector<std::string> seen;
  for (forms::Control* c : form.Controls())
    if (TakesTheFocus(*c) && c->ShownInContainer() && EnabledWithFrames(*c) && Seen(*c))
      seen.push_back(c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")");
  return seen;
}

::testing::AssertionResult TabReachesWhatIsSeen(forms::Form& form) {
  std::vector<std::string> round = TabRound(form), seen = SeenFocusTakers(form);
  // Both lists are sorted, so order is ignored but each name must appear as often in one list as
  // in the other. An empty round fails even when nothing is seen.
  std::vector<std::string> sortedRound = round, sortedSeen = seen;
  std::sort(sortedRound.begin(), sortedRound.end());
  std::sort(sortedSeen.begin(), sortedSeen.end());
  if (!round.empty() && sortedRound == sortedSeen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "Tab goes round " << ::testing::PrintToString(round) << "; seen are "
                                       << ::testing::PrintToString(seen);
}

}  // namespace ts
