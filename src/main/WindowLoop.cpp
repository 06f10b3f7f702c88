#include "main/WindowLoop.h"

#include <memory>

#include "core/SaveRequests.h"

#include "platform/graphics/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"

namespace drovanel {

namespace {
constexpr float SCREENSHOT_FRAME_SECONDS = 1.f / 60.f;
}

bool RunWindowLoop(World& world, Window& window, const WindowLoopSettings& settings) {
  const Color sky{0.42f, 0.62f, 0.82f, 1.f};
  const bool screenshot = !settings.screenshot.empty();
  const auto stop = [&] { return world.QuitRequested() || (settings.stop && settings.stop()); };
  std::unique_ptr<Renderer> renderer = Renderer::Create(window);
  if (screenshot) window.SetSwapInterval(0);
  bool saved = !screenshot;
  WindowInput input(window);
  window.FrameSeconds();
  while (!stop()) {
    Window::Events events = window.PollEvents();
    input.ApplyCursor();
    if (events.quit) break;
    if (events.minimized) world.SetPaused(true);
    if (events.restored && world.IsPaused()) world.SetPaused(false);
    // The player may switch away and never come back: what was played reaches the disk.
    if (events.focusLost && !events.minimized) Saves::SaveNow("focus lost");
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    // The window's clock runs on either way, so a test's frames follow one another like real ones.
    const float measured = window.FrameSeconds();
    const float seconds = settings.frameSeconds ? settings.frameSeconds() : measured;
    world.Tick(screenshot ? SCREENSHOT_FRAME_SECONDS : seconds);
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
