// Threads that stay for the life of the program and take work as it comes. A piece of work starts
// on a thread that is idle, and a new thread is started only when none is: work that comes often
// (a walk of a folder for each of thousands of plug-in entries, the deleting threads of each
// category) pays no thread start, which under Wine costs a few milliseconds each (a round trip
// through its server and the thread notifications of every DLL).
#pragma once

#include <functional>
#include <memory>

namespace rt {

class Work {
 public:
  Work() = default;
  // Starts the task on a thread of the pool. It must not touch windows. Where the pool has no
  // thread for it (none is idle and none can be started), the task is dropped unrun and Started()
  // says so: the caller does that work itself, on its own terms (running it here, on the caller's
  // thread, could wait for the caller forever).
  explicit Work(std::function<void()> task);
  ~Work();  // waits for the task to end
  Work(Work&& other) noexcept = default;
  Work& operator=(Work&& other) noexcept;
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  bool Started() const { return started_; }
  void Wait();  // until the task has ended (at once for no task, or one that did not start)

  struct State;

 private:
  std::shared_ptr<State> state_;
  bool started_ = false;
};

// Tests take the pool's threads away, as a system out of threads would: while the refusal answers
// true for a piece of work, it gets no thread. Null: none refused.
void SetThreadRefusalForTests(std::function<bool()> refuse);

}  // namespace rt
