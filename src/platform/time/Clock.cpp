#include "platform/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace drovanel {

namespace {
// A frame longer than this is cut short, so a stall never runs hundreds of physics steps at once.
constexpr double MAX_FRAME_SECONDS = 1.0 / 3.0;
}

void Clock::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0001f) _fixedDeltaTime = seconds;
}

void Clock::SetTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0) _timeScale = scale;
}

double Clock::UtcNowSeconds() const {
  if (_utcSource) return _utcSource();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::UtcNowTicks() const {
  return UNIX_EPOCH_TICKS + static_cast<int64_t>(std::llround(UtcNowSeconds() * TICKS_PER_SECOND));
}

void Clock::BeginFrame(float unscaledSeconds) {
  double dt = std::isfinite(unscaledSeconds) ? std::clamp<double>(unscaledSeconds, 0.0, MAX_FRAME_SECONDS) : 0.0;
  _unscaledDeltaTime = static_cast<float>(dt);
  _deltaTime = static_cast<float>(dt * _timeScale);
  _realTime += dt;
  _time += _deltaTime;
  _fixedAccumulator += _deltaTime;
  ++_frameCount;
}

bool Clock::ConsumeFixedStep() {
  // A small tolerance keeps a frame of exactly one step from losing it to rounding.
  if (_fixedAccumulator + 1e-7 < _fixedDeltaTime) return false;
  _fixedAccumulator -= _fixedDeltaTime;
  _fixedTime += _fixedDeltaTime;
  return true;
}

}  // namespace drovanel
