#pragma once
#include <optional>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class EntityEventHandler;
class PlayerEventHandler;
class Transform;

// The headless demo: once the fight at the training target is over (AutoplayFight.h), a
// scripted player walks, looks around, runs and jumps across the island, through the named
// input (the autoplay input source), as a player's keys would. It keeps to the land: where the
// ground a few steps ahead lies under the sea's surface or is missing, or the feet are in the
// water, it stops, turns towards the middle of the island and walks on that way until the land
// is clear ahead again.
class AutoplayPilot : public Component {
 public:
  // What the pilot asks of the player in one frame.
  struct Command {
    Vector2 move{0};  // strafe, forward
    Vector2 look{0};  // turn, pitch (axis values)
    bool run = false;
    bool jump = false;
    bool operator==(const Command&) const = default;
  };
  // How far ahead the ground is looked at, and how far above the water it must be to walk on.
  static constexpr float LOOK_AHEAD[] = {2, 4, 7};
  static constexpr float SHORE_MARGIN = 0.45f;

 protected:
  void Update() override;

 private:
  // The walk's leg `seconds` after the player appeared.
  static Command Walk(float seconds);
  // Whether the ground `distance` metres from the feet along `direction` is fit to walk on.
  bool DryLandAt(const Vector3& feet, const Vector3& direction, float distance) const;
  bool WaterAhead(const Transform& body, const Vector2& move) const;
  bool FeetInWater(const Vector3& feet) const;
  // The signed turn, in degrees, from where the body faces to the middle of the island.
  float TurnToMiddle(const Transform& body) const;
  Command TurnBack(const Transform& body) const;
  void Send(const Command& command);

  float _appeared = -1;  // game time the player appeared; below 0 until then
  bool _turningBack = false;
  float _turnedBackAt = 0;
  std::optional<Command> _sent;
};

// Once a second of game time, one line of what happens to the player (position, facing, vitals,
// what lies under the crosshair); a summary when the run ends, with the least health the
// training target fell to.
class AutoplayReporter : public Component {
 protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  void Report();
  void WatchTrainingTarget();
  float _nextReport = 0;
  Ref<EntityEventHandler> _target;
  float _targetLowest = 0;
  Vector3 _lastPosition{0};
  float _travelled = 0;
  bool _havePosition = false;
  int _lines = 0;
};

// Adds the reporter, and the pilot when `drive` (an input script drives instead), to the running
// world (on a kept object, so they follow the game from the loading scene into the island).
void StartAutoplay(World& world, bool drive = true);

}  // namespace drovanel
