#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

// The island bites back: when the player dies during the autoplay (a raptor, a fall, thirst), it
// waits a moment on the game-over screen as a player would read it, then presses the button that
// respawns at the start location (or at the sleeping bag slept in), and the chapters carry on
// from there. It counts the deaths for the summary.
class AutoplayRespawner : public Component {
 public:
  static constexpr float READ_SECONDS = 3.f;

  int Deaths() const { return _deaths; }
  // "died 1 time (last at (27.2, -6.5)), respawned 1 time" or "never died".
  std::string Summary() const;

 protected:
  void Update() override;

 private:
  float _diedAt = -1;
  int _deaths = 0;
  int _respawns = 0;
  Vector3 _lastDeath{0};
};

}  // namespace drovanel
