#pragma once
#include <cstdint>
#include <functional>

namespace drovanel {

// The one source of time in the game. The frame loop advances it; tests drive it by hand.
// Nothing in the game reads the system clock directly.
class Clock {
 public:
  // Seconds of game time since start (scaled), and of the current frame.
  float Time() const { return static_cast<float>(_time); }
  double TimeAsDouble() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  float RealtimeSinceStartup() const { return static_cast<float>(_realTime); }
  // Unscaled seconds since start: it runs on while the game is paused (time scale 0).
  double RealtimeAsDouble() const { return _realTime; }
  int64_t FrameCount() const { return _frameCount; }

  float FixedDeltaTime() const { return _fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);
  // Time of the physics step being run (inside FixedUpdate) or of the last one.
  float FixedTime() const { return static_cast<float>(_fixedTime); }

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale);

  // Seconds since 1970-01-01 00:00:00 UTC. Read from the system unless a test fixed it.
  double UtcNowSeconds() const;
  // 100-nanosecond ticks since 0001-01-01 00:00:00 UTC, the form stamps that survive restarts use.
  int64_t UtcNowTicks() const;
  void SetUtcSource(std::function<double()> source) { _utcSource = std::move(source); }
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  // Frame loop only: begins a frame of `unscaledSeconds` of real time.
  void BeginFrame(float unscaledSeconds);
  // Frame loop only: physics steps due this frame, consumed one by one.
  bool ConsumeFixedStep();

 private:
  double _time = 0;
  double _realTime = 0;
  double _fixedTime = 0;
  double _fixedAccumulator = 0;
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  float _fixedDeltaTime = 0.02f;
  float _timeScale = 1;
  int64_t _frameCount = 0;
  std::function<double()> _utcSource;
};

}  // namespace drovanel
