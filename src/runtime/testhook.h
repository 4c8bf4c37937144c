// A function that tests set to watch or steer the program from inside (a hook), read by whichever
// thread gets there: the hook is copied under a lock, so a test may set or clear it while a walk's
// threads run, and a hook that was never set costs one look at a flag.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace rt {

template <typename Signature>
class TestHook {
 public:
  void Set(std::function<Signature> hook) {
    AcquireSRWLockExclusive(&lock_);
    set_ = static_cast<bool>(hook);
    hook_ = std::move(hook);
    ReleaseSRWLockExclusive(&lock_);
  }
  // The hook as it is now; empty when none is set.
  std::function<Signature> Get() {
    if (!set_) return {};
    AcquireSRWLockShared(&lock_);
    std::function<Signature> hook = hook_;
    ReleaseSRWLockShared(&lock_);
    return hook;
  }

 private:
  std::atomic<bool> set_{false};
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::function<Signature> hook_;
};

}  // namespace rt
