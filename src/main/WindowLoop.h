#pragma once
#include <functional>
#include <string>

namespace drovanel {

class ReplayRecorder;
class Window;
class World;

// What one run of the window's frame loop is asked to do.
struct WindowLoopSettings {
  // A PNG written of the last frame; empty for none. Its frames take a fixed 1/60 s each, so a
  // picture is the same on every run.
  std::string screenshot;
  // Asked before each frame and after the last: true ends the loop (limits, a signal). The
  // world's quit request and the window's close end it as well.
  std::function<bool()> stop;
  // The seconds of real time the frame about to run stands for; the window's own clock when
  // empty. Tests give long and irregular frames through it.
  std::function<float()> frameSeconds;
  // Above 0: the world runs in fixed frames of this many seconds, as many as the real time asks
  // for (up to a few per drawn frame: a slower machine plays slower), each first waiting for the
  // answers the local services owe it, as headless runs do. So a game played in the window runs
  // the same frames as one run headless.
  float fixedFrameSeconds = 0;
  // Set: hears what the window does between frames (widget pointer calls, pause, save, size).
  ReplayRecorder* recorder = nullptr;
  // Set (with fixed frames): a replay, called before each frame. The window's keys, mouse,
  // pauses and size then don't reach the game; only closing the window ends it early.
  std::function<void()> beforeFrame;
};

// Runs frames in `window` until told to stop: the window's events and the cursor, one tick of
// the world, drawing (or clearing, without a renderer) and presenting. A minimized window
// pauses the world until it is shown again. Answers false when a screenshot was asked for and
// could not be written.
bool RunWindowLoop(World& world, Window& window, const WindowLoopSettings& settings);

}  // namespace drovanel
