/*
 * Puts the stored window mode and resolution on a window, once on construction and again from a
 * GameSettings listener. The listener captures this object, so the destructor has to remove it.
 */
#include "main/WindowSettings.h"

#include "platform/window/Window.h"
#include "storage/GameSettings.h"

namespace drovanel {

WindowSettings::WindowSettings(Window& window) : _window(window) {
  _listener = GameSettings::Get().AddListener([this](Setting setting) {
    if (setting == Setting::WindowMode || setting == Setting::Resolution) Apply();
  });
  Apply();
}

WindowSettings::~WindowSettings() { GameSettings::Get().RemoveListener(_listener); }

void WindowSettings::Apply() {
  const GameSettings& settings = GameSettings::Get();
  const bool fullscreen = settings.Text(Setting::WindowMode) == "fullscreen";
  // The size first, so leaving full screen comes back to it.
  const auto [width, height] = GameSettings::ResolutionSize(settings.Text(Setting::Resolution));
  // A window leaves full screen before it is sized; full screen is entered after.
  if (!fullscreen) _window.SetFullscreen(false);
  _window.SetSize(width, height);
  if (fullscreen) _window.SetFullscreen(true);
}

}  // namespace drovanel
