/*
 * Decides which first-person object is in hand and answers the player's requests to change,
 * attack, mine, aim, craft and interact. Awake connects the handlers to the player and puts the
 * held objects away. A change of item holsters the old object, sets timers and stores the item;
 * Update later switches the old object off and then draws the new one. Attacks and mining pass
 * through OnTry_Attack, which refuses while either timer is pending. EquippedItemChanged marks a
 * temporary swap of the main tool, and the methods that end a swap go back to the item's last
 * value.
 */
#include "firstperson/FPManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppModel.h"
#include "core/ContainerNames.h"
#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPObject.h"
#include "firstperson/FPWeaponBase.h"
#include "firstperson/IAimZoomWeapon.h"
#include "firstperson/IInteractableObject.h"
#include "firstperson/RaycastData.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/graphics/Camera.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "services/AdController.h"
#include "storage/GameSettings.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(FPManagerLog, "FPManager");
constexpr const char* BUILDING_PLAN = "BuildingPlan";

// Handles to destroyed ladders may linger in the list, so a non-empty list alone proves nothing.
bool AnyLadderNear(const PlayerEventHandler& player) {
  return std::any_of(player.NearLadders.begin(), player.NearLadders.end(),
                     [](const Ref<GameObject>& ladder) { return ladder.Get() != nullptr; });
}
}  // namespace

DROVANEL_COMPONENT(FPManager);
void FPManager::Register(ComponentRegistry& registry) {
  registry.Register<FPManager>("FPManager")
      .Field("m_WorldCamera", &FPManager::m_WorldCamera)
      .Field("m_FPCamera", &FPManager::m_FPCamera)
      .Field("m_AutocraftRadius", &FPManager::m_AutocraftRadius)
      .Field("m_maxCraftOverlap", &FPManager::m_maxCraftOverlap)
      .Field("m_AutocraftLayer", &FPManager::m_AutocraftLayer)
      .Field("m_NormalFOV", &FPManager::m_NormalFOV)
      .Field("m_AimFOV", &FPManager::m_AimFOV)
      .Field("m_FOVSetSpeed", &FPManager::m_FOVSetSpeed)
      .Field("m_AimSpeedMultiplier", &FPManager::m_AimSpeedMultiplier)
      .Field("m_DrawTime", &FPManager::m_DrawTime)
      .Field("m_HolsterTime", &FPManager::m_HolsterTime);
}

FPManager::FPManager() = default;
FPManager::~FPManager() = default;

FPObject* FPManager::EquippedObject() const { return m_EquippedObject.Get(); }
FPWeaponBase* FPManager::EquippedWeapon() const { return m_EquippedWeapon.Get(); }
Camera* FPManager::WorldCamera() const { return m_WorldCamera.Get(); }
Camera* FPManager::FPCamera() const { return m_FPCamera.Get(); }
bool FPManager::IsSettingFOV() const { return m_FOVSetter && IsRoutineRunning(m_FOVSetter); }
float FPManager::Now() const { return GetWorld().GetClock().Time(); }
InventoryController* FPManager::Inventory() { return InventoryController::Instance(); }
ICharacterEquipment* FPManager::Character() { return LocateService<ICharacterEquipment>(true); }

bool FPManager::InventoryIsOpen() const {
  const InventoryController* inventory = Inventory();
  return inventory && !inventory->IsClosed();
}

void FPManager::ShowMessage(const std::string& text) {
  if (IMessageDisplayer* displayer = IMessageDisplayer::Find())
    displayer->ShowMessage(text, IMessageDisplayer::NO_COLOR, true);
}

void FPManager::Awake() {
  if (!m_WorldCamera) m_WorldCamera = GetComponentInChildren<Camera>(true);
  if (PlayerEventHandler* player = Player())
    ConnectToPlayer(*player);
  else
    FPManagerLog().ErrF("{0}: FPManager found no PlayerEventHandler; nothing can be held", Name());
  CollectObjects();
  // A negative overlap limit counts as 0, since a cast to size_t would ask for a huge buffer.
  _toCraft.assign(static_cast<size_t>(std::max<int32_t>(m_maxCraftOverlap, 0)), nullptr);
  _settingsListener = GameSettings::Get().AddListener([this](Setting setting) {
    if (setting == Setting::FieldOfView) OnChanged_FieldOfViewSetting();
  });
  OnChanged_FieldOfViewSetting();
}

void FPManager::OnDestroy() {
  GameSettings::Get().RemoveListener(_settingsListener);
  DisconnectFromPlayer();
}

// The player's field of view is the one the view returns to after aiming; unless a zoom is
// under way it is the view's at once.
void FPManager::OnChanged_FieldOfViewSetting() {
  m_NormalFOV = GameSettings::Get().Number(Setting::FieldOfView);
  const PlayerEventHandler* player = _connected.Get();
  // While aiming only the number is stored; OnStop_Aim reads it when it zooms back.
  if (player && player->Aim.Active()) return;
  // A zoom still returning to the old value would otherwise overwrite the new one.
  if (m_FOVSetter) StopRoutine(m_FOVSetter);
  m_FOVSetter = {};
  if (Camera* camera = m_WorldCamera.Get()) camera->SetFieldOfView(m_NormalFOV);
}

// The hub's requests, in the order the player's parts rely on. Activity tryers stay with the hub
// for its whole life: each holds a weak handle and refuses once the manager is gone.
void FPManager::ConnectToPlayer(PlayerEventHandler& player) {
  _connected = &player;
  const Ref<FPManager> self(this);
  player.ChangeEquippedItem.SetTryer([self](const std::shared_ptr<SavableItem>& item, const bool& instantly) {
    return self && self->Try_ChangeEquippedItem(item, instantly);
  });
  player.DestroyEquippedItem.SetTryer([self] { return self && self->Try_DestroyEquippedItem(); });
  player.OpenBuildingPlan.SetTryer([self](const bool& open) { return self && self->Try_OpenBuildingPlan(open); });
  player.Interact.AddStartTryer([self] { return self && self->Try_InteractOnce(); });
  _interactStop = player.Interact.AddStopListener(this, &FPManager::OnInteractionEnded);
  player.Autocraft.AddStartTryer([self] { return self && self->Try_Autocraft(); });
  player.UpdateAutocraftObject.SetTryer([self] { return self && self->Try_Autocraft(); });
  player.MineOnce.SetTryer([self] { return self && self->OnTry_Mine(); });
  player.AdditionalTool.SetTryer(
      [self](const std::string& containerName) { return self && self->OnAdditionalTool(containerName); });
  player.AttackOnce.SetTryer([self] { return self && self->OnTry_Attack(false, false); });
  player.AttackContinuously.SetTryer([self] { return self && self->OnTry_Attack(true, false); });
  player.Aim.AddStartTryer([self] { return self && self->TryStart_Aim(); });
  _aimStop = player.Aim.AddStopListener(this, &FPManager::OnStop_Aim);
  _sleepStop = player.Sleep.AddStopListener(this, &FPManager::OnStop_Sleep);
  _closeChanged = player.IsCloseToAnObject.AddChangeListener(this, &FPManager::OnChanged_IsCloseToAnObject);
}

void FPManager::DisconnectFromPlayer() {
  PlayerEventHandler* player = _connected.Get();
  // Cleared before the unhooking, so a handler that still runs finds no player and returns.
  _connected.Reset();
  if (!player) return;
  player->ChangeEquippedItem.SetTryer(nullptr);
  player->DestroyEquippedItem.SetTryer(nullptr);
  player->OpenBuildingPlan.SetTryer(nullptr);
  player->UpdateAutocraftObject.SetTryer(nullptr);
  player->MineOnce.SetTryer(nullptr);
  player->AdditionalTool.SetTryer(nullptr);
  player->AttackOnce.SetTryer(nullptr);
  player->AttackContinuously.SetTryer(nullptr);
  player->Interact.RemoveStopListener(_interactStop);
  player->Aim.RemoveStopListener(_aimStop);
  player->Sleep.RemoveStopListener(_sleepStop);
  player->IsCloseToAnObject.RemoveChangeListener(_closeChanged);
}

// Every first-person object below the player, put away. Cycling each object's activity wakes its
// components now, so that they are ready when the object is first drawn.
void FPManager::CollectObjects() {
  m_Objects.clear();
  for (FPObject* object : Object().GetComponentsInChildren<FPObject>(true)) m_Objects.emplace_back(object);
  for (const Ref<FPObject>& ref : m_Objects) {
    FPObject* object = ref.Get();
    if (!object) continue;
    object->On_Holster();
    GameObject& go = object->Object();
    go.SetActive(false);
    go.SetActive(true);
    go.SetActive(false);
  }
}

FPObject* FPManager::FindObjectFor(const std::string& itemName) const {
  // An object waiting for destruction can still have a live handle, hence the extra test; the
  // first match wins when two share a name.
  for (const Ref<FPObject>& ref : m_Objects)
    if (FPObject* object = ref.Get();
        object && !object->Object().IsDestroyPending() && object->ObjectName() == itemName)
      return object;
  return nullptr;
}

// Starts the change that Update completes. A null item means empty hands and is replaced by the
// default tool, which needs a first-person object like the others.
bool FPManager::Try_ChangeEquippedItem(const std::shared_ptr<SavableItem>& item, bool instantly) {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  const std::shared_ptr<SavableItem>& current = player->EquippedItem.Get();
  // Asking for the item already in hand succeeds without holstering and drawing it again.
  if (current && item == current) return true;

  std::shared_ptr<SavableItem> next = item;
  if (!next) {
    const InventoryController* inventory = Inventory();
    next = inventory ? inventory->GetToolByName(DefaultSavableItemName) : nullptr;
    if (!next) {
      // The result of insert tells whether the name is new, so a missing name is logged once
      // however often it is asked for.
      if (_reportedMissingObjects.insert(DefaultSavableItemName).second)
        FPManagerLog().ErrF("{0}: the item database has no \"{1}\"; the hands can't be emptied", Name(),
                            DefaultSavableItemName);
      return false;
    }
  }
  // Without a view model for the item nothing would show in hand: the change is refused and the
  // object in hand stays drawn.
  if (!FindObjectFor(next->Name())) {
    if (_reportedMissingObjects.insert(next->Name()).second)
      FPManagerLog().WarnF("{0}: no first-person object is named \"{1}\"; the item can't be held", Name(),
                           next->Name());
    return false;
  }

  const float now = Now();
  FPObject* drawn = m_EquippedObject.Get();
  m_WaitingToEquip = true;
  // With a holster time of 0.5 s, a change at 10 s sets both times to 10.5; with nothing drawn or
  // an instant change the new object is due at 10.
  m_NextTimeCanEquip = now + (!instantly && drawn ? m_HolsterTime : 0);
  if (drawn) {
    drawn->On_Holster();
    m_WaitingToDisable = true;
    m_NextTimeCanDisable = now + (instantly ? 0 : m_HolsterTime);
  }
  // The item is stored at once, ahead of its object: a second change during the wait replaces it,
  // and TryEquipItem draws whichever is stored by then.
  player->EquippedItem.Set(std::move(next));
  return true;
}

void FPManager::Update() {
  const float now = Now();
  // Putting away goes first: when both times pass in one frame, the reverse order would forget the
  // object just drawn. The strict comparison makes even an instant change wait for a later clock
  // value.
  if (m_WaitingToDisable && now > m_NextTimeCanDisable) {
    if (FPObject* object = m_EquippedObject.Get()) {
      GameObject& go = object->Object();
      go.SetActive(true);
      go.SetActive(false);
    }
    m_EquippedObject.Reset();
    m_EquippedWeapon.Reset();
    m_WaitingToDisable = false;
  }
  if (m_WaitingToEquip && now > m_NextTimeCanEquip) {
    TryEquipItem();
    m_WaitingToEquip = false;
  }
}

void FPManager::TryEquipItem() {
  const PlayerEventHandler* player = _connected.Get();
  const std::shared_ptr<SavableItem> item = player ? player->EquippedItem.Get() : nullptr;
  if (!item) return;
  FPObject* object = FindObjectFor(item->Name());
  if (!object) return;  // its object was destroyed while it was being put away
  if (FPObject* previous = m_EquippedObject.Get(); previous && previous != object) previous->Object().SetActive(false);
  object->Object().SetActive(true);
  object->On_Draw(item);
  m_EquippedObject = object;
  // Null for an object that is not a weapon, which makes OnTry_Attack refuse it.
  m_EquippedWeapon = dynamic_cast<FPWeaponBase*>(object);
  if (Camera* camera = m_FPCamera.Get()) camera->SetFieldOfView(static_cast<float>(object->TargetFOV()));
}

bool FPManager::OnTry_Attack(bool continuously, bool isToMine) {
  PlayerEventHandler* player = _connected.Get();
  FPWeaponBase* weapon = m_EquippedWeapon.Get();
  const FPObject* object = m_EquippedObject.Get();
  // The old object stays set until its holster time is over, so the waiting flags are what stops
  // it from attacking meanwhile.
  if (!player || !weapon || !object || m_WaitingToDisable || m_WaitingToEquip) return false;
  if (AnyLadderNear(*player) || (player->IsCloseToAnObject.Get() && !weapon->UseWhileNearObjects()) ||
      player->Run.Active() || InventoryIsOpen())
    return false;
  // Drawn at 10 s with a draw time of 0.5, the weapon can attack after 10.5, not at it.
  if (!(Now() > object->LastDrawTime() + m_DrawTime)) return false;
  Camera* camera = m_WorldCamera.Get();
  if (!camera) return false;
  return continuously ? weapon->TryAttackContinuously(*camera, isToMine) : weapon->TryAttackOnce(*camera, isToMine);
}

// Mines only while the object in view is the one chosen as mineable and a tool is set; the swing
// then goes through the usual attack checks. Otherwise the interaction is ended.
bool FPManager::OnTry_Mine() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  const std::shared_ptr<const RaycastData> data = player->RaycastData.Get();
  const auto* interactable =
      data && data->ObjectIsInteractable() ? dynamic_cast<Component*>(data->Interactable()) : nullptr;
  const ObjectId mined = player->MineableObject.Get().Id();
  if (player->MineableTool.Get() && interactable && mined && mined == interactable->Id())
    return OnTry_Attack(true, true);
  player->Interact.ForceStop();
  return false;
}

bool FPManager::Try_InteractOnce() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  const std::shared_ptr<const RaycastData> data = player->RaycastData.Get();
  if (!data || !data->ObjectIsInteractable()) return false;
  auto* interactable = dynamic_cast<IInteractableObject*>(data->Interactable());
  if (!interactable) return false;
  // The object itself decides what the interaction does; the return value reports only that there
  // was something to interact with.
  interactable->OnInteract(*player, *this);
  return true;
}

// Undoes what an interaction may have left: a swapped tool goes back to the previous item and the
// mining target is cleared.
void FPManager::OnInteractionEnded() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return;
  if (player->EquippedItemChanged.Get()) {
    if (ICharacterEquipment* character = Character())
      character->UpdateMainTool(std::shared_ptr<SavableItem>(player->EquippedItem.GetLastValue()), true);
    player->EquippedItemChanged.Set(false);
  }
  player->MineableObject.Set({});
  player->MineableTool.Set(nullptr);
}

// Serves both the start of the activity and the refresh of its target. Without a target it clears
// the stored object and refuses.
bool FPManager::Try_Autocraft() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  IInteractableObject* target = GetObjectToCraft();
  if (!target) {
    player->AutocraftObject.Set({});
    return false;
  }
  target->SetAsAutocraftObject(*player);
  player->ViewLocked.Set(true);
  return true;
}

// The refusals stand before the effects, so an aim turned down by these checks changes neither the
// view nor the movement speed.
bool FPManager::TryStart_Aim() {
  PlayerEventHandler* player = _connected.Get();
  if (!player || AnyLadderNear(*player)) return false;
  const FPWeaponBase* weapon = m_EquippedWeapon.Get();
  if (player->IsCloseToAnObject.Get() && (!weapon || !weapon->UseWhileNearObjects())) return false;
  FPObject* object = m_EquippedObject.Get();
  if (!object) return false;
  // The time counts from when the object was due, not from its last draw: due at 10.5 with a draw
  // time of 0.5 allows aiming after 11.
  if (!(Now() > m_NextTimeCanEquip + m_DrawTime)) return false;
  if (InventoryIsOpen() || player->Run.Active()) return false;
  // Only objects with the zoom interface, such as FPHitscan, change the view; others just change
  // the player's speed.
  if (dynamic_cast<IAimZoomWeapon*>(object)) StartFOV(m_AimFOV);
  player->MovementSpeedFactor.Set(m_AimSpeedMultiplier);
  return true;
}

void FPManager::OnStop_Aim() {
  // Asked for after an aim without zoom as well; the routine then finds no difference and ends.
  StartFOV(m_NormalFOV);
  if (PlayerEventHandler* player = _connected.Get()) player->MovementSpeedFactor.Set(1);
}

void FPManager::OnChanged_IsCloseToAnObject() {
  PlayerEventHandler* player = _connected.Get();
  const FPWeaponBase* weapon = m_EquippedWeapon.Get();
  // The start checks look once, so an aim already under way has to be ended when the player comes
  // too close to something.
  if (player && weapon && player->IsCloseToAnObject.Get() && !weapon->UseWhileNearObjects() && player->Aim.Active())
    player->Aim.ForceStop();
}

void FPManager::StartFOV(float target) {
  // Two routines at once would pull the view toward different targets.
  if (m_FOVSetter) StopRoutine(m_FOVSetter);
  m_FOVSetter = {};
  if (!m_WorldCamera || !IsActiveAndEnabled()) return;
  m_FOVSetter = StartRoutine(C_SetFOV(target));
}

// Moves the world camera's field of view toward `target` by at most m_FOVSetSpeed degrees per
// second, one step a frame, and ends on the target. A speed that is not positive sets it at once;
// a camera that will not take the value (it clamps) ends the routine instead of looping.
Routine FPManager::C_SetFOV(float target) {
  while (true) {
    Camera* camera = m_WorldCamera.Get();
    if (!camera) co_return;
    const float fov = camera->FieldOfView();
    const float difference = target - fov;
    // Written as a negation so that a difference that is not a number also ends the loop.
    if (!(std::abs(difference) > std::numeric_limits<float>::denorm_min())) co_return;
    // At 60 degrees per second and a frame of 0.02 s the step is 1.2: from 60 toward 45 the view
    // goes to 58.8, and the last, shorter step lands on 45.
    const float step =
        m_FOVSetSpeed > 0 ? m_FOVSetSpeed * GetWorld().GetClock().DeltaTime() : std::numeric_limits<float>::infinity();
    camera->SetFieldOfView(std::abs(difference) <= step ? target : fov + std::copysign(step, difference));
    // A step of 0, as when the clock stands still, changes nothing either but must keep the
    // routine waiting.
    if (step > 0 && camera->FieldOfView() == fov) co_return;
    co_await NextFrame();
  }
}

bool FPManager::Try_DestroyEquippedItem() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  player->Aim.ForceStop();
  // A mining tool kept outside the main tool container is taken out of its own holder here; the
  // main tool is dealt with below.
  if (const std::shared_ptr<ItemHolder> tool = player->MineableTool.Get();
      tool && tool->ParentContainerName() != ContainerNames::MAIN_TOOL)
    tool->SetItem(nullptr);
  const std::shared_ptr<SavableItem> broken = player->EquippedItem.Get();
  // The name is read now because the calls below may replace the equipped item.
  const std::string itemName = broken ? GetName(broken->Name()) : std::string();

  ICharacterEquipment* character = Character();
  // If the broken tool was a temporary swap, the previous item returns; otherwise the main tool is
  // set to nothing.
  if (player->EquippedItemChanged.Get()) {
    if (character) character->UpdateMainTool(std::shared_ptr<SavableItem>(player->EquippedItem.GetLastValue()), true);
    player->EquippedItemChanged.Set(false);
  } else if (character) {
    character->UpdateMainTool(nullptr, true);
  }
  // Comes after the flag is lowered, so OnInteractionEnded does not restore the tool again.
  player->Interact.ForceStop();

  const LogArg args[] = {itemName};
  ShowMessage(Console::Format(Localize("ToolBrokenKey"), args));
  return true;
}

bool FPManager::Try_OpenBuildingPlan(bool open) {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return false;
  ICharacterEquipment* character = Character();
  if (open) {
    // Opening it again while it is in hand keeps the item to go back to.
    const std::shared_ptr<SavableItem>& held = player->EquippedItem.Get();
    const bool planInHand = held && held->Name() == BUILDING_PLAN && player->EquippedItemChanged.Get();
    // Raised even when the plan was already held; OnInteractionEnded and Try_DestroyEquippedItem
    // read it to bring back the previous item.
    player->EquippedItemChanged.Set(true);
    if (!planInHand && character) {
      const InventoryController* inventory = Inventory();
      character->UpdateMainTool(inventory ? inventory->GetToolByName(BUILDING_PLAN) : nullptr, false);
    }
    if (!player->SelectBuildable.Active()) player->SelectBuildable.TryStart();
    AppModel::AdController().ShowInterstitial(AdTags::BuildingOpen);
  } else {
    if (character) character->UpdateMainTool(std::shared_ptr<SavableItem>(player->EquippedItem.GetLastValue()), false);
    player->EquippedItemChanged.Set(false);
  }
  return true;
}

// Uses the first holder of the named container: a consumable is offered for consumption, another
// item trades places with the one in hand.
bool FPManager::OnAdditionalTool(const std::string& containerName) {
  PlayerEventHandler* player = _connected.Get();
  ICharacterEquipment* character = Character();
  ItemContainer* container = character ? character->GetContainerByName(containerName) : nullptr;
  const std::shared_ptr<ItemHolder> slot =
      container && !container->ItemHolders().empty() ? container->ItemHolders().front() : nullptr;
  if (!player || !slot || !slot->HasItem()) return false;
  // Held by its own pointer, since SetItem below overwrites the slot.
  const std::shared_ptr<SavableItem> item = slot->CurrentItem();
  if (item->HasProperty("Can Consume")) {
    // Consumption goes through the slot widget that shows the holder.
    Ref<Slot> widget;
    for (Slot* candidate : GetWorld().FindObjectsOfType<Slot>(true))
      if (candidate->ItemHolder() == slot) widget = candidate;
    player->ConsumeItem.Try(widget);
    return true;
  }
  const std::shared_ptr<SavableItem> equipped = player->EquippedItem.Get();
  // Bare hands are an item too, the default one; it must not land in the slot, so the slot is
  // emptied instead.
  slot->SetItem(equipped && equipped->Name() != DefaultSavableItemName ? equipped : nullptr);
  character->UpdateMainTool(item, true);
  return true;
}

void FPManager::OnStop_Sleep() {
  const PlayerEventHandler* player = _connected.Get();
  // On_Draw runs again for the object already in hand, with the item that is equipped by now.
  if (FPObject* object = m_EquippedObject.Get(); object && player) object->On_Draw(player->EquippedItem.Get());
}

}  // namespace drovanel
