/*
 * Keeps posted tasks in a map sorted by due time and lets one worker take them from the front.
 * Post() inserts under the mutex and wakes the worker, which sleeps until the first due time and
 * then looks again. The destructor sets the stop flag, wakes the worker and joins it.
 */
#include "platform/system/DelayedTaskThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace drovanel {

struct DelayedTaskThread::Impl {
  using TimePoint = std::chrono::steady_clock::time_point;
  std::mutex mutex;
  std::condition_variable changed;
  // Due time and arrival number: equal due times run in arrival order.
  std::map<std::pair<TimePoint, uint64_t>, std::function<void()>> tasks;
  uint64_t arrivals = 0;
  bool stopping = false;
  std::thread worker;

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (tasks.empty()) {
        changed.wait(lock);
        continue;
      }
      const auto first = tasks.begin();
      if (std::chrono::steady_clock::now() < first->first.first) {
        // A wake proves nothing: it may be spurious, or an earlier task may have arrived. So each
        // round starts again from the map.
        changed.wait_until(lock, first->first.first);
        continue;
      }
      // Taken out of the map before unlocking, so that the task can call Post() without deadlock.
      std::function<void()> task = std::move(first->second);
      tasks.erase(first);
      lock.unlock();
      task();
      lock.lock();
    }
  }
};

DelayedTaskThread::DelayedTaskThread() : _impl(std::make_unique<Impl>()) {
  _impl->worker = std::thread([impl = _impl.get()] { impl->Run(); });
}

DelayedTaskThread::~DelayedTaskThread() {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->stopping = true;
  }
  _impl->changed.notify_all();
  if (_impl->worker.joinable()) _impl->worker.join();
}

// A NaN delay fails the > 0 test and counts as 0.
void DelayedTaskThread::Post(double delaySeconds, std::function<void()> task) {
  // Capped at a day, so that no delay overflows the clock's range.
  const auto delay = std::chrono::duration<double>(delaySeconds > 0 ? std::min(delaySeconds, 86400.0) : 0);
  {
    std::lock_guard lock(_impl->mutex);
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(delay);
    _impl->tasks.emplace(std::make_pair(due, _impl->arrivals++), std::move(task));
  }
  _impl->changed.notify_all();
}

}  // namespace drovanel
