/*
 * Decides which chapter may play and turns its wishes into named input. A chapter asks MyTurn
 * first, then measures its view error with AimAt and passes the result to Send, or leaves both to
 * PathWalker::Steer, which adds a planned path. Send leaves its input standing after the call, so
 * a chapter that stops playing has to call Release. The item helpers act on the inventory directly
 * instead of through input.
 */
#include "main/AutoplayStage.h"

#include <algorithm>
#include <cmath>

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "items/CarriedItems.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// Degrees of aim error that ask for the whole look axis.
constexpr float FULL_AXIS = 40.f;
}  // namespace

// `before` stays true while the chapters passed so far are done, and `mine` takes its value when
// the loop reaches this one. The loop runs on after that because a later chapter may still be
// interrupting, which overrules the order. A chapter that interrupts itself may play even if an
// earlier one is unfinished.
bool AutoplayStage::MyTurn() const {
  bool before = true, mine = false;
  for (const AutoplayStage* stage : Object().GetComponents<AutoplayStage>()) {
    if (stage == this) {
      mine = before;
      before = false;
      continue;
    }
    if (stage->Interrupting()) return false;
    if (before && !stage->Done()) before = false;
  }
  return mine || Interrupting();
}

bool AutoplayStage::Interrupted(World& world) {
  for (const AutoplayStage* stage : world.FindObjectsOfType<AutoplayStage>())
    if (stage->Interrupting()) return true;
  return false;
}

// With no chapter in the world the loop finds nothing unfinished, and the answer is true.
bool AutoplayStage::AllDone(World& world) {
  for (const AutoplayStage* stage : world.FindObjectsOfType<AutoplayStage>())
    if (!stage->Done()) return false;
  return true;
}

namespace autoplay {

Aim AimAt(const PlayerEventHandler& player, const Vector3& point) {
  Aim aim;
  const Camera* eye = player.Object().GetComponentInChildren<Camera>();
  // The untouched Aim has still axes but errors of 180 and 90 degrees, so a caller testing for a
  // small error neither walks nor attacks on it.
  if (!eye) return aim;
  const Vector3 origin = eye->GetTransform().Position(), forward = eye->GetTransform().Forward();
  const Vector3 wanted = point - origin;
  // A point straight above or below the eye, or a vertical view, gives no usable yaw.
  if (glm::length(Flat(wanted)) < 1e-3f || glm::length(Flat(forward)) < 1e-3f) return aim;
  // Yaw grows from +z towards +x, as the horizontal look axis turns it; pitch up is positive.
  const float yaw = std::atan2(forward.x, forward.z), wantedYaw = std::atan2(wanted.x, wanted.z);
  const float pitch = std::atan2(forward.y, glm::length(Flat(forward)));
  const float wantedPitch = std::atan2(wanted.y, glm::length(Flat(wanted)));
  // The remainder takes the short way round: from 170 to -170 degrees the plain difference is
  // -340, which becomes 20.
  aim.yawError = glm::degrees(std::remainder(wantedYaw - yaw, 2.f * glm::pi<float>()));
  aim.pitchError = glm::degrees(wantedPitch - pitch);
  // The turn eases off near the target: an error of 40 degrees or more gives the full axis, 10
  // degrees gives 0.25.
  aim.turn = std::clamp(aim.yawError / FULL_AXIS, -1.f, 1.f);
  aim.pitch = std::clamp(aim.pitchError / FULL_AXIS, -1.f, 1.f);
  return aim;
}

// Played through the named input as a script of one moment: what is held and where the axes
// stand from now on.
void Send(World& world, float move, const Aim& aim, const Buttons& buttons) {
  ScriptedInput script;
  script.SetAxis(0, "Horizontal", 0).SetAxis(0, "Vertical", move);
  script.SetAxis(0, "Mouse X", aim.turn).SetAxis(0, "Mouse Y", aim.pitch);
  if (buttons.attack) script.Hold(0, "Attack");
  if (buttons.interact) script.Hold(0, "Interact");
  if (buttons.run) script.Hold(0, "Run");
  if (buttons.jump) script.Hold(0, "Jump");
  if (buttons.aim) script.Hold(0, "Aim");
  InputSystem::Of(world).RunScript(std::move(script));
}

void Release(World& world) { InputSystem::Of(world).RunScript(ScriptedInput()); }

void CloseInventory() {
  if (InventoryController* inventory = InventoryController::Instance(); inventory && !inventory->IsClosed())
    inventory->SetState.Try(InventoryState::Closed);
}

// The pocket is searched before the bag. The item in hand is not looked at here, so Equip checks
// that first.
std::shared_ptr<ItemHolder> FindCarried(const std::string& itemName) {
  const auto* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory) return nullptr;
  for (ItemContainer* container : {inventory->PocketContainer(), inventory->BagContainer()}) {
    if (!container) continue;
    for (const auto& holder : container->ItemHolders())
      if (holder && holder->CurrentItem() && holder->CurrentItem()->Name() == itemName) return holder;
  }
  return nullptr;
}

int CountCarried(const std::string& itemName) { return drovanel::CountCarried(itemName); }

bool Equip(PlayerEventHandler& player, const std::string& itemName) {
  auto* character = LocateService<ICharacterEquipment>(true);
  if (!character) return false;
  const std::shared_ptr<SavableItem>& inHand = player.EquippedItem.Get();
  if (inHand && inHand->Name() == itemName) return true;
  const std::shared_ptr<ItemHolder> holder = FindCarried(itemName);
  if (!holder) return false;
  // As a drag from the pocket onto the hand slot: the two items change places.
  std::shared_ptr<SavableItem> item = holder->CurrentItem();
  // These two names count as an empty hand: they are not stored in the holder, which is emptied
  // instead.
  const bool handEmpty = !inHand || inHand->Name() == "BareHands" || inHand->Name() == "BuildingPlan";
  // The order matters: `item` was copied out before this overwrites the holder, and the old hand
  // item is stored before UpdateMainTool changes what is in hand.
  holder->SetItem(handEmpty ? nullptr : inHand);
  return character->UpdateMainTool(item, true);
}

void PathWalker::Reset() {
  _path.Clear();
  _corner = 0;
  // Zero lies in the past for the clock, so the next Steer plans at once.
  _nextPlan = 0;
}

void PathWalker::Steer(World& world, PlayerEventHandler& player, const Vector3& goal, float now,
                       const Buttons& buttons) {
  const Vector3 feet = player.GetTransform().Position();
  if (now >= _nextPlan) {
    _nextPlan = now + REPLAN_SECONDS;
    _corner = 0;
    // The mesh stops short of a trunk, a rock or a bag: the path goes to the nearest point of it.
    NavigationWorld& navigation = NavigationWorld::Of(world);
    const std::optional<NavMeshHit> beside = navigation.SamplePosition(goal, 4.f);
    navigation.CalculatePath(feet, beside ? beside->position : goal, _path);
  }
  while (_corner < _path.corners.size() && FlatDistance(_path.corners[_corner], feet) < CORNER_REACHED) ++_corner;
  Vector3 heading = goal;
  // The last corner is left out on purpose: it may be only the mesh point beside the goal, so the
  // final leg heads for the goal itself. With four corners, indexes 0 to 2 are steered to and
  // index 3 gives way to the goal, as does an empty or invalid path.
  if (_path.status != NavMeshPathStatus::PathInvalid && _corner + 1 < _path.corners.size())
    heading = _path.corners[_corner];
  // Level with the eyes on the way.
  if (const Camera* eye = player.Object().GetComponentInChildren<Camera>())
    heading.y = eye->GetTransform().Position().y;
  const Aim aim = AimAt(player, heading);
  // With 25 degrees or more still to turn, the player turns on the spot, so it does not walk off
  // sideways from the path.
  Send(world, std::abs(aim.yawError) < 25.f ? 1.f : 0.f, aim, buttons);
}

}  // namespace autoplay
}  // namespace drovanel
