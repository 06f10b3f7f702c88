#pragma once
#include <string>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class InputSystem;

// Turns the player's named input into the hub's values and requests, once a frame: movement and
// look, interacting and mining, running, jumping, crouching, attacking, aiming, the additional
// tools, the building plan and placing or demolishing building pieces.
//
// While the inventory is open, the view is locked, the game is paused or the player is dead (no
// health left), only the automatic action may go on (it can be interrupted); otherwise movement
// and look come to rest. A held interaction mines every frame, and once the mining has put a new
// tool in hand it carries on for a while without the key, so that the tool can be drawn.
class PlayerInputHandler : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  // Seconds an interaction goes on without the key after the tool in hand changed.
  static constexpr float INTERACT_TIME_AFTER_TOOL_CHANGE = 1.7f;

  // The raw look axes; the touch pad's on a touch device (chosen on the first frame).
  std::string LookAxisXName = "Mouse X";
  std::string LookAxisYName = "Mouse Y";

  // Time left for the interaction to go on without the key (below zero: none).
  float InteractTime() const { return m_InteractTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ConnectToPlayer();
  void DisconnectFromPlayer();
  void On_PlaceObject();
  void OnChanged_EquippedItemChanged();
  void HandlePlayInput(PlayerEventHandler& player, const InputSystem& input);
  void HandleBlockedInput(PlayerEventHandler& player, const InputSystem& input);

  float m_InteractTime = 0;
  InputSystem* m_Input = nullptr;

  Ref<PlayerEventHandler> m_ConnectedPlayer;
  ListenerId m_PlaceObjectListener = 0;
  ListenerId m_EquippedItemChangedListener = 0;
};

}  // namespace drovanel
