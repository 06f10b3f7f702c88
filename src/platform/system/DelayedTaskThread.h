#pragma once
#include <functional>
#include <memory>

namespace drovanel {

// A worker thread of its own that runs each posted task once its delay (real time) has passed,
// in the order they fall due. Stands in for an outside library's own thread, from which its
// notifications come. Destroying it stops the thread; tasks not yet due are dropped, and a
// task that is running is waited for.
class DelayedTaskThread {
 public:
  DelayedTaskThread();
  ~DelayedTaskThread();
  DelayedTaskThread(const DelayedTaskThread&) = delete;
  DelayedTaskThread& operator=(const DelayedTaskThread&) = delete;

  // Callable from any thread, the worker itself included. A negative delay counts as 0.
  void Post(double delaySeconds, std::function<void()> task);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel
