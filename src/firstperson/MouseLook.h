#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "entities/EntityBehaviour.h"
#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class CCDrivenController;
class CharacterController;
class ComponentRegistry;
class GameObject;
class InputSystem;
class InventoryController;
class PlayerEventHandler;

// Turns the player's view every physics step: the look root (the camera's parent) pitches and
// rolls, the player root (the body) yaws, and the hub's LookDirection follows. The turn comes
// from the look axes, smoothed over the last frames, or from the offsets the hub offers towards
// a target: the creature under attack, the aim-assist target, the object being interacted with,
// the target of the automatic action.
//
// With keyboard and mouse the view turns only while the cursor is locked; the cursor is locked
// while the inventory is closed and freed while it is open. The body and view keep the turn
// they had in the scene when the component starts.
//
// The look root also rides on the body's capsule: every frame it stands as far below its place
// in the scene as the player root's character controller is below its standing height, so
// crouching lowers the eyes with the capsule's top, over the same time, and standing up raises
// them again.
class MouseLook : public EntityBehaviour {
 public:
  // ---- tuning (scene data sets these by their names) ----
  Ref<GameObject> m_LookRoot;    // pitches and rolls; required
  Ref<GameObject> m_PlayerRoot;  // yaws
  bool m_Invert = false;         // invert vertical look
  bool m_ShowLockButton = true;
  bool m_CanUnlock = true;
  float m_Sensitivity = 5;
  int32_t m_SmoothSteps = 10;   // samples averaged, kept within 1..20
  float m_SmoothWeight = 0.4f;  // weight decay of older samples, kept within 0..1
  float m_RollAngle = 10;       // degrees of roll at full horizontal look input
  float m_RollSpeed = 3;
  Vector2 m_DefaultLookLimits{-60, 90};  // least and greatest pitch, degrees
  std::string AxisXName = "Mouse X";
  std::string AxisYName = "Mouse Y";

  static constexpr const char* TOUCH_AXIS_X = "TouchPad X";
  static constexpr const char* TOUCH_AXIS_Y = "TouchPad Y";

  // Pitch (x) and yaw (y) of the view, degrees.
  const Vector2& LookAngles() const { return m_LookAngles; }
  // The smoothed look input applied in the last step.
  const Vector2& CurrentMouseLook() const { return m_CurrentMouseLook; }
  float CurrentRollAngle() const { return m_CurrentRollAngle; }
  bool InventoryIsOpen() const { return m_InventoryIsOpen; }
  // How far the look root stands below its place in the scene (metres; 0 standing).
  float EyeDrop() const { return _eyeDrop; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  PlayerEventHandler* Player();
  void OnChanged_InventoryState();
  bool CanLook(PlayerEventHandler& player, const InputSystem& input) const;
  void LookAround(PlayerEventHandler& player, const InputSystem& input);
  // Picks this step's look input (pitch, yaw); answers the factor on the sensitivity.
  float ChooseLookInput(PlayerEventHandler& player, const InputSystem& input);
  void SmoothLookInput();
  void FollowBodyHeight();

  float m_CurrentRollAngle = 0;
  bool m_InventoryIsOpen = false;
  Vector2 m_LookAngles{0};
  int64_t m_LastLookFrame = -1;
  Vector2 m_CurrentMouseLook{0};
  std::deque<Vector2> m_SmoothBuffer;
  Vector2 _targetLook{0};
  Ref<PlayerEventHandler> _player;
  Ref<InventoryController> _inventory;
  ListenerId _inventoryListener = 0;
  Ref<CharacterController> _body;
  Ref<CCDrivenController> _movement;
  Vector3 _standingEye{0};
  float _eyeDrop = 0;
};

}  // namespace drovanel
