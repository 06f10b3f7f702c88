#pragma once
#include <cstdint>

#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class InventoryController;
class SettingsScreen;
class UIWindow;

// The pause screen. The pause key stops the game while the player is alive and the inventory is
// closed (an inventory that closes in the same frame, say by that very key, does not count as
// closed); the key again, or the "Resume" button, carries on. Paused, game time stands still,
// the screen shows and the cursor is free; on resuming game time runs at the speed it had, the
// screen hides and, with keyboard and mouse, the cursor is held for looking around again. The
// "Quit" button asks the game to quit. The "Settings" button opens the settings screen in its
// place; while that is open the pause key belongs to it (it closes it, and the pause screen
// shows again), and resuming closes it too.
//
// Losing the application's focus is a different thing and is not handled here.
class PauseScreen : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  bool IsPaused() const { return _isPaused; }
  // Both do nothing when the game already is in that state.
  void Pause();
  void Resume();
  void Quit();

  void SetWindow(UIWindow* window);
  // The two buttons, connected on the first frame.
  void SetButtons(Button* resume, Button* quit);
  void SetSettings(Button* button, SettingsScreen* screen);
  void OpenSettings();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  UIWindow* Window();
  SettingsScreen* Settings();
  void ConnectToInventory();
  bool CanPause();
  void OnChanged_InventoryState();

  Ref<UIWindow> _window;
  Ref<Button> _resumeButton;
  Ref<Button> _quitButton;
  Ref<Button> _settingsButton;
  Ref<SettingsScreen> _settings;

  bool _isPaused = false;
  float _timeScaleBeforePause = 1;

  Ref<InventoryController> _inventory;
  ListenerId _inventoryListener = 0;
  // The frame in which the inventory last closed.
  int64_t _inventoryClosedFrame = -1;
  // The frame in which the game last paused or resumed.
  int64_t _lastChangeFrame = -1;
  int32_t _resumeClick = 0;
  int32_t _quitClick = 0;
  int32_t _settingsClick = 0;
};

}  // namespace drovanel
