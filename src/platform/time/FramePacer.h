#pragma once
#include <functional>

namespace drovanel {

// Keeps a frame loop with nothing to present (the headless game) in step with the wall clock:
// each call waits until at least `minFrameSeconds` have passed since the previous frame began,
// then answers the real seconds since then, so the game's time follows the wall clock at no more
// than 1 / minFrameSeconds frames a second instead of spinning a core. A frame that took longer
// than that is answered as it was (the game clock cuts overlong frames itself).
class FramePacer {
 public:
  // Seconds on a steady clock, and a wait of the given seconds.
  using Now = std::function<double()>;
  using Sleep = std::function<void(double)>;

  explicit FramePacer(double minFrameSeconds);
  // Tests: a clock and a wait of their own.
  FramePacer(double minFrameSeconds, Now now, Sleep sleep);

  // The length of the frame that begins now. The first call answers minFrameSeconds.
  float NextFrameSeconds();

 private:
  double _minFrameSeconds;
  Now _now;
  Sleep _sleep;
  double _frameStart = 0;
  bool _started = false;
};

}  // namespace drovanel
