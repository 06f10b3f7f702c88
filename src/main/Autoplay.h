#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class PlayerEventHandler;

// The headless demo: a scripted player walks, looks around, runs and jumps across the island,
// through the named input (the autoplay input source).
class AutoplayPilot : public Component {
 protected:
  void Start() override;
};

// Once a second of game time, one line of what happens to the player (position, vitals, what
// lies under the crosshair); a summary when the run ends.
class AutoplayReporter : public Component {
 protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  void Report();
  float _nextReport = 0;
  Vector3 _lastPosition{0};
  float _travelled = 0;
  bool _havePosition = false;
  int _lines = 0;
};

// Adds the pilot and the reporter to the running world (on a kept object, so they follow the
// game from the loading scene into the island).
void StartAutoplay(World& world);

}  // namespace drovanel
