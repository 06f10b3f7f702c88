#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;

// Switches creatures off while the player is far from them and on again when the player comes
// near, so that a far creature's agent, brain and animator cost nothing. Every 0.5 s it measures
// each tracked creature's distance to the player: beyond DisableDistance an active creature is
// deactivated, within EnableDistance an inactive one activated; between the two nothing changes,
// so a creature at the border does not flicker. One per world: a second removes itself.
class AnimalEnabler : public Component {
 public:
  static constexpr float EnableDistance = 75;
  static constexpr float DisableDistance = 82;
  static constexpr float CHECK_PERIOD = 0.5f;

  static void Register(ComponentRegistry& registry);

  // The world's enabler: the one in the loaded scenes, else a new one on an object named
  // "AnimalEnabler". Null only without a running world.
  static AnimalEnabler* I();

  void StartTracking(GameObject& creature);
  void StopTracking(GameObject& creature);
  // One pass over the tracked creatures (the routine calls it every CHECK_PERIOD seconds).
  // Creatures destroyed meanwhile are forgotten. Without a player nothing changes.
  void CheckAnimals();
  // The same against a position of the player's (tests and benchmarks).
  void CheckAnimals(const Vector3& playerPosition);
  size_t TrackedCount() const { return _trackedAnimals.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<GameObject>> _trackedAnimals;
  bool _isCopy = false;
};

}  // namespace drovanel
