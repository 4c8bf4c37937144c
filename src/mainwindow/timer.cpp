// The main window's 10-second timer: the home-page guard first, then the schedule of the erase
// runs. Both read their settings at every tick.
#include "mainwindow/form1.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "options/form3.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/registry.h"
#include "shared/schedule.h"
#include "shared/settings.h"

namespace {

using settings::ExplorerWideValue;
using settings::kExplorerMain;
using settings::kStartPage;
using settings::kWindowTitle;

// A start page or title as the guard compares it: by its letters, blanks at the ends and letter
// case aside.
std::wstring Folded(const std::wstring& text) {
  std::wstring t = rt::Trim(text);
  if (!t.empty()) CharLowerBuffW(t.data(), static_cast<DWORD>(t.size()));
  return t;
}

long long MinuteStamp(const SYSTEMTIME& t) {
  return ((t.wYear * 13LL + t.wMonth) * 32 + t.wDay) * 1440 + t.wHour * 60 + t.wMinute;
}

}  // namespace

void Form1::Timer1_Timer() {
  // One tick at a time (a question of the guard lets the timer's messages through), none before
  // the window has loaded, and none once the program is ending: the run at exit, or the end
  // itself, is not held up by a question nor followed by a scheduled run.
  if (ticking_ || !IsLoaded() || IsLoading() || Ending()) return;
  ticking_ = true;
  if (!settings::IsOn(settings::kTimer, settings::kRunType)) {
    HomePageGuard();
    Scheduler();
  }
  ticking_ = false;
}

// Puts Internet Explorer's start page and window title back when something has changed them, or
// takes the new ones as the protected ones: the user decides. A protected value that is empty
// protects nothing: the browser's is neither compared, nor written, nor taken (a start page or a
// title may be protected alone). Values are compared, taken and put back by their letters, so a
// page the code page cannot spell comes back as it was. "Yes" puts a value back as the kind it was
// protected as (an expandable start page stays one the browser expands); "No" protects the
// browser's value as the kind it is. The guard's copies change only with what was stored, and an
// answer that could not be stored is said once: the question comes again when one of the values
// changes.
void Form1::HomePageGuard() {
  if (!settings::IsOn("", settings::kProtectHome)) return;
  struct Guarded {
    forms::TextBox& copy;
    DWORD& kind;
    const char* explorerName;
    const char* protectedName;
    bool Protected() const { return !rt::Trim(copy.WideText()).empty(); }
    bool Changed() const { return Protected() && Folded(copy.WideText()) != Folded(ExplorerWideValue(explorerName)); }
  };
  const Guarded guarded[] = {{Text12, homePageKind_, kStartPage, settings::kHomePage},
                             {Text13, titlePageKind_, kWindowTitle, settings::kTitlePage}};
  // A value the browser holds as protected is protected as the kind it holds it as (a copy stored
  // before its kind was kept learns it here).
  for (const Guarded& g : guarded)
    if (g.Protected() && !g.Changed()) g.kind = TextKindOf(HKEY_CURRENT_USER, kExplorerMain, g.explorerName);
  if (std::none_of(std::begin(guarded), std::end(guarded), [](const Guarded& g) { return g.Changed(); })) {
    unstoredAnswer_.reset();
    return;
  }
  auto found = [this] {
    return std::array<std::wstring, 4>{Folded(Text12.WideText()), Folded(Text13.WideText()),
                                       Folded(ExplorerWideValue(kStartPage)), Folded(ExplorerWideValue(kWindowTitle))};
  };
  if (unstoredAnswer_ && *unstoredAnswer_ == found()) return;
  unstoredAnswer_.reset();
  std::string question = Lang("016");
  if (rt::Trim(question).empty())
    question = "The start page or window title of Internet Explorer has been changed. Put the protected ones back?";
  int answer = rt::MsgBox(hWnd(), question, "Velk Rezeza Pro", MB_YESNO | MB_ICONEXCLAMATION);
  // The page and the title are one answer: both are stored, or neither stays written. The kinds
  // are REG_SZ or REG_EXPAND_SZ, as TextKindOf gives them.
  reg::Batch batch;
  bool stored = true;
  struct Taken {
    const Guarded& g;
    std::wstring value;
    DWORD kind;
  };
  std::vector<Taken> taken;
  for (const Guarded& g : guarded) {
    if (!stored) break;
    if (answer == IDNO && g.Protected()) {
      Taken t{g, ExplorerWideValue(g.explorerName), TextKindOf(HKEY_CURRENT_USER, kExplorerMain, g.explorerName)};
      stored = batch.Write(HKEY_LOCAL_MACHINE, settings::KeyPath(), g.protectedName, t.value, t.kind);
      taken.push_back(std::move(t));
    } else if (answer == IDYES && g.Changed()) {
      stored = batch.Write(HKEY_CURRENT_USER, kExplorerMain, g.explorerName, rt::Trim(g.copy.WideText()), g.kind);
    }
  }
  if (stored) {
    for (const Taken& t : taken) {
      t.g.copy.SetWideText(rt::Trim(t.value));
      t.g.kind = t.kind;
    }
  } else {
    batch.PutBack();
  }
  // An options window open meanwhile shows the browser's values as they are now.
  if (OptionsWindow().IsLoaded()) OptionsWindow()->ExplorerValuesChanged();
  if (stored) return;
  unstoredAnswer_ = found();
  std::string notice = Lang.Or("286", "Your answer could not be stored: Internet Explorer's start page and title, or "
                                      "their protected copies, cannot be written. The question comes again when "
                                      "they change.");
  rt::MsgBox(hWnd(), notice, "Velk Rezeza Pro", MB_OK | MB_ICONEXCLAMATION);
}

void Form1::ProtectedValueStored(const char* protectedName, const std::wstring& text, DWORD kind) {
  const bool page = std::string(protectedName) == settings::kHomePage;
  (page ? Text12 : Text13).SetWideText(rt::Trim(text));
  (page ? homePageKind_ : titlePageKind_) = kind == REG_EXPAND_SZ ? REG_EXPAND_SZ : REG_SZ;
}

// Starts the erase run when the stored next run is due, after moving the next run on: one
// interval from now, or for an hour schedule to its next beat after now.
void Form1::Scheduler() {
  if (scheduleHeld_) return;
  std::string modeText = settings::Read(settings::kTimer, settings::kScheduleMode);
  schedule::Mode mode = schedule::ModeOf(modeText);
  Text7.SetText(rt::NumberText(rt::Val(modeText)));
  schedule::Stored stored = schedule::ReadStored(mode);
  if (mode == schedule::kMinutes) {
    Text8.SetText(rt::NumberText(rt::Val(stored.nextHour)));
    Text9.SetText(rt::NumberText(rt::Val(stored.nextMinute)));
  } else if (mode == schedule::kHours) {
    Text9.SetText(rt::NumberText(rt::Val(stored.runMinute)));
    Text8.SetText(rt::Trim(stored.nextHour));
  } else if (mode != schedule::kNone) {
    Text8.SetText(rt::Trim(stored.nextDate));
  }

  SYSTEMTIME now = rt::Now();
  int interval = schedule::IntervalOf(mode, settings::Read(settings::kTimer, settings::kScheduleValue));
  SYSTEMTIME due{};
  if (!schedule::IsDue(mode, interval, stored, now, &due)) return;
  if (MinuteStamp(now) == lastScheduledMinute_) return;  // one scheduled run in a minute
  // The end asked for while the home-page guard asked its question: the run would be dropped, so
  // the stored next run stays as it is, due at the next start.
  if (Ending()) return;
  schedule::NextRun next;
  if (!schedule::NextRunAfter(mode, interval, due, now, next)) return;
  lastScheduledMinute_ = MinuteStamp(now);
  settings::Write(settings::kTimer, settings::kCancel, "0");
  // A next run that cannot be stored would leave this one due at every minute: this run goes
  // ahead, and the schedule rests until the program starts again.
  const schedule::Change change{schedule::AsNextRun(mode, stored), next};
  if (!schedule::StoreOwnValues(next)) scheduleHeld_ = true;
  settings::Write(settings::kTimer, settings::kFinish, "0");
  // A run in progress keeps this one waiting until it has ended; an end that comes first drops
  // it, and the schedule then gets back what it held before this run came due.
  requestOrigin_ = RequestOrigin::Schedule;
  if (!scheduleHeld_) scheduledChange_ = change;
  Text5.SetText("");
  Text5.SetText("2");
  requestOrigin_ = RequestOrigin::User;
  scheduledChange_.reset();
}
