// The main window's timer, driven tick by tick through the clock seam: the schedule of the erase
// runs (the stored next run after each tick, and whether a run started) and the home-page guard
// (its questions answered through the message-box seam).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "fixture.h"
#include "options/form3.h"


#include "runtime/app.h"
#include "runtime/datetime.h"
#include "runtime/seams.h"
#include "runtime/text.h"

namespace {

using mw::MainWindowTest;

using mw::At;
using mw::Date;

std::string Timer(const char* name) { return settings::Read(settings::kTimer, name); }

class TimerTest : public MainWindowTest {
 protected:
  Form1& Loaded() { return mw::LoadedForTicks(Main(), runs); }
  void Tick(Form1& f, const SYSTEMTIME& now) { mw::TickAt(f, now); }
  int runs = 0;
};

// --- the schedule -------------------------------------------------------------------------------------

struct ScheduleCase {
  const char* what;
  const char* mode;
  const char* value;
  const char* nextHour = nullptr;  // stored before the tick; null: missing
  const char* nextMinute = nullptr;
  const char* runMinute = nullptr;  // "min", the minute of hour runs
  const char* nextAt = nullptr;     // "nextrun", the moment of a minute or hour run
  std::optional<std::string> nextDate = std::nullopt;  // in the mode's own value
  SYSTEMTIME now{};
  int ticks = 1;
  int minutesApart = 0;  // between two ticks
  int runs = 0;
  // After the ticks; null or nullopt: as before.
  const char* wantHour = nullptr;
  const char* wantMinute = nullptr;
  std::optional<std::string> wantDate = std::nullopt;
  const char* wantAt = nullptr;  // null: not looked at
  // The user's short date picture and calendar during the case (null: as the system has them).
  const char* picture = nullptr;
  const char* calendar = nullptr;
  bool readOnlyStore = false;  // the schedule's key may be read but not written
};

SYSTEMTIME MinutesLater(const SYSTEMTIME& t, int minutes) {
  FILETIME ft;
  SystemTimeToFileTime(&t, &ft);
  ULARGE_INTEGER u{{ft.dwLowDateTime, ft.dwHighDateTime}};
  u.QuadPart += static_cast<ULONGLONG>(minutes) * 60 * 10000000ULL;
  ft = {u.LowPart, u.HighPart};
  SYSTEMTIME r;
  FileTimeToSystemTime(&ft, &r);
  return r;
}

// The user's date settings for a while; put back when it goes.
class UserDateSettings {
 public:
  UserDateSettings(const char* picture, const char* calendar) {
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture_, sizeof picture_);
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICALENDARTYPE, calendar_, sizeof calendar_);
    if (picture) {
      EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture));
    }
    if (calendar) {
      EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICALENDARTYPE, calendar));
    }
  }
  ~UserDateSettings() {
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture_);
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICALENDARTYPE, calendar_);
  }

 private:
  char picture_[80] = "", calendar_[16] = "";
};

const char* DateValue(const char* mode) {
  int m = static_cast<int>(rt::Val(mode));
  return m == 4 ? settings::kNextWeek : m == 5 ? settings::kNextMonth : settings::kNextDay;
}

TEST_F(TimerTest, ASchedulesRunsAndItsNextRun) {
  const ScheduleCase cases[] = {
      // Every N minutes.
      {.what = "due at 10:50, next at 11:05", .mode = "1", .value = "15", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50), .runs = 1, .wantHour = "11", .wantMinute = "5"},
      {.what = "due at 10:20, next at 10:35", .mode = "1", .value = "15", .nextHour = "10", .nextMinute = "20",
       .now = At(2026, 12, 10, 10, 20), .runs = 1, .wantHour = "10", .wantMinute = "35"},
      {.what = "the minute carries at :59", .mode = "1", .value = "1", .nextHour = "10", .nextMinute = "59",
       .now = At(2026, 12, 10, 10, 59), .runs = 1, .wantHour = "11", .wantMinute = "0"},
      {.what = "the hour wraps past 23", .mode = "1", .value = "15", .nextHour = "23", .nextMinute = "50",
       .now = At(2026, 12, 10, 23, 50), .runs = 1, .wantHour = "0", .wantMinute = "5"},
      {.what = "the longest interval over midnight", .mode = "1", .value = "59", .nextHour = "23", .nextMinute = "59",
       .now = At(2026, 12, 10, 23, 59), .runs = 1, .wantHour = "0", .wantMinute = "58"},
      {.what = "not due yet", .mode = "1", .value = "15", .nextHour = "11", .nextMinute = "5",
       .now = At(2026, 12, 10, 10, 51)},
      {.what = "a second tick in the same minute", .mode = "1", .value = "15", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50, 40), .ticks = 2, .runs = 1, .wantHour = "11", .wantMinute = "5"},
      {.what = "a missed minute runs once, the next counts from now", .mode = "1", .value = "15", .nextHour = "10",
       .nextMinute = "50", .now = At(2026, 12, 10, 10, 51), .ticks = 2, .runs = 1, .wantHour = "11",
       .wantMinute = "6"},
      {.what = "a run that outlasted its interval", .mode = "1", .value = "1", .nextHour = "10", .nextMinute = "51",
       .now = At(2026, 12, 10, 10, 54), .runs = 1, .wantHour = "10", .wantMinute = "55"},
      {.what = "an hour of 24 from an old schedule", .mode = "1", .value = "15", .nextHour = "24", .nextMinute = "5",
       .now = At(2026, 12, 10, 0, 5), .runs = 1, .wantHour = "0", .wantMinute = "20"},
      {.what = "an interval with blanks around it", .mode = "1", .value = " 15 ", .nextHour = "10",
       .nextMinute = "50", .now = At(2026, 12, 10, 10, 50), .runs = 1, .wantHour = "11", .wantMinute = "5"},
      // Intervals that are no whole number of at least 1, and no schedule at all.
      {.what = "no interval", .mode = "1", .value = "", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "interval 0", .mode = "1", .value = "0", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "interval abc", .mode = "1", .value = "abc", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "interval -3", .mode = "1", .value = "-3", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "interval 1.5", .mode = "2", .value = "1.5", .nextHour = "10", .runMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "interval 0 days", .mode = "3", .value = "0", .nextDate = "", .now = At(2026, 12, 10)},
      {.what = "no unit", .mode = "", .value = "15", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "unit 6", .mode = "6", .value = "15", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      // Every N hours: the runs keep the minute "min".
      {.what = "due at 16:30, next at 22:30", .mode = "2", .value = "6", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 30), .runs = 1, .wantHour = "22"},
      {.what = "the hour wraps past 23", .mode = "2", .value = "6", .nextHour = "22", .runMinute = "30",
       .now = At(2026, 12, 10, 22, 30), .runs = 1, .wantHour = "4"},
      {.what = "interval 1 at 23:30", .mode = "2", .value = "1", .nextHour = "23", .runMinute = "30",
       .now = At(2026, 12, 10, 23, 30), .runs = 1, .wantHour = "0"},
      {.what = "the longest interval", .mode = "2", .value = "23", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 30), .runs = 1, .wantHour = "15"},
      {.what = "ten minutes early", .mode = "2", .value = "6", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 20)},
      // An hour run that missed its minute (the computer slept, or the program was not running)
      // comes once, late, for every interval; the next one keeps the beat of the due time. With
      // the moment stored, however late; with the clock time alone (a schedule of an earlier
      // version), while that time lies outside the coming interval, and always for an hour.
      {.what = "missed by 40 minutes", .mode = "2", .value = "6", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 17, 10), .ticks = 2, .runs = 1, .wantHour = "22", .wantAt = "2026-12-10 22:30"},
      {.what = "1 hour, 15 minutes late", .mode = "2", .value = "1", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 45), .runs = 1, .wantHour = "17", .wantAt = "2026-12-10 17:30"},
      {.what = "23 hours, 15 minutes late", .mode = "2", .value = "23", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 45), .ticks = 2, .runs = 1, .wantHour = "15", .wantAt = "2026-12-11 15:30"},
      {.what = "23 hours, 59 minutes late", .mode = "2", .value = "23", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 17, 29), .runs = 1, .wantHour = "15", .wantAt = "2026-12-11 15:30"},
      {.what = "23 hours, the clock time alone 2 hours past: it may as well be 21 hours ahead", .mode = "2",
       .value = "23", .nextHour = "16", .runMinute = "30", .now = At(2026, 12, 10, 18, 30), .ticks = 3,
       .minutesApart = 1},
      {.what = "6 hours, missed by more than an interval", .mode = "2", .value = "6", .nextHour = "16",
       .runMinute = "30", .now = At(2026, 12, 10, 23, 30), .runs = 1, .wantHour = "4", .wantAt = "2026-12-11 04:30"},
      {.what = "23 hours, 15 minutes late, its moment stored", .mode = "2", .value = "23", .nextHour = "16",
       .runMinute = "30", .nextAt = "2026-12-10 16:30", .now = At(2026, 12, 10, 16, 45), .ticks = 2, .runs = 1,
       .wantHour = "15", .wantAt = "2026-12-11 15:30"},
      {.what = "23 hours, 5 hours late, its moment stored", .mode = "2", .value = "23", .nextHour = "16",
       .runMinute = "30", .nextAt = "2026-12-10 16:30", .now = At(2026, 12, 10, 21, 30), .ticks = 2, .runs = 1,
       .wantHour = "15", .wantAt = "2026-12-11 15:30"},
      {.what = "23 hours, three days late, its moment stored", .mode = "2", .value = "23", .nextHour = "16",
       .runMinute = "30", .nextAt = "2026-12-07 16:30", .now = At(2026, 12, 10, 10, 0), .ticks = 2, .runs = 1,
       .wantHour = "13", .wantAt = "2026-12-10 13:30"},
      {.what = "23 hours, its moment 22 hours ahead", .mode = "2", .value = "23", .nextHour = "15",
       .runMinute = "30", .nextAt = "2026-12-11 15:30", .now = At(2026, 12, 10, 17, 30), .ticks = 3,
       .minutesApart = 1},
      {.what = "a moment of another clock time is not taken", .mode = "2", .value = "6", .nextHour = "16",
       .runMinute = "30", .nextAt = "2026-12-10 10:00", .now = At(2026, 12, 10, 16, 20), .ticks = 3,
       .minutesApart = 1},
      {.what = "a moment more than an interval ahead is not taken: the clock was set back", .mode = "2",
       .value = "6", .nextHour = "16", .runMinute = "30", .nextAt = "2026-12-12 16:30",
       .now = At(2026, 12, 10, 16, 45), .runs = 1, .wantHour = "22", .wantAt = "2026-12-10 22:30"},
      {.what = "a moment past its month's end is not taken", .mode = "2", .value = "23", .nextHour = "16",
       .runMinute = "30", .nextAt = "2026-11-31 16:30", .now = At(2026, 12, 2, 10, 0)},
      {.what = "a minute run a day late, its moment stored: the next counts from now", .mode = "1",
       .value = "5", .nextHour = "10", .nextMinute = "50", .nextAt = "2026-12-09 10:50",
       .now = At(2026, 12, 10, 10, 48), .runs = 1, .wantHour = "10", .wantMinute = "53",
       .wantAt = "2026-12-10 10:53"},
      // Every N days, weeks, months.
      {.what = "yesterday's date", .mode = "3", .value = "2", .nextDate = Date(2027, 1, 30), .now = At(2027, 1, 31),
       .ticks = 2, .runs = 1, .wantDate = Date(2027, 2, 2)},
      {.what = "today's date", .mode = "3", .value = "1", .nextDate = Date(2027, 1, 31), .now = At(2027, 1, 31, 23, 59),
       .runs = 1, .wantDate = Date(2027, 2, 1)},
      {.what = "tomorrow's date", .mode = "3", .value = "1", .nextDate = Date(2027, 2, 1), .now = At(2027, 1, 31, 23, 59)},
      {.what = "no date", .mode = "3", .value = "3", .now = At(2026, 12, 10), .runs = 1, .wantDate = Date(2026, 12, 13)},
      {.what = "a text that is no date", .mode = "3", .value = "3", .nextDate = "soon", .now = At(2026, 12, 10),
       .runs = 1, .wantDate = Date(2026, 12, 13)},
      {.what = "onto a leap day", .mode = "3", .value = "1", .nextDate = Date(2028, 2, 28), .now = At(2028, 2, 28),
       .runs = 1, .wantDate = Date(2028, 2, 29)},
      {.what = "99 days", .mode = "3", .value = "99", .nextDate = Date(2026, 12, 10), .now = At(2026, 12, 10),
       .runs = 1, .wantDate = Date(2027, 3, 19)},
      {.what = "a week across a leap day", .mode = "4", .value = "1", .nextDate = Date(2028, 2, 26),
       .now = At(2028, 2, 26), .runs = 1, .wantDate = Date(2028, 3, 4)},
      {.what = "99 weeks", .mode = "4", .value = "99", .nextDate = Date(2026, 12, 1), .now = At(2026, 12, 10),
       .runs = 1, .wantDate = Date(2028, 11, 2)},
      {.what = "a month is 30 days", .mode = "5", .value = "1", .nextDate = Date(2027, 1, 31), .now = At(2027, 1, 31),
       .runs = 1, .wantDate = Date(2027, 3, 2)},
      {.what = "99 months", .mode = "5", .value = "99", .nextDate = Date(2026, 12, 10), .now = At(2026, 12, 10),
       .runs = 1, .wantDate = Date(2035, 1, 27)},
      {.what = "a missing hour and minute count as midnight", .mode = "1", .value = "15",
       .now = At(2026, 12, 10, 10, 50), .runs = 1, .wantHour = "11", .wantMinute = "5"},
      // Stored values that are no plain number in their range: nothing is scheduled, however
      // often the timer ticks.
      {.what = "a run minute of 400 digits", .mode = "2", .value = "6", .nextHour = "16",
       .runMinute = "3333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333"
                    "3333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333"
                    "3333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333"
                    "3333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333",
       .now = At(2026, 12, 10, 16, 30), .ticks = 5, .minutesApart = 1},
      {.what = "a run minute of 60", .mode = "2", .value = "6", .nextHour = "16", .runMinute = "60",
       .now = At(2026, 12, 10, 17, 0), .ticks = 3, .minutesApart = 1},
      {.what = "a negative run minute", .mode = "2", .value = "6", .nextHour = "16", .runMinute = "-30",
       .now = At(2026, 12, 10, 15, 30), .ticks = 3, .minutesApart = 1},
      {.what = "an hour in words", .mode = "1", .value = "15", .nextHour = "ten", .nextMinute = "50",
       .now = At(2026, 12, 10, 0, 50), .ticks = 3, .minutesApart = 1},
      {.what = "an hour of 25", .mode = "1", .value = "15", .nextHour = "25", .nextMinute = "50",
       .now = At(2026, 12, 10, 1, 50), .ticks = 3, .minutesApart = 1},
      {.what = "an hour with an exponent", .mode = "2", .value = "6", .nextHour = "1e1", .runMinute = "30",
       .now = At(2026, 12, 10, 10, 30), .ticks = 3, .minutesApart = 1},
      {.what = "a minute with a point", .mode = "1", .value = "15", .nextHour = "10", .nextMinute = "50.5",
       .now = At(2026, 12, 10, 10, 50), .ticks = 3, .minutesApart = 1},
      {.what = "an interval of 400 digits", .mode = "1",
       .value = "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
       .nextHour = "10", .nextMinute = "50", .now = At(2026, 12, 10, 10, 50), .ticks = 3, .minutesApart = 1},
      {.what = "an interval followed by letters", .mode = "1", .value = "15min", .nextHour = "10",
       .nextMinute = "50", .now = At(2026, 12, 10, 10, 50)},
      {.what = "a unit with a point", .mode = "1.0", .value = "15", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      // Intervals outside what a unit can hold.
      {.what = "24 hours", .mode = "2", .value = "24", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 30), .ticks = 3, .minutesApart = 60},
      {.what = "99 hours", .mode = "2", .value = "99", .nextHour = "16", .runMinute = "30",
       .now = At(2026, 12, 10, 16, 30), .ticks = 3, .minutesApart = 60},
      {.what = "100 minutes", .mode = "1", .value = "100", .nextHour = "10", .nextMinute = "50",
       .now = At(2026, 12, 10, 10, 50)},
      {.what = "100 days", .mode = "3", .value = "100", .nextDate = Date(2026, 12, 9), .now = At(2026, 12, 10)},
      // Next dates ahead: within one interval they are to come; further ahead only a clock set
      // back puts them, and the run comes now, the next one interval from now.
      {.what = "a week ahead of a two-week schedule", .mode = "4", .value = "2", .nextDate = Date(2026, 12, 17),
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1},
      {.what = "three weeks ahead of a two-week schedule", .mode = "4", .value = "2", .nextDate = Date(2026, 12, 31),
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = Date(2026, 12, 24)},
      {.what = "a month ahead of a daily schedule", .mode = "3", .value = "1", .nextDate = Date(2027, 1, 10),
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = Date(2026, 12, 11)},
      {.what = "a year ahead of a monthly schedule", .mode = "5", .value = "1", .nextDate = Date(2027, 12, 10),
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = Date(2027, 1, 9)},
      // Another date order: written as month/day, read as day/month.
      {.what = "a month/day date read as day/month, a month ahead", .mode = "3", .value = "1",
       .nextDate = "1/2/2027", .now = At(2027, 1, 2), .ticks = 3, .minutesApart = 1, .runs = 1,
       .wantDate = "3/1/2027", .picture = "d/M/yyyy"},
      {.what = "a month/day date read as day/month, no date", .mode = "3", .value = "1",
       .nextDate = "12/25/2026", .now = At(2026, 12, 25), .ticks = 3, .minutesApart = 1, .runs = 1,
       .wantDate = "26/12/2026", .picture = "d/M/yyyy"},
      // Another calendar: the date is written and read in one calendar, so a date of the user's
      // own calendar (Buddhist or era years, as an earlier version wrote it) runs once, then the
      // schedule keeps its interval.
      {.what = "a Buddhist year", .mode = "3", .value = "1", .nextDate = "12/10/2569", .now = At(2026, 12, 10),
       .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = "12/11/2026", .calendar = "7"},
      {.what = "a Buddhist year, a week on", .mode = "4", .value = "1", .nextDate = "12/17/2569",
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = "12/17/2026",
       .calendar = "7"},
      {.what = "an era year", .mode = "3", .value = "1", .nextDate = "H 08/12/11", .now = At(2026, 12, 10),
       .ticks = 3, .minutesApart = 1, .runs = 1, .wantDate = "26/12/11", .picture = "gg yy/MM/dd",
       .calendar = "3"},
      // A next run that cannot be stored: the run comes once, and the schedule rests until the
      // program starts again.
      {.what = "a store that cannot be written, minutes", .mode = "1", .value = "1", .nextHour = "10",
       .nextMinute = "50", .now = At(2026, 12, 10, 10, 50), .ticks = 4, .minutesApart = 1, .runs = 1,
       .readOnlyStore = true},
      {.what = "a store that cannot be written, days", .mode = "3", .value = "1", .nextDate = Date(2026, 12, 9),
       .now = At(2026, 12, 10), .ticks = 3, .minutesApart = 1, .runs = 1, .readOnlyStore = true},
  };
  const char* others[] = {settings::kNextHour, settings::kNextMinute, settings::kNextDay, settings::kNextWeek,
                          settings::kNextMonth};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (unit \"" + c.mode + "\", interval \"" + c.value + "\")");
    MainFormInstance().Reset();
    ts::ResetRegistry();
    runs = 0;
    // Every next-run value holds a mark; the case sets its own mode's values.
    for (const char* v : others) settings::Write(settings::kTimer, v, "mark");
    settings::Write(settings::kTimer, settings::kScheduleMode, c.mode);
    settings::Write(settings::kTimer, settings::kScheduleValue, c.value);
    auto store = [](const char* name, const char* text) {
      if (text)
        settings::Write(settings::kTimer, name, text);
      else
        RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::KeyPath(settings::kTimer).c_str(), name);
    };
    bool clock = rt::Val(c.mode) == 1 || rt::Val(c.mode) == 2 || rt::Trim(c.mode).empty() || rt::Val(c.mode) == 6;
    if (clock) {
      store(settings::kNextHour, c.nextHour);
      store(settings::kNextMinute, c.nextMinute);
      store(settings::kScheduleMinute, c.runMinute);
      store(settings::kNextRunAt, c.nextAt);
    } else {
      store(DateValue(c.mode), c.nextDate ? c.nextDate->c_str() : nullptr);
    }
    std::map<std::string, std::string> before;
    for (const char* v : others) before[v] = Timer(v);

    UserDateSettings dates(c.picture, c.calendar);
    std::optional<mw::ReadOnlyKey> readOnly;
    if (c.readOnlyStore) readOnly.emplace(settings::KeyPath(settings::kTimer));
    Form1& f = Loaded();
    for (int i = 0; i < c.ticks; ++i) Tick(f, MinutesLater(c.now, i * c.minutesApart));
    readOnly.reset();

    EXPECT_EQ(runs, c.runs);
    std::map<std::string, std::string> want = before;
    if (c.wantHour) want[settings::kNextHour] = c.wantHour;
    if (c.wantMinute) want[settings::kNextMinute] = c.wantMinute;
    if (c.wantDate) want[DateValue(c.mode)] = *c.wantDate;
    for (const char* v : others) EXPECT_EQ(Timer(v), want[v]) << v;
    if (c.wantAt) {
      EXPECT_EQ(Timer(settings::kNextRunAt), c.wantAt);
    }
    bool stored = c.runs && !c.readOnlyStore;
    EXPECT_EQ(Timer(settings::kCancel), stored ? "0" : "");
    EXPECT_EQ(Timer(settings::kFinish), stored ? "0" : "");
  }
}

TEST_F(TimerTest, EveryFifteenMinutesThroughAnHour) {
  settings::Write(settings::kTimer, settings::kScheduleMode, "1");
  settings::Write(settings::kTimer, settings::kScheduleValue, "15");
  settings::Write(settings::kTimer, settings::kNextHour, "10");
  settings::Write(settings::kTimer, settings::kNextMinute, "50");
  Form1& f = Loaded();
  std::vector<std::string> started;
  for (int minute = 10 * 60 + 45; minute <= 11 * 60 + 40; ++minute) {
    for (int second : {5, 15, 25, 35, 45, 55}) {  // a tick every 10 seconds
      int before = runs;
      Tick(f, At(2026, 12, 10, minute / 60, minute % 60, second));
      if (runs != before) started.push_back(std::to_string(minute / 60) + ":" + std::to_string(minute % 60));
    }
  }
  EXPECT_EQ(started, (std::vector<std::string>{"10:50", "11:5", "11:20", "11:35"}));
  EXPECT_EQ(f.Text7.Text(), "1");
  EXPECT_EQ(f.Text8.Text(), "11");
  EXPECT_EQ(f.Text9.Text(), "50");
}

TEST_F(TimerTest, RuntypeStopsTheWholeTick) {
  settings::Write(settings::kTimer, settings::kRunType, "1");
  settings::Write(settings::kTimer, settings::kScheduleMode, "3");
  settings::Write(settings::kTimer, settings::kScheduleValue, "1");
  settings::Write(settings::kProtectHome, "1");
  settings::Write(settings::kHomePage, "http://home.example/");
  mw::SetUserValue("software\\microsoft\\internet explorer\\main", "Start Page", "http://other.example/");
  Form1& f = Loaded();
  Tick(f, At(2026, 12, 10));  // no question (the seam fails the test on one), no run
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Timer(settings::kNextDay), "");
}

TEST_F(TimerTest, ADueScheduleErases) {
  mw::Enable({"11"});
  mw::SetUserValue(mw::kRunMru, "a", "regedit");
  settings::Write(settings::kTimer, settings::kScheduleMode, "3");
  settings::Write(settings::kTimer, settings::kScheduleValue, "1");
  settings::Write(settings::kTimer, settings::kNextDay, Date(2026, 12, 10));
  Form1& f = Loaded();
  Tick(f, At(2026, 12, 9, 23, 59, 55));
  EXPECT_TRUE(mw::UserKeyExists(mw::kRunMru));
  Tick(f, At(2026, 12, 10, 0, 0, 5));
  EXPECT_FALSE(mw::UserKeyExists(mw::kRunMru));
  EXPECT_EQ(f.View100.SubItem(1, 1), "Done");
  EXPECT_NE(ts::ReadFile(ts::ProgramDir() + "\\eraselog.txt").find("Windows Start Run History"), std::string::npos);
  EXPECT_EQ(Timer(settings::kNextDay), Date(2026, 12, 11));
}

// The program starts a quarter of an hour after an hour schedule's run was due: its first tick,
// ten seconds after the start, erases, whatever the interval.
TEST_F(TimerTest, AnHourScheduleDueBeforeTheStartErasesAtTheFirstTick) {
  struct Case {
    const char* what;
    const char* interval;
    const char* nextAt;  // null: the clock time alone, as an earlier version stored it
    const char* wantHour;
  } cases[] = {
      {"every hour", "1", nullptr, "17"},
      {"every 23 hours", "23", nullptr, "15"},
      {"every hour, its moment stored", "1", "2026-12-10 16:30", "17"},
      {"every 23 hours, its moment stored", "23", "2026-12-10 16:30", "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    ts::ResetRegistry();
    runs = 0;
    mw::Enable({"11"});
    mw::SetUserValue(mw::kRunMru, "a", "regedit");
    settings::Write(settings::kTimer, settings::kScheduleMode, "2");
    settings::Write(settings::kTimer, settings::kScheduleValue, c.interval);
    settings::Write(settings::kTimer, settings::kNextHour, "16");
    settings::Write(settings::kTimer, settings::kScheduleMinute, "30");
    if (c.nextAt) settings::Write(settings::kTimer, settings::kNextRunAt, c.nextAt);
    Form1& f = Loaded();
    Tick(f, At(2026, 12, 10, 16, 45, 10));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(mw::UserKeyExists(mw::kRunMru));
    EXPECT_EQ(Timer(settings::kNextHour), c.wantHour);
    EXPECT_EQ(Timer(settings::kScheduleMinute), "30");
  }
}

TEST_F(TimerTest, AScheduledRunDueDuringARunWaitsForIt) {
  mw::Enable({"11"});
  mw::SetUserValue(mw::kRunMru, "a", "regedit");
  settings::Write(settings::kTimer, settings::kScheduleMode, "1");
  settings::Write(settings::kTimer, settings::kScheduleValue, "5");
  settings::Write(settings::kTimer, settings::kNextHour, "10");
  settings::Write(settings::kTimer, settings::kNextMinute, "0");
  Form1& f = Loaded();
  bool erasedDuringTestRun = true;
  f.txtregcount.Change = [&] {
    if (runs > 0) return;
    Tick(f, At(2026, 12, 10, 10, 0));  // a tick while the test run yields
    erasedDuringTestRun = !mw::UserKeyExists(mw::kRunMru);
  };
  f.chameleonButton6_Click();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(erasedDuringTestRun);
  EXPECT_EQ(Timer(settings::kNextMinute), "5");  // moved on at once
  EXPECT_FALSE(mw::UserKeyExists(mw::kRunMru));   // the erase run came after the test run
  EXPECT_FALSE(f.RunInProgress());
}

// A scheduled run comes due during the user's erase run and waits behind it; then the user ends
// the program, which drops the waiting run. Its schedule is left as it was before it came due: due
// again at the next start, whatever the unit and whichever way the program ended.
TEST_F(TimerTest, AScheduledRunDroppedByTheEndStaysDue) {
  struct Unit {
    const char* what;
    const char* mode;
    const char* name;  // the mode's own next run, and the text stored there
    std::string next;
  } units[] = {
      {"daily", "3", settings::kNextDay, Date(2026, 12, 10)},
      {"monthly", "5", settings::kNextMonth, Date(2026, 12, 10)},
      {"every minute", "1", settings::kNextMinute, "0"},
  };
  struct End {
    const char* what;
    std::function<void(Form1&)> end;
  } ends[] = {
      {"the close box", [](Form1& f) { SendMessageA(f.hWnd(), WM_CLOSE, 0, 0); }},
      {"Exit", [](Form1& f) { f.chameleonButton11.PerformClick(); }},
      {"Exit of the tray menu", [](Form1& f) { f.a.PerformClick(); }},
      {"the end of the session",
       [](Form1& f) {
         SendMessageA(f.hWnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
         SendMessageA(f.hWnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
       }},
  };
  for (const Unit& u : units) {
    for (const End& e : ends) {
      SCOPED_TRACE(std::string(u.what) + ", " + e.what);
      MainFormInstance().Reset();
      ts::ResetRegistry();
      ts::Observed().exits.clear();
      runs = 0;
      mw::Enable({"11"});
      settings::Write(settings::kTimer, settings::kScheduleMode, u.mode);
      settings::Write(settings::kTimer, settings::kScheduleValue, "1");
      settings::Write(settings::kTimer, settings::kNextHour, "10");
      settings::Write(settings::kTimer, u.name, u.next);
      Form1& f = Loaded();
      f.Show();
      std::string movedTo;
      f.txtregcount.Change = [&] {
        if (runs > 0 || f.txtregcount.Text() == "0") return;
        Tick(f, At(2026, 12, 10, 10, 0, 5));  // due now: it waits behind the user's run
        movedTo = Timer(u.name);
        e.end(f);
      };
      mw::SetUserValue(mw::kRunMru, "a", "regedit");
      f.chameleonButton5_Click();
      EXPECT_EQ(runs, 1) << "the scheduled run was asked for";
      EXPECT_NE(movedTo, u.next) << "and its next run stored at once";
      EXPECT_EQ(ts::Observed().exits, (std::vector<int>{0}));
      EXPECT_EQ(Timer(u.name), u.next) << "dropped, the run stays due";
      EXPECT_EQ(Timer(settings::kNextHour), "10");
    }
  }
}

// Only the values the scheduler stored go back: a schedule the user applied meanwhile stays.
TEST_F(TimerTest, ADroppedScheduledRunLeavesANewScheduleAsItIs) {
  mw::Enable({"11"});
  settings::Write(settings::kTimer, settings::kScheduleMode, "3");
  settings::Write(settings::kTimer, settings::kScheduleValue, "1");
  settings::Write(settings::kTimer, settings::kNextDay, Date(2026, 12, 10));
  Form1& f = Loaded();
  f.Show();
  f.txtregcount.Change = [&] {
    if (runs > 0 || f.txtregcount.Text() == "0") return;
    Tick(f, At(2026, 12, 10, 10, 0, 5));
    settings::Write(settings::kTimer, settings::kNextDay, Date(2026, 12, 20));  // a new Apply
    SendMessageA(f.hWnd(), WM_CLOSE, 0, 0);
  };
  mw::SetUserValue(mw::kRunMru, "a", "regedit");
  f.chameleonButton5_Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ts::Observed().exits, (std::vector<int>{0}));
  EXPECT_EQ(Timer(settings::kNextDay), Date(2026, 12, 20));
}

// A scheduled run comes due during the user's run and waits; a second comes due before that run
// has ended and joins the waiting one; then the user ends the program, which drops it. What goes
// back is what the first run found stored when the second merely followed it, and what the user
// applied when the user applied a schedule in between (another interval, another unit): due at
// the next start, and never the schedule from before the user's change.
TEST_F(TimerTest, ScheduledRunsJoinedWhileWaitingPutBackWhatTheUserApplied) {
  struct Case {
    const char* what;
    int unit;  // applied at 10:01 in the options window; 0: nothing applied
    const char* interval;
    SYSTEMTIME second;  // when the second run comes due
    const char* wantHour;    // afterwards
    const char* wantMinute;  // "nextmin" of a minute schedule, "min" of an hour schedule
    const char* wantAt;
  } cases[] = {
      {"no schedule applied in between", 0, "", At(2026, 12, 10, 10, 5, 5), "10", "0", "2026-12-10 10:00"},
      {"another interval applied", 1, "30", At(2026, 12, 10, 10, 31, 5), "10", "31", "2026-12-10 10:31"},
      {"another unit applied", 2, "1", At(2026, 12, 10, 11, 1, 5), "11", "1", "2026-12-10 11:01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    OptionsWindow().Reset();
    ts::ResetRegistry();
    ts::Observed().exits.clear();
    runs = 0;
    mw::Enable({"11"});
    settings::Write(settings::kTimer, settings::kScheduleMode, "1");
    settings::Write(settings::kTimer, settings::kScheduleValue, "5");
    settings::Write(settings::kTimer, settings::kNextHour, "10");
    settings::Write(settings::kTimer, settings::kNextMinute, "0");
    settings::Write(settings::kTimer, settings::kNextRunAt, "2026-12-10 10:00");
    Form1& f = Loaded();
    f.Show();
    bool once = false;
    f.txtregcount.Change = [&] {
      if (once || f.txtregcount.Text() == "0") return;
      once = true;
      Tick(f, At(2026, 12, 10, 10, 0, 5));  // due: it waits behind the user's run
      if (c.unit) {
        rt::SetClockForTests(At(2026, 12, 10, 10, 1));
        f.chameleonButton8_Click();
        Form3& options = OptionsWindow().Get();
        (c.unit == 1 ? options.Option1 : options.Option2).SetValue(true);
        (c.unit == 1 ? options.Text1 : options.Text2).SetText(c.interval);
        options.chameleonButton5_Click();
        options.chameleonButton4_Click();
      }
      Tick(f, c.second);  // due too: it joins the waiting run
      SendMessageA(f.hWnd(), WM_CLOSE, 0, 0);
    };
    mw::SetUserValue(mw::kRunMru, "a", "regedit");
    f.chameleonButton5_Click();
    EXPECT_EQ(runs, 2) << "both scheduled runs were asked for";
    EXPECT_EQ(ts::Observed().exits, (std::vector<int>{0}));
    EXPECT_EQ(Timer(settings::kNextHour), c.wantHour);
    EXPECT_EQ(Timer(settings::kNextRunAt), c.wantAt);
    EXPECT_EQ(Timer(c.unit == 2 ? settings::kScheduleMinute : settings::kNextMinute), c.wantMinute);
  }
}

TEST_F(TimerTest, NoTickBeforeTheWindowHasLoaded) {
  settings::Write(settings::kTimer, settings::kScheduleMode, "3");
  settings::Write(settings::kTimer, settings::kScheduleValue, "1");
  Form1& f = Main();
  f.Timer1_Timer();
  EXPECT_EQ(Timer(settings::kNextDay), "");
}

// --- the home-page guard -----------------------------------------------------------------------------

const char* kExplorer = "software\\microsoft\\internet explorer\\main";

class Guard : public TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kExplorer, "Start Page");
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kExplorer, "window title");
    mw::InstallEnglish();
    settings::Write(settings::kProtectHome, "1");
    rt::SetMessageBoxHandler([this](const rt::MessageBoxCall& c) {
      questions.push_back(c);
      if (whileAsking) whileAsking();
      return answer;
    });
  }
  void Protect(const std::string& page, const std::string& title) {
    settings::Write(settings::kHomePage, page);
    settings::Write(settings::kTitlePage, title);
  }
  void Browser(const std::string& page, const std::string& title) {
    mw::SetUserValue(kExplorer, "Start Page", page);
    mw::SetUserValue(kExplorer, "window title", title);
  }
  std::string BrowserValue(const char* name) { return mw::UserValue(kExplorer, name); }
  // A fresh window started with this command line, the erase at shutdown on, a day schedule due
  // at the first tick (unless the case stored its next day), and a start page to ask about.
  Form1& LoadedWithADueRunAndAChangedPage(const char* commandLine) {
    MainFormInstance().Reset();
    ts::Observed().exits.clear();
    questions.clear();
    runs = 0;
    Protect("http://home.example/", "Home");
    Browser("http://bought.example/", "Home");
    settings::Write(settings::kTimer, settings::kScheduleMode, "3");
    settings::Write(settings::kTimer, settings::kScheduleValue, "1");
    settings::Write(settings::kOptionOption, settings::kOptEraseAtShutdown, "1");
    mw::Enable({"11"});
    rt::SetCommandLineForTests(commandLine);
    return Loaded();
  }
  std::vector<rt::MessageBoxCall> questions;
  int answer = IDNO;
  std::function<void()> whileAsking;
};

TEST_F(Guard, AsksOnlyWhenOnAndSomethingReallyChanged) {
  struct Case {
    const char* what;
    const char* on;
    const char* page;
    const char* title;
    bool asks;
  } cases[] = {
      {"the same values", "1", "http://home.example/", "Home", false},
      {"case and blanks only", "1", "  HTTP://Home.Example/ ", "HOME  ", false},
      {"the title only", "1", "http://home.example/", "Bought Search", true},
      {"the start page only", "1", "http://bought.example/", "Home", true},
      {"the switch off", "0", "http://bought.example/", "Bought", false},
      {"the switch 2", "2", "http://bought.example/", "Bought", false},
      {"no switch", "", "http://bought.example/", "Bought", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    questions.clear();
    settings::Write(settings::kProtectHome, c.on);
    Protect("http://home.example/", "Home");
    Browser(c.page, c.title);
    Tick(Loaded(), At(2026, 12, 10));
    ASSERT_EQ(questions.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(questions[0].text,
                "The start page or window title of Internet Explorer has been changed. Put the protected ones back? "
                "(No keeps the new ones and protects them from now on.)");
      EXPECT_EQ(questions[0].title, "Velk Rezeza Pro");
      EXPECT_EQ(questions[0].style, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    }
  }
}

TEST_F(Guard, NoTakesTheNewValuesAsTheProtectedOnes) {
  Protect("http://home.example/", "Home");
  Browser(" http://bought.example/ ", "Bought ");
  Form1& f = Loaded();
  answer = IDNO;
  Tick(f, At(2026, 12, 10));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(settings::Read(settings::kHomePage), " http://bought.example/ ");  // as read
  EXPECT_EQ(settings::Read(settings::kTitlePage), "Bought ");
  EXPECT_EQ(f.Text12.Text(), "http://bought.example/");  // trimmed
  EXPECT_EQ(f.Text13.Text(), "Bought");
  EXPECT_EQ(BrowserValue("Start Page"), " http://bought.example/ ");
  Tick(f, At(2026, 12, 10, 9, 0, 10));
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(Guard, YesPutsTheProtectedValuesBack) {
  Protect(" http://home.example/", "Home");
  Browser("http://bought.example/", "Bought");
  Form1& f = Loaded();
  answer = IDYES;
  Tick(f, At(2026, 12, 10));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(BrowserValue("Start Page"), "http://home.example/");
  EXPECT_EQ(BrowserValue("window title"), "Home");
  EXPECT_EQ(settings::Read(settings::kHomePage), " http://home.example/");
  Tick(f, At(2026, 12, 10, 9, 0, 10));
  EXPECT_EQ(questions.size(), 1u);
}

// An answer touches only what is protected: "Yes" writes back a protected value that differs from
// the browser's (a title missing there stays missing), "No" takes the browser's value as the
// protected one only where one was protected.
TEST_F(Guard, AnAnswerTouchesOnlyWhatIsProtected) {
  struct Case {
    const char* what;
    const char* page;   // protected
    const char* title;  // protected
    const char* browserTitle;  // nullptr: missing
    int answer;
    const char* wantPage;  // the browser's, afterwards
    const char* wantTitle;  // nullptr: missing
    const char* wantHomePage;
    const char* wantTitlePage;
  } cases[] = {
      {"a page alone, Yes, no title", "http://home.example/", "", nullptr, IDYES, "http://home.example/", nullptr,
       "http://home.example/", ""},
      {"a page alone, Yes, a title", "http://home.example/", "", "Bought", IDYES, "http://home.example/", "Bought",
       "http://home.example/", ""},
      {"a page alone, No", "http://home.example/", "", "Bought", IDNO, "http://bought.example/", "Bought",
       "http://bought.example/", ""},
      {"a title alone, No", "", "Home", "Bought", IDNO, "http://bought.example/", "Bought", "", "Bought"},
      {"a title alone, Yes", "", "Home", "Bought", IDYES, "http://bought.example/", "Home", "", "Home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    questions.clear();
    Protect(c.page, c.title);
    mw::SetUserValue(kExplorer, "Start Page", "http://bought.example/");
    if (c.browserTitle)
      mw::SetUserValue(kExplorer, "window title", c.browserTitle);
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kExplorer, "window title");
    answer = c.answer;
    Form1& f = Loaded();
    Tick(f, At(2026, 12, 10));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(BrowserValue("Start Page"), c.wantPage);
    EXPECT_EQ(mw::UserValueExists(kExplorer, "window title"), c.wantTitle != nullptr);
    if (c.wantTitle) {
      EXPECT_EQ(BrowserValue("window title"), c.wantTitle);
    }
    EXPECT_EQ(settings::Read(settings::kHomePage), c.wantHomePage);
    EXPECT_EQ(settings::Read(settings::kTitlePage), c.wantTitlePage);
    EXPECT_EQ(f.Text12.Text(), c.wantHomePage);
    EXPECT_EQ(f.Text13.Text(), c.wantTitlePage);
    Tick(f, At(2026, 12, 10, 9, 0, 10));
    EXPECT_EQ(questions.size(), 1u) << "the values agree after the answer";
  }
}

// A title protected alone: the browser's start page is neither compared with the empty protected
// one nor ever blanked by it.
TEST_F(Guard, ATitleProtectedAloneLeavesTheStartPageAsItIs) {
  struct Case {
    const char* what;
    const char* page;  // the protected start page
    const char* title;
    bool asks;
  } cases[] = {
      {"another start page, the same title", "", "Bought", false},
      {"a blank protected start page", "  ", "Bought", false},
      {"another title", "", "Home", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    questions.clear();
    Protect(c.page, c.title);
    Browser("http://mine.example/", "Bought");
    answer = IDYES;
    Tick(Loaded(), At(2026, 12, 10));
    EXPECT_EQ(questions.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(BrowserValue("Start Page"), "http://mine.example/");
    EXPECT_EQ(BrowserValue("window title"), c.title);
  }
}

TEST_F(Guard, NothingProtectedNothingAsked) {
  Protect(" ", "");
  Browser("http://mine.example/", "My Browser");
  answer = IDYES;
  Tick(Loaded(), At(2026, 12, 10));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(BrowserValue("Start Page"), "http://mine.example/");
  EXPECT_EQ(BrowserValue("window title"), "My Browser");
}

TEST_F(Guard, OneQuestionAtATimeAndTheScheduleAfterIt) {
  Protect("http://home.example/", "Home");
  Browser("http://bought.example/", "Home");
  settings::Write(settings::kTimer, settings::kScheduleMode, "3");
  settings::Write(settings::kTimer, settings::kScheduleValue, "1");
  Form1& f = Loaded();
  int runsWhileAsking = -1;
  whileAsking = [&] {
    if (runsWhileAsking >= 0) return;
    runsWhileAsking = runs;
    Tick(f, At(2026, 12, 10, 9, 0, 10));  // the box lets the timer's ticks through
    Tick(f, At(2026, 12, 10, 9, 0, 20));
  };
  answer = IDYES;
  Tick(f, At(2026, 12, 10));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(runsWhileAsking, 0);  // the schedule waited for the answer
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(BrowserValue("Start Page"), "http://home.example/");
}

TEST_F(Guard, NothingIsAskedNorScheduledOnceTheProgramIsEnding) {
  struct Case {
    const char* what;
    bool byHand;  // Exit is asked for during a test run; otherwise it starts the run at exit
  } cases[] = {{"during the run at exit", false}, {"after Exit was asked for during a run", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form1& f = LoadedWithADueRunAndAChangedPage(c.byHand ? "" : "s");
    int ticks = 0;
    f.txtregcount.Change = [&] {
      if (f.txtregcount.Text() == "0" || ticks) return;
      if (c.byHand) f.chameleonButton11.PerformClick();
      ++ticks;
      Tick(f, At(2026, 12, 10, 9, 0, 10));
    };
    if (c.byHand)
      f.chameleonButton6_Click();
    else
      f.chameleonButton11.PerformClick();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(runs, c.byHand ? 0 : 1);  // the run at exit alone
    EXPECT_EQ(Timer(settings::kNextDay), "");
    EXPECT_EQ(ts::Observed().exits, (std::vector<int>{0}));
  }
}

// The user ends the program while the guard asks: the scheduled run that was due would be
// dropped, so it is not used up: its next run stays stored as it was, due at the next start.
TEST_F(Guard, AnEndAskedForDuringTheQuestionLeavesTheDueRunToTheNextStart) {
  struct Case {
    const char* what;
    const char* commandLine;  // "s": the erase at Windows shutdown runs first
    int runs;
  } cases[] = {{"Exit", "", 0}, {"Exit with the erase at shutdown", "s", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings::Write(settings::kTimer, settings::kNextDay, Date(2026, 12, 9));
    Form1& f = LoadedWithADueRunAndAChangedPage(c.commandLine);
    whileAsking = [&] { f.chameleonButton11.PerformClick(); };
    answer = IDYES;
    Tick(f, At(2026, 12, 10));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(runs, c.runs);  // the erase at shutdown alone
    EXPECT_EQ(Timer(settings::kNextDay), Date(2026, 12, 9));
    EXPECT_EQ(Timer(settings::kCancel), "");
    EXPECT_EQ(ts::Observed().exits, (std::vector<int>{0}));
  }
}

TEST_F(Guard, WithoutTheLanguageTextTheQuestionIsStillAsked) {
  DeleteFileA((ts::ProgramDir() + "\\lang\\english.ini").c_str());
  Protect("http://home.example/", "Home");
  Browser("http://bought.example/", "Home");
  Tick(Loaded(), At(2026, 12, 10));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].text.find("start page"), std::string::npos) << questions[0].text;
}

// A text value as the registry holds it, and storing one of a given kind.
std::pair<DWORD, std::string> KindAndText(HKEY root, const std::string& key, const char* name) {
  DWORD kind = REG_NONE;
  char data[512] = "";
  DWORD size = sizeof data;
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return {REG_NONE, ""};
  if (RegQueryValueExA(k, name, nullptr, &kind, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) kind = REG_NONE;
  RegCloseKey(k);
  return {kind, kind == REG_NONE ? "" : std::string(data)};
}
void StoreText(HKEY root, const std::string& key, const char* name, DWORD kind, const std::string& text) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, kind, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
  RegCloseKey(k);
}

// "Yes" puts a start page back as the kind it was protected as: one the browser expands stays one
// it expands, also when an earlier version stored its protected copy as plain text (the guard learns
// the kind while the browser holds the protected page).
TEST_F(Guard, YesPutsAPageBackAsTheKindItWasProtectedAs) {
  struct Case {
    const char* what;
    DWORD protectedKind;
    bool seenInTheBrowserFirst;
  } cases[] = {
      {"protected as expandable text", REG_EXPAND_SZ, false},
      {"protected as plain text by an earlier version", REG_SZ, true},
  };
  const char* home = "%SystemDrive%\\home.htm";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    questions.clear();
    StoreText(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kHomePage, c.protectedKind, home);
    settings::Write(settings::kTitlePage, "");
    StoreText(HKEY_CURRENT_USER, kExplorer, "Start Page", REG_EXPAND_SZ, home);
    Form1& f = Loaded();
    if (c.seenInTheBrowserFirst) {
      Tick(f, At(2026, 12, 10));
      EXPECT_TRUE(questions.empty());
    }
    StoreText(HKEY_CURRENT_USER, kExplorer, "Start Page", REG_SZ, "http://bought.example/");
    answer = IDYES;
    Tick(f, At(2026, 12, 10, 9, 0, 10));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(KindAndText(HKEY_CURRENT_USER, kExplorer, "Start Page"),
              (std::pair<DWORD, std::string>{REG_EXPAND_SZ, home}));
  }
}

// The options window and "No" protect a start page as the kind the browser holds it as.
TEST_F(Guard, NoProtectsAPageAsTheKindTheBrowserHoldsItAs) {
  Protect("http://home.example/", "");
  StoreText(HKEY_CURRENT_USER, kExplorer, "Start Page", REG_EXPAND_SZ, "%SystemDrive%\\mine.htm");
  Form1& f = Loaded();
  answer = IDNO;
  Tick(f, At(2026, 12, 10));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(KindAndText(HKEY_LOCAL_MACHINE, settings::KeyPath(), settings::kHomePage),
            (std::pair<DWORD, std::string>{REG_EXPAND_SZ, "%SystemDrive%\\mine.htm"}));
  StoreText(HKEY_CURRENT_USER, kExplorer, "Start Page", REG_SZ, "http://bought.example/");
  answer = IDYES;
  Tick(f, At(2026, 12, 10, 9, 0, 10));
  EXPECT_EQ(KindAndText(HKEY_CURRENT_USER, kExplorer, "Start Page"),
            (std::pair<DWORD, std::string>{REG_EXPAND_SZ, "%SystemDrive%\\mine.htm"}));
}

// An answer that cannot be stored (the browser's key locked, or the program's key read-only, as a
// standard user meets it) is said once: the guard's copy changes only with what was stored, and the
// question comes again only when a value changes again.
TEST_F(Guard, AnAnswerThatCannotBeStoredIsSaidOnce) {
  struct Case {
    const char* what;
    int answer;
    HKEY root;
    std::string key;
  } cases[] = {
      {"Yes, the browser's key locked", IDYES, HKEY_CURRENT_USER, kExplorer},
      {"No, the program's key read-only", IDNO, HKEY_LOCAL_MACHINE, settings::KeyPath()},
  };
  auto asked = [this](UINT style) {
    return std::count_if(questions.begin(), questions.end(), [style](const rt::MessageBoxCall& q) {
      return (q.style & (MB_YESNO | MB_OK | MB_OKCANCEL)) == style;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainFormInstance().Reset();
    questions.clear();
    Protect("http://home.example/", "Home");
    Browser("http://bought.example/", "Home");
    Form1& f = Loaded();
    answer = c.answer;
    {
      mw::ReadOnlyKey readOnly(c.key, c.root);
      for (int second : {0, 10, 20, 30}) Tick(f, At(2026, 12, 10, 9, 0, second));
      EXPECT_EQ(asked(MB_YESNO), 1);
      ASSERT_EQ(asked(MB_OK), 1);
      EXPECT_NE(std::find_if(questions.begin(), questions.end(),
                             [](const rt::MessageBoxCall& q) {
                               return q.text.find("could not be stored") != std::string::npos;
                             }),
                questions.end());
      EXPECT_EQ(BrowserValue("Start Page"), "http://bought.example/");
      EXPECT_EQ(settings::Read(settings::kHomePage), "http://home.example/");
      EXPECT_EQ(f.Text12.Text(), "http://home.example/");
    }
    // Another change is asked about.
    Browser("http://other.example/", "Home");
    Tick(f, At(2026, 12, 10, 9, 0, 40));
    EXPECT_EQ(asked(MB_YESNO), 2);
  }
}

}  // namespace
