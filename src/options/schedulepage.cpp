// The schedule page of the options window: the unit and interval of the scheduled erase runs, and
// the erase runs at Windows start-up and shutdown. Its "Apply" stores the schedule and its first
// run, which the main window's timer then keeps moving on.
#include "options/form3.h"
#include "runtime/datetime.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/registry.h"
#include "shared/schedule.h"
#include "shared/settings.h"
#include "shared/storage.h"

namespace {

// The start-up value that the older product left in the machine's Run keys.
const char kOldStartupEntry[] = "tarvo Rezeza";
const char* const kMachineRunKeys[] = {"Software\\Microsoft\\windows nt\\currentversion\\run",
                                       "Software\\Microsoft\\windows\\currentversion\\run"};

}  // namespace

// The unit the timer goes by ("option" under "timer"; "opt", the page's own copy of it, does not
// run anything and is not shown).
void Form3::LoadSchedule() {
  forms::OptionButton* units[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
  std::string option = settings::Read(settings::kTimer, settings::kScheduleMode);
  schedule::Mode mode = schedule::ModeOf(option);
  if (mode != schedule::kNone)
    units[mode - 1]->SetValue(true);
  else if (rt::Val(option) == 6)
    Option6.SetValue(true);
}

void Form3::ShowSchedule() {
  for (forms::OptionButton* o : {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6}) o->SetValue(false);
  LoadSchedule();
  ShowScheduleBoxes();
}

// The box of the unit the timer goes by shows the interval it runs by (0 for one it does not take,
// which runs nothing), whatever the box's own stored text says: a schedule stored without them (by
// an earlier version, or by hand) shows as it runs.
std::string Form3::ScheduleBoxShown(int i) {
  schedule::Mode mode = schedule::ModeOf(settings::Read(settings::kTimer, settings::kScheduleMode));
  if (mode == i + 1)
    return rt::NumberText(schedule::IntervalOf(mode, settings::Read(settings::kTimer, settings::kScheduleValue)));
  return rt::NumberText(rt::ValInt(settings::Read(settings::kTimerOption, "t" + rt::NumberText(i + 1))));
}

void Form3::ShowScheduleBoxes() {
  forms::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
  for (int i = 0; i < 5; ++i) boxes[i]->SetText(ScheduleBoxShown(i));
}

void Form3::chameleonButton5_Click() { Store(ScheduleValues(), Which::Page); }

// The erase at Windows start-up ("winstart", with its box's own value) is stored whatever becomes
// of the schedule. The schedule itself (its unit and interval, with its first run counted from now)
// is in effect when the timer goes by the unit and interval shown, with a next run it can take; the
// interval boxes of the other units alone change no run (they are what the page shows at its next
// opening).
std::vector<Form3::StoredValue> Form3::ScheduleValues() {
  forms::OptionButton* units[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
  forms::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
  std::vector<const forms::Control*> schedule = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
  schedule::Mode shownMode = schedule::kNone;
  forms::TextBox* shownBox = nullptr;
  for (int i = 0; i < 5; ++i) {
    if (!units[i]->Value()) continue;
    shownMode = static_cast<schedule::Mode>(i + 1);
    shownBox = boxes[i];
    schedule.push_back(boxes[i]);
    break;
  }
  return {
      // The erase at Windows start-up, as its box's click stores it.
      FlagValue(4),
      {Frame2.Caption(), schedule,
       [shownMode, shownBox] {
         if (schedule::ModeOf(settings::Read(settings::kTimer, settings::kScheduleMode)) != shownMode) return false;
         if (shownMode == schedule::kNone) return true;
         // The box's number as the page shows it at its next opening; one the unit does not take
         // (24 hours) is not the stored one, so the store says so.
         int shown = static_cast<int>(rt::ValInt(rt::Trim(shownBox->Text())));
         int stored = schedule::IntervalOf(shownMode, settings::Read(settings::kTimer, settings::kScheduleValue));
         return shown == stored && (stored == 0 || schedule::Runs(shownMode, stored, schedule::ReadStored(shownMode)));
       },
       [this] { return StoreSchedule(); },
       [this] { ShowSchedule(); },
       true},
      {Frame2.Caption(),
       {&Text1, &Text2, &Text3, &Text4, &Text5},
       [boxes] {
         for (int i = 0; i < 5; ++i)
           if (ScheduleBoxShown(i) != rt::Trim(boxes[i]->Text())) return false;
         return true;
       },
       // Refused with the schedule, and said there.
       [this] { return HourScheduleTooLong() ? Outcome::Refused : StoreScheduleBoxes(); },
       [this] { ShowScheduleBoxes(); }},
  };
}

// Only the hour of the day is kept for an hour schedule: a day or more cannot be one.
bool Form3::HourScheduleTooLong() const { return Option2.Value() && rt::Val(rt::Trim(Text2.Text())) > kMaxHours; }

Form3::Outcome Form3::StoreSchedule() {
  const SYSTEMTIME now = rt::Now();
  forms::OptionButton* units[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
  forms::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
  if (HourScheduleTooLong()) {
    std::string text = Lang("291");
    if (rt::Trim(text).empty())
      text = "An hour schedule runs every 1 to 23 hours. For a day or more, choose days. The schedule was not changed.";
    rt::MsgBox(hWnd(), text, "Velk Rezeza Pro", MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }

  // The chosen unit and the first run, one interval from now. An interval that is no whole
  // number from 1 (an empty box, 0) schedules no run; the unit and the box are stored all the same.
  std::string mode, value, nextMinute, next, nextAt;
  for (int i = 0; i < 5; ++i) {
    if (!units[i]->Value()) continue;
    auto unit = static_cast<schedule::Mode>(i + 1);
    mode = rt::NumberText(i + 1);
    value = rt::Trim(boxes[i]->Text());
    schedule::NextRun run;
    if (schedule::NextRunOf(unit, schedule::IntervalOf(unit, value), now, run)) {
      nextMinute = run.minute;
      next = run.When();
      nextAt = run.at;
    }
    break;
  }

  for (const char* key : kMachineRunKeys) fDeleteValue("HKLM", key, kOldStartupEntry);
  // The schedule is stored whole or not at all: a value that cannot be written puts back those
  // written before it, so the timer never goes by a mix of the old schedule and the new.
  reg::Batch batch;
  auto write = [&batch](const char* key, const std::string& name, const std::string& text) {
    return batch.Write(HKEY_LOCAL_MACHINE, settings::KeyPath(key), name, text);
  };
  using namespace settings;
  bool stored = write(kTimer, kStartDate, rt::FormatShortDate(now)) && write(kTimer, kStartTime, rt::FormatTime(now)) &&
                write(kTimer, kScheduleMode, mode) && write(kTimer, kScheduleValue, value) &&
                write(kTimer, kScheduleMinute, rt::NumberText(now.wMinute)) &&
                write(kTimer, kScheduleHour, rt::NumberText(now.wHour)) && write(kTimer, kNextMinute, nextMinute);
  for (const char* name : {kNextHour, kNextDay, kNextWeek, kNextMonth}) stored = stored && write(kTimer, name, next);
  stored = stored && write(kTimer, kNextRunAt, nextAt) && write(kTimerOption, kTimerOpt, mode) &&
           WriteScheduleBoxes(batch);
  if (stored) return Outcome::Stored;
  return batch.PutBack() ? Outcome::Failed : Outcome::Partial;
}

// The five boxes as the page shows them, each trimmed.
bool Form3::WriteScheduleBoxes(reg::Batch& batch) {
  forms::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
  for (int i = 0; i < 5; ++i)
    if (!batch.Write(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kTimerOption), "t" + rt::NumberText(i + 1),
                     rt::Trim(boxes[i]->Text())))
      return false;
  return true;
}

Form3::Outcome Form3::StoreScheduleBoxes() {
  reg::Batch batch;
  if (WriteScheduleBoxes(batch)) return Outcome::Stored;
  return batch.PutBack() ? Outcome::Failed : Outcome::Partial;
}

// A box's text, typed or set, is selected whole after every change.
void Form3::SelectAll(forms::TextBox& box) {
  box.SetSelStart(0);
  box.SetSelLength(static_cast<int>(box.WideText().size()));
}
void Form3::Text1_Change() { SelectAll(Text1); }
void Form3::Text2_Change() { SelectAll(Text2); }
void Form3::Text3_Change() { SelectAll(Text3); }
void Form3::Text4_Change() { SelectAll(Text4); }
void Form3::Text5_Change() { SelectAll(Text5); }

// A spinner puts its value into the box beside it.
void Form3::VScroll1_Change() { Text1.SetText(rt::NumberText(VScroll1.Value())); }
void Form3::VScroll2_Change() { Text2.SetText(rt::NumberText(VScroll2.Value())); }
void Form3::VScroll3_Change() { Text3.SetText(rt::NumberText(VScroll3.Value())); }
void Form3::VScroll4_Change() { Text4.SetText(rt::NumberText(VScroll4.Value())); }
void Form3::VScroll5_Change() { Text5.SetText(rt::NumberText(VScroll5.Value())); }
