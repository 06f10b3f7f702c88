/*
 * Turns the player's view and body from look input or towards a target, and lowers the eyes as the
 * body crouches. Start takes the starting angles and the standing eye position from the scene, so
 * it must run before the updates. In each physics step where looking is allowed, FixedUpdate
 * chooses an input, smooths it, adds it to the stored angles and writes these to the look root and
 * the body. LateUpdate then fits the eye height to the character controller. The inventory's state
 * decides whether the cursor is free, and a free cursor stops manual looking with keyboard and
 * mouse.
 */
#include "firstperson/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "storage/GameSettings.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(MouseLookLog, "MouseLook", Color{1, 0, 1, 1});

// Whether a handle refers to a live component (the target types need not be known here).
template <class T>
bool IsSet(const Ref<T>& ref) {
  // A handle can keep its id after its component is gone, so the id must also resolve.
  return ref.Id() && detail::ResolveComponent(ref.Id()) != nullptr;
}

float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }

}  // namespace

PlayerEventHandler* MouseLook::Player() {
  // The hub is looked up again whenever the cached handle is empty; an entity that is not a player
  // gives null.
  if (PlayerEventHandler* player = _player.Get()) return player;
  _player = dynamic_cast<PlayerEventHandler*>(Entity());
  return _player.Get();
}

void MouseLook::Start() {
  if (!m_LookRoot) {
    MouseLookLog().ErrF("{0}: Assign the look root in the inspector!", Object().Name());
    SetEnabled(false);
    return;
  }
  InputSystem& input = InputSystem::Of(GetWorld());
  if (input.Type() == InputType::Mobile) {
    AxisXName = TOUCH_AXIS_X;
    AxisYName = TOUCH_AXIS_Y;
  }

  // Carry on from the turn the scene gave the body and the view.
  const Vector3 view = m_LookRoot->GetTransform().LocalRotation() * Vector3(0, 0, 1);
  // Positive pitch looks down: a view direction with y = -0.5 gives 30 degrees. The clamp keeps
  // rounding errors out of asin's undefined range.
  m_LookAngles.x = glm::degrees(std::asin(std::clamp(-view.y, -1.f, 1.f)));
  if (GameObject* body = m_PlayerRoot.Get()) {
    const Vector3 facing = body->GetTransform().LocalRotation() * Vector3(0, 0, 1);
    // Yaw is measured from +z towards +x, so a body facing (1, 0, 0) starts at 90 degrees.
    m_LookAngles.y = glm::degrees(std::atan2(facing.x, facing.z));
    _body = body->GetComponent<CharacterController>();
    _movement = body->GetComponent<CCDrivenController>();
  }
  // The fixed reference for crouching. FollowBodyHeight subtracts from this position rather than
  // from the current one, so drops don't add up.
  _standingEye = m_LookRoot->GetTransform().LocalPosition();

  if (InventoryController* inventory = InventoryController::Instance()) {
    _inventory = inventory;
    _inventoryListener = inventory->State.AddChangeListener(this, &MouseLook::OnChanged_InventoryState);
    m_InventoryIsOpen = !inventory->IsClosed();
  }
  // With keyboard and mouse the game starts looking around, unless it starts in the inventory.
  if (input.Type() == InputType::Standalone && !m_InventoryIsOpen) {
    input.SetCursorVisible(false);
    input.SetCursorLockState(CursorLockMode::Locked);
  }
}

void MouseLook::OnDestroy() {
  // The listener calls into this component and must be removed with it; the weak handle covers an
  // inventory that was destroyed first.
  if (InventoryController* inventory = _inventory.Get()) inventory->State.RemoveChangeListener(_inventoryListener);
  _inventory.Reset();
}

void MouseLook::OnChanged_InventoryState() {
  const InventoryController* inventory = _inventory.Get();
  if (!inventory) return;
  InputSystem& input = InputSystem::Of(GetWorld());
  m_InventoryIsOpen = !inventory->IsClosed();
  input.SetCursorVisible(m_InventoryIsOpen);
  input.SetCursorLockState(m_InventoryIsOpen ? CursorLockMode::None : CursorLockMode::Locked);
}

// Looking by hand needs an unlocked view and a player who is awake and alive, and with keyboard
// and mouse also a locked cursor. An automatic action with a live target passes regardless of
// these conditions.
bool MouseLook::CanLook(PlayerEventHandler& player, const InputSystem& input) const {
  const bool free = !player.ViewLocked.Get() && !player.Sleep.Active() && player.Health.Current() > 0;
  // The automatic action turns the view towards its target with any controls.
  const bool autocraftTarget =
      player.Autocraft.Active() && (IsSet(player.AutocraftObject.Get()) || IsSet(player.AutocraftEnemy.Get()));
  if (input.Type() == InputType::Mobile) return free || autocraftTarget;
  return (free && input.CursorLockState() == CursorLockMode::Locked) || autocraftTarget;
}

void MouseLook::FixedUpdate() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  const InputSystem& input = InputSystem::Of(GetWorld());
  if (CanLook(*player, input)) LookAround(*player, input);
  // Runs after the look, so a change to ViewLocked made here counts from the next physics step.
  // With touch controls this component leaves the channel alone.
  if (input.Type() == InputType::Standalone) {
    // Choosing a building piece holds the view still; so does a free cursor.
    const bool locked = input.CursorLockState() == CursorLockMode::Locked;
    player->ViewLocked.Set(locked ? player->SelectBuildable.Active() : true);
  }
}

void MouseLook::LateUpdate() { FollowBodyHeight(); }

void MouseLook::FollowBodyHeight() {
  // After the frame's routines, so the eyes move with this frame's step of a height change.
  const CharacterController* body = _body.Get();
  const CCDrivenController* movement = _movement.Get();
  GameObject* lookRoot = m_LookRoot.Get();
  if (!body || !movement || !lookRoot) return;
  const float standing = movement->UncrouchedHeight();
  if (!(standing > 0) || !std::isfinite(body->Height())) return;
  // A standing height of 1.8 and a current height of 1.2 lower the eyes by 0.6. A body taller than
  // its standing height gives 0, so the eyes never rise above their starting place.
  const float drop = std::clamp(standing - body->Height(), 0.f, standing);
  if (drop == _eyeDrop) return;
  _eyeDrop = drop;
  lookRoot->GetTransform().SetLocalPosition(_standingEye - Vector3(0, drop, 0));
}

// Fills _targetLook, with pitch in x and yaw in y, and returns a factor for the sensitivity. The
// first matching case wins, so the order is a priority: attack, assisted aim, interaction,
// automatic action, then the player's own axes. Shifts hold yaw in x and pitch in y, hence the
// swaps.
float MouseLook::ChooseLookInput(PlayerEventHandler& player, const InputSystem& input) {
  const Vector2 aimShift = player.AimTargetShift.Get();
  const bool aimTarget = IsSet(player.AimTarget.Get());
  if (player.IsAttacking.Get() && !player.Autocraft.Active()) {
    // An attack corrects only the yaw; pitch input is zero, and the player's axes are not read
    // while it lasts.
    _targetLook = Vector2(0, aimShift.x);
    return 2.5f;
  }
  if (player.Aim.Active() && RpgData::UseAimAssist().Get() && aimTarget) {
    _targetLook = Vector2(aimShift.y, aimShift.x);
    return 10;
  }
  if (player.Interact.Active() && aimTarget) {
    _targetLook = Vector2(aimShift.y, aimShift.x);
    return 2.5f;
  }
  if (player.Autocraft.Active() && (IsSet(player.AutocraftObject.Get()) || IsSet(player.AutocraftEnemy.Get()))) {
    const Vector2 shift = player.AutocraftObjectShift.Get();
    _targetLook = Vector2(shift.y, shift.x);
    return 1;
  }
  _targetLook = Vector2(input.GetAxisRaw(AxisYName), input.GetAxisRaw(AxisXName));
  return 1;
}

void MouseLook::SmoothLookInput() {
  const size_t steps = static_cast<size_t>(std::clamp(m_SmoothSteps, 1, 20));
  const float weight = std::clamp(m_SmoothWeight, 0.f, 1.f);
  while (m_SmoothBuffer.size() > steps) m_SmoothBuffer.pop_front();
  // Pushing after the trim leaves up to steps + 1 samples, and the loop below skips the oldest, so
  // at most `steps` of them count. The very first sample is alone in the buffer and gives no
  // movement.
  m_SmoothBuffer.push_back(_targetLook);

  // Newer samples weigh more; the decay is set per 60th of a second, whatever the physics step.
  const float decay = weight / (GetWorld().GetClock().FixedDeltaTime() * 60.f);
  Vector2 sum(0);
  float total = 0;
  float w = 1;
  // Walks from the newest sample back. With a weight of 0.6 and a physics step of 0.02 s the decay
  // is 0.5, so three counted samples weigh 1, 0.5 and 0.25 and their sum is divided by 1.75.
  for (size_t i = m_SmoothBuffer.size() - 1; i > 0; --i) {
    sum += m_SmoothBuffer[i] * w;
    total += w;
    w *= decay;
  }
  m_CurrentMouseLook = sum / std::max(1.f, total);
}

void MouseLook::LookAround(PlayerEventHandler& player, const InputSystem& input) {
  float sensitivity = m_Sensitivity * (RpgData::ControlsSensitivity().Get() + 1);
  sensitivity *= ChooseLookInput(player, input);
  // A value that is not finite must be stopped here: once added to the look angles it would remain
  // there, as neither the wrap nor the clamp removes a NaN.
  if (!std::isfinite(_targetLook.x) || !std::isfinite(_targetLook.y)) _targetLook = Vector2(0);

  const int64_t frame = GetWorld().GetClock().FrameCount();
  // Several physics steps can fall in one frame. Only the first adds a sample, but each one turns
  // the view by the smoothed result.
  if (m_LastLookFrame != frame) {
    m_LastLookFrame = frame;
    SmoothLookInput();
  }

  // The player's inversion turns round whatever the scene chose.
  const bool invert = m_Invert != GameSettings::Get().Toggle(Setting::InvertLook);
  // As positive pitch looks down, the uninverted sign is negative, so that a positive axis value
  // looks up. Two inversions cancel out.
  m_LookAngles.x += sensitivity * m_CurrentMouseLook.x * (invert ? 1.f : -1.f);
  m_LookAngles.y += sensitivity * m_CurrentMouseLook.y;

  float pitch = m_LookAngles.x;
  // Takes off one full turn before the limits apply, so 370 becomes 10 rather than being cut to
  // the upper limit.
  if (pitch > 360) pitch -= 360;
  if (pitch < -360) pitch += 360;
  // std::clamp needs a lower bound no greater than the upper. If the limits are set the wrong way
  // round, the pitch stays at the first one. Yaw has no limits.
  m_LookAngles.x = std::clamp(pitch, m_DefaultLookLimits.x, std::max(m_DefaultLookLimits.x, m_DefaultLookLimits.y));

  const float step = GetWorld().GetClock().FixedDeltaTime();
  const float rollInput = std::isfinite(player.LookInput.Get().x) ? player.LookInput.Get().x : 0.f;
  // Covers a share of the remaining roll in each step: with a step of 0.02 s and a roll speed of
  // 5, a tenth. The roll fades out the same way when the input returns to 0.
  m_CurrentRollAngle = Lerp(m_CurrentRollAngle, rollInput * m_RollAngle, step * m_RollSpeed);

  GameObject* lookRoot = m_LookRoot.Get();
  if (!lookRoot) return;
  // The look root carries pitch and roll and the body carries yaw, so turning sideways also turns
  // the player. Roll is applied first, about the view axis, and then tilted by the pitch.
  lookRoot->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(m_LookAngles.x), Vector3(1, 0, 0)) *
                                            glm::angleAxis(glm::radians(m_CurrentRollAngle), Vector3(0, 0, 1)));
  if (GameObject* body = m_PlayerRoot.Get())
    body->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(m_LookAngles.y), Vector3(0, 1, 0)));
  // Read after both rotations are written, so that a look root below the body reports a direction
  // with this step's yaw in it.
  player.LookDirection.Set(lookRoot->GetTransform().Forward());
}

DROVANEL_COMPONENT(MouseLook);
void MouseLook::Register(ComponentRegistry& registry) {
  registry.Register<MouseLook>("MouseLook")
      .Field("m_LookRoot", &MouseLook::m_LookRoot)
      .Field("m_PlayerRoot", &MouseLook::m_PlayerRoot)
      .Field("m_Invert", &MouseLook::m_Invert)
      .Field("m_ShowLockButton", &MouseLook::m_ShowLockButton)
      .Field("m_CanUnlock", &MouseLook::m_CanUnlock)
      .Field("m_Sensitivity", &MouseLook::m_Sensitivity)
      .Field("m_SmoothSteps", &MouseLook::m_SmoothSteps)
      .Field("m_SmoothWeight", &MouseLook::m_SmoothWeight)
      .Field("m_RollAngle", &MouseLook::m_RollAngle)
      .Field("m_RollSpeed", &MouseLook::m_RollSpeed)
      .Field("m_DefaultLookLimits", &MouseLook::m_DefaultLookLimits)
      .Field("AxisXName", &MouseLook::AxisXName)
      .Field("AxisYName", &MouseLook::AxisYName);
}

}  // namespace drovanel
