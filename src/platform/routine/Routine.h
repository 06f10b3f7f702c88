#pragma once
// Timed routines: C++20 coroutines that the frame loop resumes.
//
//   Routine C_Blink(Image* img) {
//     while (true) { img->SetEnabled(!img->Enabled()); co_await Wait(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(C_Blink(img));   // on a component
//
// A routine runs at once up to its first co_await. Waits for seconds and frames are resumed after
// the components' Update, end-of-frame waits after LateUpdate. A routine belongs to the component
// that started it and is stopped when that component is destroyed or its object deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace drovanel {

class AsyncOperation;
class RoutineScheduler;

// Identifies a started routine; empty when nothing was started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine, Async };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double waitUntilTime = 0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    uint64_t waitRoutine = 0;
    std::shared_ptr<const AsyncOperation> waitAsync;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(_handle); }
  // Hands the coroutine frame over (to the scheduler).
  Handle Release() { return std::exchange(_handle, {}); }

  // co_await on a routine starts it on the same owner and resumes when it has finished.
  bool await_ready() const noexcept { return !_handle; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  std::shared_ptr<const AsyncOperation> async;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after `seconds` of game time (scaled). Zero or less resumes the next frame.
inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}, {}}; }
// Resume after `seconds` of real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealSeconds, seconds, {}, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}}; }
// Checked once a frame; resumes in the first frame in which `predicate` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, std::move(predicate), {}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }, {}};
}
// Resumes in the first frame after the operation reports done.
inline detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> op) {
  return {WaitKind::Async, 0, {}, std::move(op)};
}

}  // namespace drovanel
