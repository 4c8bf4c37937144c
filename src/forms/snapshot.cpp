/*
 * Records a string form of each value-holding control's value, keyed by the control's address, and
 * later compares the current values against those records.
 */
#include "forms/snapshot.h"

#include "forms/controls.h"
#include "forms/lists.h"

namespace forms {

std::optional<std::string> ValueOf(const Control& control) {
  if (auto* t = dynamic_cast<const TextBox*>(&control)) {
    // By its letters: an edit that only changes a letter the code page lacks is a change.
    const std::wstring w = t->WideText();
    // The raw bytes of the UTF-16 text serve as the value: it is only compared, never shown.
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
  }
  if (auto* c = dynamic_cast<const ComboBox*>(&control)) return c->Text();
  // A check box's value is kept as its decimal number.
  if (auto* b = dynamic_cast<const CheckBox*>(&control)) return std::to_string(b->Value());
  if (auto* o = dynamic_cast<const OptionButton*>(&control)) return std::string(o->Value() ? "1" : "0");
  return std::nullopt;
}

void Snapshot::Take(const std::vector<const Control*>& controls) {
  for (const Control* c : controls) {
    // Taking again overwrites what was kept for that control.
    if (std::optional<std::string> value = ValueOf(*c)) values_[c] = *value;
  }
}

void Snapshot::TakeAll(const Form& window) {
  const std::vector<Control*>& controls = window.Controls();
  Take(std::vector<const Control*>(controls.begin(), controls.end()));
}

bool Snapshot::Changed(const std::vector<const Control*>& controls) const {
  for (const Control* c : controls) {
    std::optional<std::string> now = ValueOf(*c);
    auto kept = values_.find(c);
    // A control never kept counts as changed only if it now holds a value; a kept one counts as
    // changed when its value differs or when it now holds none.
    if (kept == values_.end() ? now.has_value() : now != kept->second) return true;
  }
  return false;
}

}  // namespace forms
