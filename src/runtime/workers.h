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
  // Starts the task on a thread of the pool. It must not touch windows.
  explicit Work(std::function<void()> task);
  ~Work();  // waits for the task to end
  Work(Work&& other) noexcept = default;
  Work& operator=(Work&& other) noexcept;
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  void Wait();  // until the task has ended (at once for no task)

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace rt
