/*
 * Stops and resumes the game on the pause key or the buttons. Update polls the key every frame and
 * decides who may use it: the settings screen first, then a button that already acted in this
 * frame, then Resume or Pause. Frame numbers record when the inventory closed and when the pause
 * state last changed, so one key press is not used twice. Pause stores the time scale that Resume,
 * or OnDestroy while still paused, puts back.
 */
#include "screens/PauseScreen.h"

#include "core/SaveRequests.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWindow.h"
#include "screens/SettingsScreen.h"

namespace drovanel {

DROVANEL_COMPONENT(PauseScreen);
void PauseScreen::Register(ComponentRegistry& registry) {
  registry.Register<PauseScreen>("PauseScreen")
      .Field("_window", &PauseScreen::_window)
      .Field("_resumeButton", &PauseScreen::_resumeButton)
      .Field("_quitButton", &PauseScreen::_quitButton)
      .Field("_settingsButton", &PauseScreen::_settingsButton)
      .Field("_settings", &PauseScreen::_settings);
}

void PauseScreen::SetWindow(UIWindow* window) { _window = window; }

void PauseScreen::SetButtons(Button* resume, Button* quit) {
  _resumeButton = resume;
  _quitButton = quit;
}

void PauseScreen::SetSettings(Button* button, SettingsScreen* screen) {
  _settingsButton = button;
  _settings = screen;
}

// Searched for only when the field is unset, then kept. Code that reads `_settings` directly skips
// the search.
SettingsScreen* PauseScreen::Settings() {
  if (!_settings) _settings = GetWorld().FindObjectOfType<SettingsScreen>(true);
  return _settings.Get();
}

// The settings take the pause screen's place; it comes back when they close.
void PauseScreen::OpenSettings() {
  if (!_isPaused) return;
  SettingsScreen* settings = Settings();
  if (!settings) return;
  settings->Open();
  // Checks that the settings really opened before hiding this window, so the player is not left
  // paused with no screen.
  if (UIWindow* window = Window(); window && settings->IsOpen()) window->Close();
}

UIWindow* PauseScreen::Window() {
  if (!_window) _window = GetComponent<UIWindow>();
  return _window.Get();
}

void PauseScreen::Start() {
  if (Button* button = _resumeButton.Get()) _resumeClick = button->OnClick().AddListener([this] { Resume(); });
  if (Button* button = _quitButton.Get()) _quitClick = button->OnClick().AddListener([this] { Quit(); });
  if (Button* button = _settingsButton.Get())
    _settingsClick = button->OnClick().AddListener([this] { OpenSettings(); });
  ConnectToInventory();
}

// Called again on every frame because the inventory may not exist yet at Start. The check at the
// top keeps a second listener from being added.
void PauseScreen::ConnectToInventory() {
  if (_inventory) return;
  if (InventoryController* inventory = InventoryController::Instance()) {
    _inventory = inventory;
    _inventoryListener = inventory->State.AddChangeListener(this, &PauseScreen::OnChanged_InventoryState);
  }
}

void PauseScreen::OnDestroy() {
  // Both the inventory and the buttons call back into this object, so their listeners are removed
  // before it goes.
  if (InventoryController* inventory = _inventory.Get()) inventory->State.RemoveChangeListener(_inventoryListener);
  _inventory.Reset();
  if (Button* button = _resumeButton.Get()) button->OnClick().RemoveListener(_resumeClick);
  if (Button* button = _quitButton.Get()) button->OnClick().RemoveListener(_quitClick);
  if (Button* button = _settingsButton.Get()) button->OnClick().RemoveListener(_settingsClick);
  // The next scene must not start with time standing still.
  if (_isPaused) GetWorld().GetClock().SetTimeScale(_timeScaleBeforePause);
}

void PauseScreen::OnChanged_InventoryState() {
  const InventoryController* inventory = _inventory.Get();
  // Only closing is recorded; the listener runs for other state changes too.
  if (inventory && inventory->IsClosed()) _inventoryClosedFrame = GetWorld().GetClock().FrameCount();
}

// A scene without a player or without an inventory does not block pausing. If the inventory closes
// in frame 120, the answer is false for the rest of that frame and can be true from frame 121.
bool PauseScreen::CanPause() {
  World& world = GetWorld();
  if (const PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
      player && player->Health.Current() <= 0)
    return false;
  const InventoryController* inventory = _inventory.Get();
  if (!inventory) return true;
  // Closed since the frame began: the key that closed it is spent.
  return inventory->IsClosed() && _inventoryClosedFrame != world.GetClock().FrameCount();
}

void PauseScreen::Update() {
  ConnectToInventory();
  // Brings this window back after the settings close, however they were closed. It runs before the
  // key is checked, since it must happen without a key press, and the test of `_isPaused` keeps it
  // from opening the window in a running game.
  if (const SettingsScreen* settings = _settings.Get(); _isPaused && settings && !settings->IsOpen())
    if (UIWindow* window = Window(); window && !window->IsOpen()) window->Open();
  if (!InputSystem::Of(GetWorld()).GetButtonDown("Pause")) return;
  // The settings screen over this one takes the key (and a key that closed it is spent).
  if (const SettingsScreen* settings = Settings();
      settings && (settings->IsOpen() || settings->ClosedInFrame(GetWorld().GetClock().FrameCount())))
    return;
  // A button that already paused or resumed in this frame has the last word.
  if (_lastChangeFrame == GetWorld().GetClock().FrameCount()) return;
  // Resuming needs no permission; CanPause applies only to stopping the game.
  if (_isPaused)
    Resume();
  else if (CanPause())
    Pause();
}

void PauseScreen::Pause() {
  // A second Pause would store the stopped time scale of 0 as the one to return to, and Resume
  // would leave the game standing still.
  if (_isPaused) return;
  _isPaused = true;
  Clock& clock = GetWorld().GetClock();
  _lastChangeFrame = clock.FrameCount();
  // Must be read before the scale is set to 0 on the next line.
  _timeScaleBeforePause = clock.TimeScale();
  clock.SetTimeScale(0);
  if (UIWindow* window = Window()) window->Open();
  InputSystem& input = InputSystem::Of(GetWorld());
  input.SetCursorLockState(CursorLockMode::None);
  input.SetCursorVisible(true);
  // A paused game may be left, and killed, without a word.
  Saves::SaveNow("pause");
}

void PauseScreen::Resume() {
  if (!_isPaused) return;
  _isPaused = false;
  // Uses the stored reference, as settings that were opened from here are already in it.
  if (SettingsScreen* settings = _settings.Get()) settings->Close();
  Clock& clock = GetWorld().GetClock();
  _lastChangeFrame = clock.FrameCount();
  clock.SetTimeScale(_timeScaleBeforePause);
  if (UIWindow* window = Window()) window->Close();
  InputSystem& input = InputSystem::Of(GetWorld());
  // Other input types keep the free cursor that Pause gave them.
  if (input.Type() == InputType::Standalone) {
    input.SetCursorLockState(CursorLockMode::Locked);
    input.SetCursorVisible(false);
  }
}

void PauseScreen::Quit() { GetWorld().RequestQuit(); }

}  // namespace drovanel
