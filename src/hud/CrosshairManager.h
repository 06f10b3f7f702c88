#pragma once
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "hud/CrosshairData.h"
#include "hud/MessageForPlayer.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class InventoryController;

// The crosshair of the HUD and the prompt under it. The crosshair shown belongs to the item in
// hand (the first custom crosshair named after it, else the default one), takes its target
// colour while the view rests on something that can be hurt, spreads with the movement, and
// hides while the inventory is open, while aiming (when it says so) and while the view rests on
// something the prompt speaks for: a pickup ("GrabInteractKey", " x " and the count above one
// unit), a door ("OpenDoorKey"/"CloseDoorKey"), a sleeping bag ("SleepSuccessKey" at night,
// "SleepFailKey" by day); a lamp ("LampTurnOnKey"/"LampTurnOffKey") keeps the crosshair. An
// object that opens an inventory shows the open prompt instead of the crosshair.
//
// The prompt follows the object in view when the view moves to another one; a door opened or a
// lamp switched while it stays in view keeps the prompt it had. An item put in hand while the
// inventory is open gets its crosshair when the inventory closes.
class CrosshairManager : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  CrosshairData& DefaultCrosshair() { return m_DefaultCrosshair; }
  // Replacing the list forgets the current crosshair when it was one of them (hidden first).
  void SetCustomCrosshairs(std::vector<CrosshairData> crosshairs);
  const std::vector<CrosshairData>& CustomCrosshairs() const { return m_CustomCrosshairs; }
  // The crosshair chosen for the item in hand; null before the first choice.
  const CrosshairData* CurrentCrosshair() const { return m_CurrentCrosshair; }
  MessageForPlayer& GrabMessage() { return m_GrabMessage; }
  void SetOpenMessage(GameObject* openMessage);

  void OnChanged_EquippedItem();
  void OnChanged_InventoryState();
  void OnChanged_RaycastData();
  void OnStart_Aim();
  void OnStop_Aim();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool InventoryIsClosed() const;
  void ShowCurrent(bool show);
  void ToggleOpenMessage(bool show);
  void HideAll();

  Ref<GameObject> m_OpenMessage;
  MessageForPlayer m_GrabMessage;
  CrosshairData m_DefaultCrosshair;
  std::vector<CrosshairData> m_CustomCrosshairs;
  CrosshairData* m_CurrentCrosshair = nullptr;

  Ref<PlayerEventHandler> _connectedPlayer;
  Ref<InventoryController> _inventory;
  ListenerId _equippedListener = 0;
  ListenerId _raycastListener = 0;
  ListenerId _aimStartListener = 0;
  ListenerId _aimStopListener = 0;
  ListenerId _inventoryListener = 0;
  // The item in hand changed while the inventory was open.
  bool _choicePending = false;
};

}  // namespace drovanel
