/*
 * Paces a loop by measuring each frame from the end of the previous wait, sleeping off what is
 * left of the minimum length and returning the time that really passed.
 */
#include "platform/time/FramePacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace drovanel {

namespace {
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
}  // namespace

FramePacer::FramePacer(double minFrameSeconds) : FramePacer(minFrameSeconds, SteadySeconds, SleepSeconds) {}

// A negative or NaN minimum becomes 0, which turns the waiting off.
FramePacer::FramePacer(double minFrameSeconds, Now now, Sleep sleep)
    : _minFrameSeconds(minFrameSeconds > 0 ? minFrameSeconds : 0), _now(std::move(now)), _sleep(std::move(sleep)) {}

float FramePacer::NextFrameSeconds() {
  if (!_started) {
    _started = true;
    _frameStart = _now();
    return static_cast<float>(_minFrameSeconds);
  }
  double now = _now();
  // A sleep may wake early: wait again for the rest.
  for (int tries = 0; now - _frameStart < _minFrameSeconds && tries < 8; ++tries) {
    _sleep(_minFrameSeconds - (now - _frameStart));
    now = _now();
  }
  // With a minimum of 0.02, work of 0.015 and a sleep that overruns to 0.021, this answers 0.021,
  // so the overrun is not lost.
  const double elapsed = now - _frameStart;
  _frameStart = now;
  return static_cast<float>(elapsed);
}

}  // namespace drovanel
