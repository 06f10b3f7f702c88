#pragma once
#include "core/IInteractionHints.h"
#include "world/InteractableObject.h"

namespace drovanel {

// A placed sleeping bag. Using it at night, while the player is not asleep already, asks the
// player's hub to StartSleeping in it (the sleep handler carries that out) and, when that is
// granted, starts the Sleep activity. By day, or while asleep, using it does nothing. The offsets
// are in the bag's own frame: where the body lies, how it is turned, and where the player comes
// back after a death once they slept here.
class SleepingBag : public InteractableObject, public ISleepingBagHint {
 public:
  static void Register(ComponentRegistry& registry);

  Vector3 m_SpawnPosOffset{0, 0.2f, 1.2f};
  Vector3 m_SleepPosOffset{0, 0.3f, 0};
  Vector3 m_SleepRotOffset{-80, 0, 0};  // Euler angles, degrees

  // The bag's position plus the offset turned and scaled by the bag (not moved by it).
  Vector3 SleepPosition() const;
  Vector3 SpawnPosOffset() const;
  // The bag's rotation, then the offset's.
  Quaternion SleepRotation() const;

  // The middle of the top of its collider (the bag lies low: the view finds its top, not its
  // base); the bag's position without a collider.
  Vector3 HitPivotPoint() const override;
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  std::string DisplayName() const override { return "SleepingBagNameKey"; }

  // Answers whether a sleep was started (tests and the autoplay).
  bool TrySleep(PlayerEventHandler& player);
};

}  // namespace drovanel
