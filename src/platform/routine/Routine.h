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

// Thrown inside a routine that is being stopped, from the co_await it was suspended in, so that it
// unwinds the ordinary way. Routines must not swallow it (no catch (...) without rethrowing).
struct RoutineStopped {};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Routine };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double waitUntilTime = 0;
    int64_t waitFrame = 0;
    uint64_t waitRoutine = 0;
    bool cancelled = false;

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
  void await_resume() const {
    if (_awaiting && _awaiting.promise().cancelled) throw RoutineStopped{};
  }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
  Handle _awaiting;
};

namespace detail {
// Holds nothing that needs destroying. A stopped routine is resumed with RoutineStopped thrown
// from here rather than destroyed where it waits: GCC 12 destroys the temporaries of the
// co_await expression twice when a frame is destroyed at that point.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  Routine::Handle handle{};

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const {
    if (handle && handle.promise().cancelled) throw RoutineStopped{};
  }
};
}  // namespace detail

// Resume after `seconds` of game time (scaled). Zero or less resumes the next frame.
inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds}; }
// Resume after `seconds` of real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealSeconds, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

// Checked once a frame from the next one; resumes in the first frame in which `predicate` holds.
// The predicate lives in a routine of its own, so nothing of it stays in the caller's co_await.
template <class F>
Routine WaitUntil(F predicate) {
  do {
    co_await NextFrame();
  } while (!predicate());
}
template <class F>
Routine WaitWhile(F predicate) {
  do {
    co_await NextFrame();
  } while (predicate());
}
// Resumes in the first frame after the operation reports done (an empty operation: next frame).
Routine WaitFor(std::shared_ptr<const AsyncOperation> op);

}  // namespace drovanel
