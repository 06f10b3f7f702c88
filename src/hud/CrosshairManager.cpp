/*
 * Chooses which crosshair is on screen and what the prompt says, driven by listeners on the player
 * and the inventory. Start subscribes, hides everything and makes the first choice; OnDestroy
 * undoes the subscriptions. A change of the equipped item picks the current crosshair, while
 * changes of inventory, aim and view only show or hide that one. Update then animates it each
 * frame. The handlers share m_CurrentCrosshair, which points either at the default crosshair or
 * into the custom list, so that list must not be changed while the pointer still refers to it.
 */
#include "hud/CrosshairManager.h"

#include <optional>
#include <string>

#include "core/IInteractionHints.h"
#include "core/ITimeOfDay.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "hud/HudFields.h"
#include "items/InventoryController.h"
#include "items/SavableItem.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(CrosshairManagerLog, "CrosshairManager");

// The helpers of the world object in view that the prompt speaks for; all null when the view
// rests on nothing that can be used.
struct HintTargets {
  IInventoryTrigger* trigger = nullptr;
  IItemPickupHint* pickup = nullptr;
  IDoorHint* door = nullptr;
  ISleepingBagHint* sleepingBag = nullptr;
  ILampHint* lamp = nullptr;
};

HintTargets FindHintTargets(const RaycastData* raycast) {
  HintTargets found;
  // An object in view that is not interactable counts as nothing in view, so every helper stays
  // null and both prompts go away.
  GameObject* object = raycast && raycast->ObjectIsInteractable() ? raycast->SceneObject() : nullptr;
  if (!object) return found;
  found.trigger = object->GetComponent<IInventoryTrigger>();
  found.pickup = object->GetComponent<IItemPickupHint>();
  found.door = object->GetComponent<IDoorHint>();
  found.sleepingBag = object->GetComponent<ISleepingBagHint>();
  found.lamp = object->GetComponent<ILampHint>();
  return found;
}

// The prompt for the object in view; none when there is none to give.
std::optional<std::string> HintText(const HintTargets& targets) {
  // The first match wins, so an object that is both a pickup and a door gets the grab prompt. A
  // pickup with no item to add falls through to the checks below.
  if (targets.pickup) {
    if (const SavableItem* item = targets.pickup->ItemToAdd()) {
      std::string text = Localize("GrabInteractKey");
      if (item->CurrentInStack() > 1) text += " x " + std::to_string(item->CurrentInStack());
      return text;
    }
  }
  if (targets.door) return Localize(targets.door->IsOpen() ? "CloseDoorKey" : "OpenDoorKey");
  if (targets.sleepingBag) return Localize(CurrentTimeOfDay() == TimeOfDay::Night ? "SleepSuccessKey" : "SleepFailKey");
  if (targets.lamp) return Localize(targets.lamp->IsOn() ? "LampTurnOffKey" : "LampTurnOnKey");
  return std::nullopt;
}

}  // namespace

DROVANEL_COMPONENT(CrosshairManager);
void CrosshairManager::Register(ComponentRegistry& registry) {
  registry.Register<CrosshairManager>("CrosshairManager")
      .Field("m_OpenMessage", &CrosshairManager::m_OpenMessage)
      .Field("m_GrabMessage", &CrosshairManager::m_GrabMessage)
      .Field("m_DefaultCrosshair", &CrosshairManager::m_DefaultCrosshair)
      .Field("m_CustomCrosshairs", &CrosshairManager::m_CustomCrosshairs);
}

void CrosshairManager::SetCustomCrosshairs(std::vector<CrosshairData> crosshairs) {
  // The assignment below discards the old elements, so a pointer to one of them would dangle. It
  // is hidden first because nothing could reach it afterwards. The default crosshair is a member
  // of its own and can stay current. Once the pointer is null, Update and ShowCurrent do nothing
  // until OnChanged_EquippedItem chooses again.
  if (m_CurrentCrosshair && m_CurrentCrosshair != &m_DefaultCrosshair) {
    m_CurrentCrosshair->SetActive(false);
    m_CurrentCrosshair = nullptr;
  }
  m_CustomCrosshairs = std::move(crosshairs);
}

void CrosshairManager::SetOpenMessage(GameObject* openMessage) { m_OpenMessage = openMessage; }

void CrosshairManager::Start() {
  PlayerEventHandler* player = Player();
  if (!player) {
    CrosshairManagerLog().Err("No player in the scene; the crosshair follows nothing");
    // _connectedPlayer stays null here, so Update and the handlers that read the player return at
    // once.
    return;
  }
  _connectedPlayer = player;
  // The ids returned here are the only way to unsubscribe, so a listener added in Start needs its
  // matching removal in OnDestroy.
  _equippedListener = player->EquippedItem.AddChangeListener(this, &CrosshairManager::OnChanged_EquippedItem);
  _aimStartListener = player->Aim.AddStartListener(this, &CrosshairManager::OnStart_Aim);
  _aimStopListener = player->Aim.AddStopListener(this, &CrosshairManager::OnStop_Aim);
  _raycastListener = player->RaycastData.AddChangeListener(this, &CrosshairManager::OnChanged_RaycastData);
  // The inventory is optional: without one, InventoryIsClosed answers true and the crosshair works
  // as if it were never opened.
  if (InventoryController* inventory = InventoryController::Instance()) {
    _inventory = inventory;
    _inventoryListener = inventory->State.AddChangeListener(this, &CrosshairManager::OnChanged_InventoryState);
  }
  // The open prompt is authored as a term.
  if (GameObject* open = m_OpenMessage.Get())
    for (Label* label : open->GetComponentsInChildren<Label>(true)) label->SetText(Localize(label->Text()));
  // Whatever the content left visible, only the chosen crosshair shows; with nothing in hand
  // yet that is the default one.
  HideAll();
  // Called by hand because the listener reports only later changes. It must come after HideAll,
  // which would otherwise hide the crosshair just chosen.
  OnChanged_EquippedItem();
}

void CrosshairManager::OnDestroy() {
  // The player and the inventory may be gone before this component, so each is looked up through
  // its reference and skipped when it no longer resolves.
  if (PlayerEventHandler* player = _connectedPlayer.Get()) {
    player->EquippedItem.RemoveChangeListener(_equippedListener);
    player->Aim.RemoveStartListener(_aimStartListener);
    player->Aim.RemoveStopListener(_aimStopListener);
    player->RaycastData.RemoveChangeListener(_raycastListener);
  }
  if (InventoryController* inventory = _inventory.Get()) inventory->State.RemoveChangeListener(_inventoryListener);
  _connectedPlayer = nullptr;
  _inventory = nullptr;
}

void CrosshairManager::Update() {
  const PlayerEventHandler* player = _connectedPlayer.Get();
  if (!player || !m_CurrentCrosshair) return;
  m_CurrentCrosshair->Update(*player, GetWorld().GetClock().DeltaTime());
}

bool CrosshairManager::InventoryIsClosed() const {
  const InventoryController* inventory = _inventory.Get();
  // A missing inventory counts as closed.
  return !inventory || inventory->IsClosed();
}

void CrosshairManager::ShowCurrent(bool show) {
  if (m_CurrentCrosshair) m_CurrentCrosshair->SetActive(show);
}

void CrosshairManager::ToggleOpenMessage(bool show) {
  if (GameObject* open = m_OpenMessage.Get()) open->SetActive(show);
}

void CrosshairManager::HideAll() {
  m_DefaultCrosshair.SetActive(false);
  for (CrosshairData& crosshair : m_CustomCrosshairs) crosshair.SetActive(false);
  m_GrabMessage.Toggle(false);
  ToggleOpenMessage(false);
}

void CrosshairManager::OnChanged_EquippedItem() {
  const PlayerEventHandler* player = _connectedPlayer.Get();
  if (!player) return;
  // While the inventory is open the choice is only noted. The old crosshair stays current until
  // OnChanged_InventoryState sees the inventory closed and calls back here.
  if (!InventoryIsClosed()) {
    _choicePending = true;
    return;
  }
  _choicePending = false;
  // The old crosshair is hidden before the new one is shown. In the opposite order, two simple
  // crosshairs sharing one image would end with that image disabled and carrying the old picture.
  ShowCurrent(false);
  m_CurrentCrosshair = nullptr;
  CrosshairData* chosen = &m_DefaultCrosshair;
  if (const auto& item = player->EquippedItem.Get()) {
    for (CrosshairData& custom : m_CustomCrosshairs) {
      // Names must match exactly, and the first entry in list order wins when two carry the same
      // name. With no match, or nothing in hand, the default stays chosen.
      if (custom.ItemName() == item->Name()) {
        chosen = &custom;
        break;
      }
    }
  }
  m_CurrentCrosshair = chosen;
  ShowCurrent(true);
}

void CrosshairManager::OnChanged_InventoryState() {
  const bool closed = InventoryIsClosed();
  // The flag is cleared inside the call, since the inventory is closed by now. That call also
  // shows the crosshair, hence the early return.
  if (closed && _choicePending) {
    OnChanged_EquippedItem();  // shows the crosshair of the item put in hand meanwhile
    return;
  }
  ShowCurrent(closed);
  // Only the open prompt is taken down here; the grab prompt goes when the view next changes with
  // the inventory open.
  if (!closed) ToggleOpenMessage(false);
}

void CrosshairManager::OnStart_Aim() {
  // A crosshair that does not hide while aiming is left exactly as it was.
  if (m_CurrentCrosshair && m_CurrentCrosshair->HideWhenAiming()) ShowCurrent(false);
}

void CrosshairManager::OnStop_Aim() {
  // If aiming ends while the inventory is open, the crosshair stays hidden; closing the inventory
  // brings it back.
  if (InventoryIsClosed()) ShowCurrent(true);
}

void CrosshairManager::OnChanged_RaycastData() {
  const PlayerEventHandler* player = _connectedPlayer.Get();
  if (!player) return;
  // The view can change behind an open inventory. Hiding all three here keeps prompts and
  // crosshair from appearing over it.
  if (!InventoryIsClosed()) {
    ToggleOpenMessage(false);
    m_GrabMessage.Toggle(false);
    ShowCurrent(false);
    return;
  }
  // The open prompt and the grab prompt are decided separately, so an object with both an
  // inventory trigger and a door shows both.
  const HintTargets targets = FindHintTargets(player->RaycastData.Get().get());
  ToggleOpenMessage(targets.trigger != nullptr);
  if (const std::optional<std::string> hint = HintText(targets)) {
    m_GrabMessage.SetText(*hint);
    m_GrabMessage.Toggle(true);
  } else {
    m_GrabMessage.Toggle(false);  // the text stays as it was
  }
  // The lamp is left out on purpose of this list: its prompt appears together with the crosshair.
  const bool hidesCrosshair = targets.trigger || targets.pickup || targets.door || targets.sleepingBag;
  // Aiming clears the view's target, which lands here: a crosshair kept while aiming stays.
  const bool hiddenByAim = player->Aim.Active() && m_CurrentCrosshair && m_CurrentCrosshair->HideWhenAiming();
  // Called on every change of view, so it also restores the crosshair once the view leaves a door
  // or pickup.
  ShowCurrent(!hidesCrosshair && !hiddenByAim);
}

}  // namespace drovanel
