#include "runtime/workers.h"

#include <windows.h>

#include <deque>
#include <utility>

#include "runtime/testhook.h"

namespace rt {

struct Work::State {
  std::function<void()> task;
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE ended = CONDITION_VARIABLE_INIT;
  bool done = false;

  void Run() {
    task();
    task = nullptr;  // what it holds goes now, not with the last Work that names it
    AcquireSRWLockExclusive(&lock);
    done = true;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&ended);
  }
};

namespace {

// The threads and the work waiting for one. Never destroyed: the threads wait for work until the
// process ends.
TestHook<bool()> g_refusal;

bool Refused() {
  auto refuse = g_refusal.Get();
  return refuse && refuse();
}

class Pool {
 public:
  // True when a thread runs the work (now or once it is free); false when no thread could be had,
  // and the work is not run.
  bool Submit(std::shared_ptr<Work::State> work) {
    if (Refused()) return false;
    AcquireSRWLockExclusive(&lock_);
    queue_.push_back(work);
    // Every piece waiting has an idle thread to take it, or one more thread is started.
    const bool start = queue_.size() > idle_;
    ReleaseSRWLockExclusive(&lock_);
    if (!start) {
      WakeConditionVariable(&arrived_);
      return true;
    }
    HANDLE thread = CreateThread(nullptr, 0, &Pool::Thread, this, 0, nullptr);
    if (thread) {
      CloseHandle(thread);
      return true;
    }
    // No thread could be started: the work is taken back, unless a thread took it meanwhile.
    AcquireSRWLockExclusive(&lock_);
    bool taken = true;
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
      if (*it == work) {
        queue_.erase(it);
        taken = false;
        break;
      }
    ReleaseSRWLockExclusive(&lock_);
    return taken;
  }

 private:
  static DWORD WINAPI Thread(void* self) {
    static_cast<Pool*>(self)->Serve();
    return 0;
  }
  void Serve() {
    AcquireSRWLockExclusive(&lock_);
    for (;;) {
      while (queue_.empty()) {
        ++idle_;
        SleepConditionVariableSRW(&arrived_, &lock_, INFINITE, 0);
        --idle_;
      }
      std::shared_ptr<Work::State> work = std::move(queue_.front());
      queue_.pop_front();
      ReleaseSRWLockExclusive(&lock_);
      work->Run();
      work.reset();
      AcquireSRWLockExclusive(&lock_);
    }
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE arrived_ = CONDITION_VARIABLE_INIT;
  std::deque<std::shared_ptr<Work::State>> queue_;
  size_t idle_ = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static that might still wait for work
  return *pool;
}

}  // namespace

void SetThreadRefusalForTests(std::function<bool()> refuse) { g_refusal.Set(std::move(refuse)); }

Work::Work(std::function<void()> task) : state_(std::make_shared<State>()) {
  state_->task = std::move(task);
  started_ = ThePool().Submit(state_);
  if (!started_) state_.reset();
}

Work::~Work() { Wait(); }

Work& Work::operator=(Work&& other) noexcept {
  if (this != &other) {
    Wait();
    state_ = std::move(other.state_);
    started_ = std::exchange(other.started_, false);
  }
  return *this;
}

void Work::Wait() {
  if (!state_) return;
  AcquireSRWLockExclusive(&state_->lock);
  while (!state_->done) SleepConditionVariableSRW(&state_->ended, &state_->lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&state_->lock);
  state_.reset();
}

}  // namespace rt
