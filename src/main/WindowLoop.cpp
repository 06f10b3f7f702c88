#include "main/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "core/RoutineLauncher.h"
#include "core/SaveRequests.h"
#include "main/Replay.h"

#include "platform/graphics/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"

namespace drovanel {

namespace {
constexpr float SCREENSHOT_FRAME_SECONDS = 1.f / 60.f;
// Fixed frames: at most this many per drawn frame.
constexpr int MAX_FIXED_FRAMES_PER_DRAW = 4;

// What the window did since the last frame, told to the world (and to the recording): a minimized
// window pauses the game until it is shown again, a lost focus saves, the screen takes its size.
void ApplyWindowEvents(World& world, Window& window, const Window::Events& events, ReplayRecorder* recorder) {
  if (events.minimized) {
    world.SetPaused(true);
    if (recorder) recorder->Paused(true);
  }
  if (events.restored && world.IsPaused()) {
    world.SetPaused(false);
    if (recorder) recorder->Paused(false);
  }
  // The player may switch away and never come back: what was played reaches the disk.
  if (events.focusLost && !events.minimized) {
    Saves::SaveNow("focus lost");
    if (recorder) recorder->SaveNow("focus lost");
  }
  Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
  if (recorder) recorder->ScreenSize(window.DrawableWidth(), window.DrawableHeight());
}

// The fixed frames `seconds` more of real time owe (with what earlier draws left over), each
// after the services' answers it waits for.
void RunFixedFrames(World& world, const WindowLoopSettings& settings, float seconds, double& owed,
                    const std::function<bool()>& stop) {
  const double step = settings.fixedFrameSeconds;
  owed = std::min(owed + std::max(0.0f, seconds), step * MAX_FIXED_FRAMES_PER_DRAW);
  // The first frame runs at once, as an unfixed loop's does.
  if (world.GetClock().FrameCount() == 0) owed = std::max(owed, step);
  while (owed + 1e-9 >= step && !stop()) {
    owed -= step;
    RoutineLauncher::WaitForExpected(RoutineLauncher::ANSWER_WAIT);
    if (settings.beforeFrame) settings.beforeFrame();
    world.Tick(settings.fixedFrameSeconds);
  }
}

}  // namespace

bool RunWindowLoop(World& world, Window& window, const WindowLoopSettings& settings) {
  const Color sky{0.42f, 0.62f, 0.82f, 1.f};
  const bool screenshot = !settings.screenshot.empty();
  const auto stop = [&] { return world.QuitRequested() || (settings.stop && settings.stop()); };
  std::unique_ptr<Renderer> renderer = Renderer::Create(window);
  if (screenshot) window.SetSwapInterval(0);
  bool saved = !screenshot;
  // A replay's input, pointer calls, pauses and screen size all come from the recording.
  std::optional<WindowInput> input;
  if (!settings.beforeFrame) input.emplace(window);
  ReplayRecorder* recorder = settings.recorder;
  if (recorder && input)
    input->SetPointerObserver([recorder](const EventSystem::PointerCall& call) { recorder->Pointer(call); });
  double owed = 0;  // real seconds the fixed frames have not run yet
  window.FrameSeconds();
  while (!stop()) {
    const Window::Events events = window.PollEvents();
    if (input) input->ApplyCursor();
    if (events.quit) break;
    if (input) ApplyWindowEvents(world, window, events, recorder);
    // The window's clock runs on either way, so a test's frames follow one another like real ones.
    const float measured = window.FrameSeconds();
    const float seconds = settings.frameSeconds ? settings.frameSeconds() : measured;
    if (settings.fixedFrameSeconds > 0 && !screenshot) {
      RunFixedFrames(world, settings, seconds, owed, stop);
    } else {
      // A picture's frames are a fixed count of fixed length: like headless ones, each first waits
      // for what the local services owe, so the picture shows the same moment on any machine.
      if (screenshot) RoutineLauncher::WaitForExpected(RoutineLauncher::ANSWER_WAIT);
      world.Tick(screenshot ? SCREENSHOT_FRAME_SECONDS : seconds);
    }
    if (renderer) {
      renderer->RenderFrame(world);
    } else {
      window.Clear(sky);
    }
    if (screenshot && stop()) saved = renderer && renderer->SaveScreenshot(settings.screenshot);
    window.Present();
  }
  return saved;
}

}  // namespace drovanel
