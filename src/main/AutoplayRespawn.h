#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

// The island bites back: when the player dies during the autoplay (a raptor, a fall, thirst), it
// waits a moment on the game-over screen as a player would read it, then clicks the button that
// respawns at the start location (or at the sleeping bag slept in) with the pointer, as a mouse
// would: down and up over the middle of the button. The chapters carry on from there. It counts
// the deaths for the summary.
class AutoplayRespawner : public Component {
 public:
  static constexpr float READ_SECONDS = 3.f;
  // Between two clicks when the first did not take.
  static constexpr float RETRY_SECONDS = 2.f;
  // The game-over screen's button that respawns at the start.
  static constexpr const char* BUTTON_NAME = "RespawnAtStart";

  int Deaths() const { return _deaths; }
  int Respawns() const { return _respawns; }
  // "died 1 time (last at (27.2, -6.5)), respawned 1 time" or "never died".
  std::string Summary() const;

 protected:
  void Update() override;

 private:
  // Presses and releases the pointer over the button; false (and says why, once) when the button
  // is not on screen or something else lies over it.
  bool Click();

  float _diedAt = -1;
  float _lastClick = -100;
  bool _clicked = false;
  bool _complained = false;
  int _deaths = 0;
  int _respawns = 0;
  Vector3 _lastDeath{0};
};

}  // namespace drovanel
