#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/hub/Activity.h"
#include "core/hub/Attempt.h"
#include "entities/EntityEventHandler.h"
#include "core/hub/Value.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildableOverlap;
class BuildingPiece;
class GameObject;
class HitBox;
class IOverlappedObject;
class InteractableObject;
class ItemHolder;
class MineableObject;
class RaycastData;
class SavableItem;
class SleepingBag;
class Slot;

// The player's event hub: the entity channels plus everything the player's parts (movement,
// first-person control, inventory, building, vitals) say to one another. There is one player.
class PlayerEventHandler : public EntityEventHandler {
 public:
  PlayerEventHandler() = default;
  ~PlayerEventHandler() override;

  // The stored player record: level, experience and name.
  int32_t Level() const;
  int32_t XP() const;
  std::string Name() const;
  // Experience needed on the stored level, and learning points granted for reaching it.
  int32_t XpForCurrentLevel() const;
  int32_t LearningPointsCurrentLevel() const;

  // Where the player last slept: the respawn point.
  Value<Vector3> LastSleepPosition{Vector3(0.0f)};
  FloatValue Stamina{100};
  FloatValue Thirst{100};  // 100 = not thirsty
  FloatValue Hunger{100};  // 100 = not hungry
  // Set once the stored vitals have been restored.
  bool IsStatsInited = false;
  Attempt<int32_t> IncreaseXp;
  // Total defence of the worn clothing.
  IntValue Defense{0};
  Value<Vector2> MovementInput{Vector2(0.0f)};
  Value<Vector2> LookInput{Vector2(0.0f)};
  Value<Vector3> LookDirection{Vector3(0.0f)};
  BoolValue ViewLocked{false};
  FloatValue MovementSpeedFactor{1};
  Value<Ref<IOverlappedObject>> AimTarget;
  // Screen offset towards the aim target.
  Value<Vector2> AimTargetShift{Vector2(0.0f)};
  // Ladders the player is near (their scene objects).
  std::deque<Ref<GameObject>> NearLadders;
  // What the player looks at; empty when nothing within reach.
  Value<std::shared_ptr<const drovanel::RaycastData>> RaycastData;
  // Building piece aimed at for demolition.
  Value<Ref<BuildableOverlap>> DemolishRaycastObject;
  // Too close to an object to attack or aim.
  BoolValue IsCloseToAnObject{false};
  BoolValue IsAttacking{false};
  // Put an item in hand.
  Attempt<std::shared_ptr<SavableItem>, bool> ChangeEquippedItem;
  // Holder of the tool used for mining.
  Value<std::shared_ptr<ItemHolder>> MineableTool;
  // Resource being mined.
  Value<Ref<drovanel::MineableObject>> MineableObject;
  // Targets chosen by the automatic action.
  Value<Ref<InteractableObject>> AutocraftObject;
  Value<Ref<HitBox>> AutocraftEnemy;
  Value<Vector2> AutocraftObjectShift{Vector2(0.0f)};
  BoolValue EquippedItemChanged{false};
  Value<std::shared_ptr<SavableItem>> EquippedItem;
  // Remove the item in hand (broken or thrown).
  Attempt<> DestroyEquippedItem;
  // Eat, drink or use the item in a slot.
  Attempt<Ref<Slot>> ConsumeItem;
  // Lie down in a sleeping bag.
  Attempt<Ref<SleepingBag>> StartSleeping;
  Activity Sleep;
  Activity Walk;
  // Choose a new target for the automatic action.
  Attempt<> UpdateAutocraftObject;
  // Open (true) or close (false) the building plan.
  Attempt<bool> OpenBuildingPlan;
  Attempt<> MineOnce;
  // Use the named additional tool.
  Attempt<std::string> AdditionalTool;
  Attempt<> AttackOnce;
  Attempt<> AttackContinuously;
  // A placement preview may be shown.
  BoolValue CanShowObjectPreview{false};
  Attempt<> PlaceObject;
  Attempt<> DemolishObject;
  FloatValue ScrollValue{0};
  // Building piece chosen for placement.
  Value<Ref<BuildingPiece>> SelectedBuildable;
  Activity SelectBuildable;
  Activity DemolishBuildable;
  // Rotate the placement preview by the given amount.
  Attempt<float> RotateObject;
  Activity Run;
  Activity Crouch;
  Activity Jump;
  Activity Aim;
  // An interaction with a world object is going on.
  Activity Interact;
  // The automatic action is on.
  Activity Autocraft;
};

}  // namespace drovanel
