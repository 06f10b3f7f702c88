#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "firstperson/ToolPurpose.h"
#include "platform/physics/LayerMask.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Camera;
class Collider;
class ComponentRegistry;
class FPObject;
class FPWeaponBase;
class ICharacterEquipment;
class IInteractableObject;
class InventoryController;
class ItemHolder;
class SavableItem;

// The player's hands: owns the first-person objects (the view models of the hands, tools and
// weapons below the player, one per item that can be held) and answers the hub's requests about
// the item in hand.
//
// - Equipping: a change holsters the drawn object at once, hides it m_HolsterTime later (at once
//   for an instant change) and draws the object named after the new item in the same frame. An
//   item with no first-person object is refused (reported once per item name): the object in
//   hand stays drawn.
// - Attacking and mining go to the drawn weapon, unless a ladder is near, the weapon may not be
//   used this close to an object, the player runs, the inventory is open or the weapon was drawn
//   less than m_DrawTime ago.
// - Aiming zooms the world camera to m_AimFOV with a firearm (m_FOVSetSpeed degrees per second,
//   one zoom at a time) and slows the player; stopping zooms back to m_NormalFOV, which follows the player's
//   field-of-view setting.
// - Interacting, the automatic action's target, the building plan, the quick tool slots, a
//   broken tool and sleeping: see the handlers below.
class FPManager : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);
  FPManager();
  ~FPManager() override;

  // The item held when nothing else is.
  static constexpr const char* DefaultSavableItemName = "BareHands";

  // Scene settings.
  Ref<Camera> m_WorldCamera;  // zoomed when aiming, handed to the weapons
  Ref<Camera> m_FPCamera;     // draws the first-person objects; may be left unbound
  float m_AutocraftRadius = 15;
  int32_t m_maxCraftOverlap = 20;
  LayerMask m_AutocraftLayer;
  float m_NormalFOV = 75;
  float m_AimFOV = 45;
  float m_FOVSetSpeed = 30;
  float m_AimSpeedMultiplier = 0.6f;
  float m_DrawTime = 0.7f;
  float m_HolsterTime = 0.5f;

  // Every first-person object found below the player when the manager was created, in hierarchy order.
  const std::vector<Ref<FPObject>>& Objects() const { return m_Objects; }
  FPObject* EquippedObject() const;
  FPWeaponBase* EquippedWeapon() const;
  Camera* WorldCamera() const;
  Camera* FPCamera() const;
  bool IsWaitingToEquip() const { return m_WaitingToEquip; }
  bool IsWaitingToDisable() const { return m_WaitingToDisable; }
  bool IsSettingFOV() const;

  // Hub handlers (installed when the manager is created).
  bool Try_ChangeEquippedItem(const std::shared_ptr<SavableItem>& item, bool instantly);
  bool Try_DestroyEquippedItem();
  bool Try_OpenBuildingPlan(bool open);
  bool Try_InteractOnce();
  void OnInteractionEnded();
  bool Try_Autocraft();
  bool OnTry_Mine();
  bool OnAdditionalTool(const std::string& containerName);
  bool OnTry_Attack(bool continuously, bool isToMine);
  bool TryStart_Aim();
  void OnStop_Aim();
  void OnStop_Sleep();
  void OnChanged_IsCloseToAnObject();

  // The holder of the most damaging tool for `purpose` that the player carries (pocket, then bag,
  // then the tool slots); tools of equal damage keep the order of the first-person objects. Null
  // when there is none.
  std::shared_ptr<ItemHolder> GetRightTool(ToolPurpose purpose) const;
  // The names of the tools for `purpose`, most damaging first (ties in object order).
  std::vector<std::string> GetToolNames(ToolPurpose purpose) const;
  // The nearest object in reach that the automatic action can work on; null (with a HUD message
  // saying why) when there is none.
  IInteractableObject* GetObjectToCraft();
  // Whether the player carries a tool the object needs (true for objects that need none).
  bool IsToolPresent(IInteractableObject& object, bool& noTool);
  // Whether one of what the object yields fits in the inventory (false for other objects).
  bool IsEnoughSpace(IInteractableObject& object, bool& noSpace);

  // The field-of-view routine: one step per frame toward `target`.
  Routine C_SetFOV(float target);
  void OnChanged_FieldOfViewSetting();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ConnectToPlayer(PlayerEventHandler& player);
  void DisconnectFromPlayer();
  void CollectObjects();
  void TryEquipItem();
  FPObject* FindObjectFor(const std::string& itemName) const;
  void StartFOV(float target);
  float Now() const;
  static InventoryController* Inventory();
  static ICharacterEquipment* Character();
  static void ShowMessage(const std::string& text);
  bool InventoryIsOpen() const;

  std::vector<Ref<FPObject>> m_Objects;
  Ref<FPObject> m_EquippedObject;
  Ref<FPWeaponBase> m_EquippedWeapon;
  float m_NextTimeCanEquip = 0;
  bool m_WaitingToEquip = false;
  bool m_WaitingToDisable = false;
  float m_NextTimeCanDisable = 0;
  RoutineHandle m_FOVSetter;
  std::vector<Collider*> _toCraft;

  Ref<PlayerEventHandler> _connected;
  ListenerId _interactStop = 0, _aimStop = 0, _sleepStop = 0, _closeChanged = 0;
  uint64_t _settingsListener = 0;
  std::set<std::string> _reportedMissingObjects;
};

}  // namespace drovanel
