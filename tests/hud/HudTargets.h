#pragma once
// The player and the things it can look at, for the tests of the crosshair and the target's
// health: world objects to use (with the helpers the prompt speaks for), creatures with a hit box
// and their own health, and a day-night clock.
#include <memory>
#include <string>

#include "core/IInteractionHints.h"
#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastTargets.h"
#include "items/SavableItem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

template <class Interface>
class TargetOf : public Component, public Interface {
 public:
  EntityEventHandler* vitals = nullptr;
  std::string nameKey;

  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return vitals; }
  std::string DisplayName() const override { return nameKey; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
};

// A world object the player can use.
class FakeUsable final : public TargetOf<IRaycastInteractable> {
 public:
  void OnRaycastStart(PlayerEventHandler&) override {}
  void OnRaycastUpdate(PlayerEventHandler&) override {}
  void OnRaycastEnd(PlayerEventHandler&) override {}
};

// The damage-receiving part of a creature.
class FakeHitBox final : public TargetOf<IRaycastHitBox> {
 public:
  bool CanBeAimed() const override { return true; }
};

class FakePickup final : public Component, public IItemPickupHint {
 public:
  std::shared_ptr<SavableItem> item;
  const SavableItem* ItemToAdd() const override { return item.get(); }
};
class FakeDoor final : public Component, public IDoorHint {
 public:
  bool open = false;
  bool IsOpen() const override { return open; }
};
class FakeSleepingBag final : public Component, public ISleepingBagHint {};
class FakeLamp final : public Component, public ILampHint {
 public:
  bool on = false;
  bool IsOn() const override { return on; }
};
class FakeContainer final : public Component, public IInventoryTrigger {};

class FakeClock final : public Component, public ITimeOfDay {
 public:
  Value<TimeOfDay> state{TimeOfDay::Day};
  Value<TimeOfDay>& State() override { return state; }

 protected:
  void Awake() override { ProvideService<ITimeOfDay>(*this); }
};

// A stack of `count` of the item named `name`, as a pickup holds it.
inline std::shared_ptr<SavableItem> Stack(const std::string& name, int32_t count) {
  return std::make_shared<SavableItem>(1, name, count, ItemProperty::ValueList{});
}

// Makes `target` what the player looks at (null: nothing).
inline void LookAt(PlayerEventHandler& player, IOverlappedObject* target) {
  player.RaycastData.Set(target ? std::make_shared<const RaycastData>(*target, RaycastHit{}) : nullptr);
}

// A creature named `nameKey` with `health` of `maxHealth`, and its hit box.
struct Creature {
  EntityEventHandler* hub = nullptr;
  FakeHitBox* hitBox = nullptr;
};
inline Creature MakeCreature(TestWorld& world, const std::string& nameKey, float maxHealth = 100) {
  GameObject& body = world.Create(nameKey);
  Creature c;
  c.hub = &body.AddComponent<EntityEventHandler>();
  c.hub->Health.SetMaxHealth(maxHealth);
  c.hitBox = &world.Create("HitBox", &body).AddComponent<FakeHitBox>();
  c.hitBox->vitals = c.hub;
  c.hitBox->nameKey = nameKey;
  return c;
}

}  // namespace drovanel::testing
