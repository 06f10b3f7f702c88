#pragma once
#include <string>

#include "firstperson/IInteractableObject.h"
#include "platform/scene/Component.h"

namespace drovanel {

class GameObject;

// What the loot containers and pickups share as objects the player aims at and uses: they can
// be picked while enabled on an active object, aim at their own position and have no vitals.
class LootInteractable : public Component, public IInteractableObject {
 public:
  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override;
  Vector3 HitPivotPoint() const override;
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return Vector3(0, 1, 0); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return {}; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
  void OnRaycastStart(PlayerEventHandler&) override {}
  void OnRaycastUpdate(PlayerEventHandler&) override {}
  void OnRaycastEnd(PlayerEventHandler&) override {}
  // The automatic action does not pick these objects.
  void SetAsAutocraftObject(PlayerEventHandler&) override {}
};

}  // namespace drovanel
