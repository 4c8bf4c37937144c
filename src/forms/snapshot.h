// What the value-holding controls of a window held at one moment: a text box's or a combo box's
// text, a check box's state, whether an option button is on. A window that stores only what the
// user changed takes one when it has loaded its settings, asks at its "Apply" which controls now
// hold something else, and takes again those whose values it stored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/form.h"

namespace forms {

// The value a control holds; std::nullopt for a control that holds none (a label, a frame, a
// button, a list).
std::optional<std::string> ValueOf(const Control& control);

class Snapshot {
 public:
  // Keeps what these controls hold now (controls that hold no value are passed over), or what
  // every control of the window holds.
  void Take(const std::vector<const Control*>& controls);
  void TakeAll(const Form& window);
  // True when one of these controls holds something other than what was kept for it, or holds a
  // value and none was ever kept for it.
  bool Changed(const std::vector<const Control*>& controls) const;

 private:
  std::map<const Control*, std::string> values_;
};

}  // namespace forms
