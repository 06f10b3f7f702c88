#include "firstperson/CCDrivenController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "core/IGameActionsScreen.h"
#include "core/IWaterQuery.h"
#include "core/GameEvents.h"
#include "items/InventoryController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

const Vector3 UP(0, 1, 0);
// The sine of the steepest downward view that still climbs a ladder up (about ten degrees).
constexpr float LEVEL_ON_LADDER = 0.17f;

DROVANEL_LOGGER_AS(CCDrivenControllerLog, "CCDrivenController");

// Degrees between two directions; 0 when either has no length.
float AngleBetween(const Vector3& a, const Vector3& b) {
  const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (!(lengths > 1e-15f)) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)));
}

Vector3 Lerp(const Vector3& from, const Vector3& to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The rotation that turns direction `from` onto direction `to`; none when either has no length.
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float fl = glm::length(from), tl = glm::length(to);
  if (fl < 1e-6f || tl < 1e-6f) return Quaternion(1, 0, 0, 0);
  const Vector3 a = from / fl, b = to / tl;
  const float cosine = std::clamp(glm::dot(a, b), -1.f, 1.f);
  Vector3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    if (cosine > 0) return Quaternion(1, 0, 0, 0);
    // Opposite directions: half a turn about any axis square to them.
    axis = glm::cross(a, std::abs(a.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
  }
  return glm::angleAxis(std::acos(cosine), glm::normalize(axis));
}

}  // namespace

float CCDrivenController::CalculateJumpSpeed(float heightToReach) const {
  return std::sqrt(2 * m_Gravity * heightToReach);
}

bool CCDrivenController::CheckForObstacles(bool checkAbove, float maxDistance) const {
  const CharacterController* controller = m_Controller.Get();
  if (!controller) return false;
  Vector3 origin = GetTransform().Position();
  if (checkAbove) origin += UP * controller->Height();
  const Vector3 direction = checkAbove ? UP : -UP;
  return Physics::SphereCast(origin, controller->Radius(), direction, maxDistance, Physics::ALL_LAYERS,
                             QueryTriggerInteraction::Ignore)
      .has_value();
}

Transform* CCDrivenController::LadderInUse() {
  PlayerEventHandler* player = Player();
  if (!player) return nullptr;
  // A ladder that was destroyed while the player stood in it never reports the player leaving.
  auto& ladders = player->NearLadders;
  while (!ladders.empty()) {
    if (GameObject* ladder = ladders.front().Get()) return &ladder->GetTransform();
    ladders.pop_front();
  }
  return nullptr;
}

bool CCDrivenController::InventoryIsOpen() const {
  const InventoryController* inventory = _inventory.Get();
  return inventory && !inventory->IsClosed();
}

void CCDrivenController::Start() {
  m_Controller = GetComponent<CharacterController>();
  PlayerEventHandler* player = Player();
  if (!m_Controller || !player) {
    CCDrivenControllerLog().ErrF(
        "{0}: CCDrivenController needs a CharacterController on its object and a PlayerEventHandler; "
        "the player can't move",
        Name());
    SetEnabled(false);
    return;
  }
  m_UncrouchedHeight = m_Controller->Height();
  _inventory = InventoryController::Instance();

  // Activity tryers stay with the hub for its whole life: each one holds a weak handle and
  // refuses once this component is gone.
  const Ref<CCDrivenController> self(this);
  player->Jump.AddStartTryer([self] { return self && self->TryStart_Jump(); });
  player->Run.AddStartTryer([self] { return self && self->TryStart_Run(); });
  player->Crouch.AddStartTryer([self] { return self && self->TryStart_Crouch(); });
  player->Crouch.AddStopTryer([self] { return self && self->TryStop_Crouch(); });
  _sleepListener = player->Sleep.AddStartListener(this, &CCDrivenController::On_SleepStart);
  _registered = true;
}

void CCDrivenController::OnDestroy() {
  if (!_registered) return;
  if (PlayerEventHandler* player = m_Player.Get()) player->Sleep.RemoveStartListener(_sleepListener);
  _registered = false;
}

void CCDrivenController::On_SleepStart() { m_CurrentVelocity = Vector3(0); }

void CCDrivenController::Update() {
  PlayerEventHandler* player = Player();
  CharacterController* controller = m_Controller.Get();
  if (!player || !controller) return;
  const float dt = GetWorld().GetClock().DeltaTime();

  m_LastCollisionFlags = controller->Move(FrameMotion(*controller, dt));
  // The move may have destroyed things through the contact calls; look everything up again.
  controller = m_Controller.Get();
  player = Player();
  if (!player || !controller) return;

  if (HasFlag(m_LastCollisionFlags, CollisionFlags::Below) && !m_PreviouslyGrounded) {
    if (player->Jump.Active()) player->Jump.ForceStop();
    player->Land.Send(std::abs(player->Velocity.Get().y));
  }

  const bool grounded = controller->IsGrounded();
  player->IsGrounded.Set(grounded);
  player->Velocity.Set(controller->Velocity());
  if (grounded) CountWalkedDistance(controller->Velocity(), dt);
  UpdateWater(grounded);

  if (Transform* ladder = LadderInUse()) {
    if (player->Walk.Active()) player->Walk.ForceStop();
    if (player->Run.Active()) player->Run.ForceStop();
    if (player->Crouch.Active()) player->Crouch.TryStop();
    if (player->Jump.Active() && m_JumpedFrom == JumpedFrom::Ground) player->Jump.ForceStop();
    UpdateLadderMovement(*player, *controller, *ladder, dt);
  } else if (_swimming) {
    if (player->Walk.Active()) player->Walk.ForceStop();
    if (player->Run.Active()) player->Run.ForceStop();
    UpdateSwimming(*player, dt);
  } else if (grounded) {
    if (!player->Jump.Active()) UpdateGroundMovement(*player, *controller, dt);
  } else {
    if (player->Walk.Active()) player->Walk.ForceStop();
    if (player->Run.Active()) player->Run.ForceStop();
    UpdateFalling(*player, dt);
  }

  // A tuning value or input that is not a number must not leave the body stuck with a velocity
  // the controller refuses every frame.
  if (!std::isfinite(m_CurrentVelocity.x) || !std::isfinite(m_CurrentVelocity.y) ||
      !std::isfinite(m_CurrentVelocity.z)) {
    if (!_reportedBadVelocity)
      CCDrivenControllerLog().ErrF("{0}: the movement velocity is not a number (check the tuning fields); it is reset",
                                   Name());
    _reportedBadVelocity = true;
    m_CurrentVelocity = Vector3(0);
    m_SlideVelocity = Vector3(0);
  }

  m_PreviouslyGrounded = grounded;
}

Vector3 CCDrivenController::FrameMotion(const CharacterController& controller, float deltaTime) {
  Vector3 motion = m_CurrentVelocity * deltaTime;
  // In the air the body falls by the frame's share of gravity as well: the speed gained during
  // the frame (added after the move) carries it on average half as far as the whole gain would.
  // Without that, a long frame (a hitch, say while a screen opens) kept the body up for the whole
  // frame at its old speed and then gave it the full speed of the frame's fall: about a metre more
  // fall for a third of a second, and the landing hurt. With it the path, and the landing speed,
  // are the same for any frame length.
  const bool airborne = !controller.IsGrounded() || m_CurrentVelocity.y > 0;
  // A swimmer is held by the water, not pulled by gravity.
  if (airborne && !_swimming && !LadderInUse()) motion.y -= 0.5f * m_Gravity * deltaTime * deltaTime;
  return motion;
}

Vector2 CCDrivenController::ClampedInput(const PlayerEventHandler& player) const {
  Vector2 input = player.MovementInput.Get();
  if (!std::isfinite(input.x) || !std::isfinite(input.y)) return Vector2(0);
  const float length = glm::length(input);
  if (length > 1) input /= length;
  return input;
}

void CCDrivenController::CountWalkedDistance(const Vector3& velocity, float deltaTime) {
  _walkedSinceEvent += std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z) * deltaTime;
  if (_walkedSinceEvent < WALKED_EVENT_METRES) return;
  _walkedSinceEvent = 0;
  FireGameEvent(GetWorld(), game_events::PLAYER_MOVED);
}

void CCDrivenController::CalculateDesiredVelocity(PlayerEventHandler& player, const Vector2& input) {
  if (glm::length(input) == 0) {
    m_DesiredSpeed = 0;
    m_DesiredVelocity = Vector3(0);
    return;
  }
  const Vector3 direction = GetTransform().TransformDirection(Vector3(input.x, 0, input.y));
  m_DesiredSpeed = m_ForwardSpeed * player.MovementSpeedFactor.Get();
  if (std::abs(input.x) > 0.75f) m_DesiredSpeed = m_SidewaysSpeed;
  if (input.y < 0) m_DesiredSpeed = m_BackwardSpeed;
  if (player.Run.Active() && (m_DesiredSpeed == m_ForwardSpeed || m_DesiredSpeed == m_SidewaysSpeed))
    m_DesiredSpeed *= m_RunSpeedMultiplier;
  if (player.Crouch.Active()) m_DesiredSpeed *= m_CrouchSpeedMultiplier;
  m_DesiredVelocity = direction * m_DesiredSpeed;
}

void CCDrivenController::ApproachTarget(const Vector3& target, float deltaTime) {
  const float rate = glm::dot(target, target) > 0 ? m_Acceleration : m_Damping;
  m_CurrentVelocity = Lerp(m_CurrentVelocity, target, rate * deltaTime);
}

void CCDrivenController::UpdateGroundMovement(PlayerEventHandler& player, CharacterController& controller,
                                              float deltaTime) {
  const Vector2 input = ClampedInput(player);
  CalculateDesiredVelocity(player, input);
  Vector3 target = InventoryIsOpen() ? Vector3(0) : m_DesiredVelocity;

  const float slope = AngleBetween(UP, m_LastSurfaceNormal);
  target *= m_SlopeMultiplier.Evaluate(slope / controller.SlopeLimit());
  target *= WadingFactor();

  ApproachTarget(target, deltaTime);

  const float targetSquared = glm::dot(target, target);
  if (targetSquared > 0.1f && !player.Run.Active())
    player.Walk.ForceStart();
  else if (targetSquared < 0.1f || player.Run.Active())
    player.Walk.ForceStop();

  if (player.Run.Active() && (player.Stamina.Get() == 0 || input.y < 0 || m_DesiredSpeed == 0)) player.Run.ForceStop();

  if (m_EnableSliding) {
    if (slope <= m_SlideLimit)
      m_SlideVelocity = Lerp(m_SlideVelocity, Vector3(0), 10 * deltaTime);
    else
      m_SlideVelocity += (m_LastSurfaceNormal - UP) * m_SlidingSpeed * deltaTime;
    m_CurrentVelocity += m_SlideVelocity;
  }

  if (!player.Jump.Active()) m_CurrentVelocity.y = -m_AntiBumpFactor;
}

void CCDrivenController::UpdateFalling(PlayerEventHandler& player, float deltaTime) {
  // Walking off an edge: start falling from rest rather than with the anti-bump speed.
  if (m_PreviouslyGrounded && !player.Jump.Active()) m_CurrentVelocity.y = 0;
  m_CurrentVelocity += m_DesiredVelocity * m_Acceleration * m_AirControl * deltaTime;
  m_CurrentVelocity.y -= m_Gravity * deltaTime;
}

void CCDrivenController::UpdateLadderMovement(PlayerEventHandler& player, CharacterController& controller,
                                              Transform& ladder, float deltaTime) {
  const Vector2 input = ClampedInput(player);
  const Vector3 look = player.LookDirection.Get();
  const float d = glm::dot(ladder.Forward(), look);
  const bool movingAway = (d >= 0 && input.y < 0) || (d < 0 && input.y > 0);

  Vector3 target(0);
  if (controller.IsGrounded() && movingAway) {
    target = GetTransform().Forward() * input.y * 3.f;
  } else {
    const Vector3 right = ladder.Right();
    Vector3 across = right * input.x * m_SpeedOnLadder / 2.f;
    if (d < 0) across = -across;
    // Only the sideways input moves the climber sideways: looking at the ladder from an angle
    // still climbs straight, at the ladder's speed, rather than drifting off its side.
    Vector3 along = look - right * glm::dot(look, right);
    const float alongLength = glm::length(along);
    along = alongLength > 0.1f ? along / alongLength : Vector3(0);
    Vector3 v = across + along * input.y * m_SpeedOnLadder;
    // Whatever part of the move is not sideways goes along the ladder: up, or down when the
    // player pushes towards the ground. A view within about ten degrees of level counts as level
    // (up), so a level view's slightest wobble never turns the climb round.
    const Vector3 inPlane = v - right * glm::dot(v, right);
    const float sign = v.y >= -LEVEL_ON_LADDER * glm::length(inPlane) ? 1.f : -1.f;
    v = FromToRotation(inPlane, ladder.Up() * sign) * v;
    if (glm::length(input) > 0) v += ladder.Forward();
    target = v;
  }
  if (InventoryIsOpen()) target = Vector3(0);

  m_DesiredVelocity = target;
  ApproachTarget(target, deltaTime);
}

void CCDrivenController::UpdateWater(bool grounded) {
  const IWaterQuery* water = GetWorld().Services().Find<IWaterQuery>();
  const Vector3 feet = GetTransform().Position();
  const std::optional<WaterSample> sample = water ? water->WaterAt(feet) : std::nullopt;
  _waterDepth = sample ? std::max(sample->surfaceHeight - feet.y, 0.f) : 0.f;
  _waterCurrent = sample ? sample->current : Vector3(0);
  // Afloat, the body rides about the swimming depth: it stops swimming where its feet find the
  // bottom or the water gets clearly shallower, not each time it bobs a little above the depth.
  // Whatever comes down into the water is held by it from the surface on, so a fall into the sea
  // is slowed before it reaches the bottom.
  const bool deep = _waterDepth > m_SwimDepth;
  const bool afloat = _swimming && !grounded && _waterDepth > m_SwimDepth - 0.25f;
  const bool sinkingIn = !grounded && _waterDepth > 0 && m_CurrentVelocity.y < 0;
  _swimming = deep || afloat || sinkingIn;
}

float CCDrivenController::WadingFactor() const {
  if (!(_waterDepth > 0) || !(m_SwimDepth > 0)) return 1;
  return 1 - (1 - m_WaterSpeedMultiplier) * std::min(_waterDepth / m_SwimDepth, 1.f);
}

void CCDrivenController::UpdateSwimming(PlayerEventHandler& player, float deltaTime) {
  const Vector2 input = ClampedInput(player);
  const Vector3 stroke = GetTransform().TransformDirection(Vector3(input.x, 0, input.y)) * m_SwimSpeed;
  m_DesiredVelocity = InventoryIsOpen() ? Vector3(0) : stroke;
  m_DesiredSpeed = glm::length(m_DesiredVelocity);
  m_SlideVelocity = Vector3(0);

  // Across the water as on land, speeding up towards the stroke and slowing without one, while
  // the current carries the swimmer along.
  const Vector3 target = m_DesiredVelocity + _waterCurrent;
  const float rate = m_DesiredSpeed > 0 ? m_Acceleration : m_Damping;
  const float across = std::clamp(rate * deltaTime, 0.f, 1.f);
  m_CurrentVelocity.x += (target.x - m_CurrentVelocity.x) * across;
  m_CurrentVelocity.z += (target.z - m_CurrentVelocity.z) * across;

  // Up or down towards the floating depth; on the way the water takes up a fall.
  const float rise = std::clamp((_waterDepth - m_SwimDepth) * m_Buoyancy, -m_SwimSpeed, m_SwimSpeed);
  m_CurrentVelocity.y += (rise - m_CurrentVelocity.y) * std::clamp(m_WaterDrag * deltaTime, 0.f, 1.f);
}

void CCDrivenController::Teleport(const Vector3& position) {
  GetTransform().SetPosition(position);
  m_CurrentVelocity = Vector3(0);
  m_SlideVelocity = Vector3(0);
  m_DesiredVelocity = Vector3(0);
  // A landing is measured by the hub's last speed: the fall before the move must not count.
  if (PlayerEventHandler* player = Player()) player->Velocity.Set(Vector3(0));
}

bool CCDrivenController::TryStart_Run() {
  PlayerEventHandler* player = Player();
  const CharacterController* controller = m_Controller.Get();
  if (!player || !controller) return false;
  if (!m_EnableRunning) return false;
  const bool canRun = !InventoryIsOpen() && ClampedInput(*player).y > 0 && player->Stamina.Get() > 0 &&
                      controller->IsGrounded() && !player->Crouch.Active() && !player->Aim.Active();
  if (!canRun) TellRunRefused();
  return canRun;
}

void CCDrivenController::TellRunRefused() {
  if (!_actionsScreen) {
    World* world = World::Current();
    _actionsScreen = world ? world->FindObjectOfType<IGameActionsScreen>(true) : nullptr;
  }
  if (IGameActionsScreen* screen = _actionsScreen.Get()) screen->ProceedCantStartRun();
}

bool CCDrivenController::TryStart_Jump() {
  PlayerEventHandler* player = Player();
  const CharacterController* controller = m_Controller.Get();
  if (!player || !controller) return false;
  if (!m_EnableJumping || !(player->Stamina.Get() > 5)) return false;
  const bool grounded = controller->IsGrounded();
  Transform* ladder = LadderInUse();
  if (!grounded && !ladder) return false;
  if (player->Crouch.Active() && !player->Crouch.TryStop()) return false;

  m_CurrentVelocity.y = 0;
  if (grounded) {
    m_CurrentVelocity += UP * CalculateJumpSpeed(m_JumpHeight);
    m_JumpedFrom = JumpedFrom::Ground;
  } else {
    m_CurrentVelocity += -ladder->Forward() * m_JumpSpeedFromLadder;
    m_JumpedFrom = JumpedFrom::Ladder;
  }
  return true;
}

bool CCDrivenController::TryStart_Crouch() {
  PlayerEventHandler* player = Player();
  const CharacterController* controller = m_Controller.Get();
  if (!player || !controller) return false;
  const float now = GetWorld().GetClock().Time();
  if (!m_EnableCrouching || LadderInUse() || !(now - m_LastTimeToggledCrouching > m_CrouchDuration) ||
      !controller->IsGrounded() || player->Run.Active())
    return false;
  StartHeightChange(m_CrouchHeight);
  m_LastTimeToggledCrouching = now;
  return true;
}

bool CCDrivenController::TryStop_Crouch() {
  const float now = GetWorld().GetClock().Time();
  if (!(now - m_LastTimeToggledCrouching > m_CrouchDuration)) return false;
  if (CheckForObstacles(true, std::abs(m_CrouchHeight - m_UncrouchedHeight))) return false;
  StartHeightChange(m_UncrouchedHeight);
  m_LastTimeToggledCrouching = now;
  return true;
}

void CCDrivenController::StartHeightChange(float targetHeight) {
  // Toggles are at least a height change apart, so the last change has normally finished; if a
  // frame hitch left it running, the new one takes over from where it got to.
  if (_heightRoutine) StopRoutine(_heightRoutine);
  _heightRoutine = StartRoutine(C_SetHeight(targetHeight));
}

Routine CCDrivenController::C_SetHeight(float targetHeight) {
  const CharacterController* start = m_Controller.Get();
  if (!start) co_return;
  const float duration = m_CrouchDuration > 0 ? m_CrouchDuration : std::numeric_limits<float>::min();
  const float speed = std::abs(targetHeight - start->Height()) / duration;
  while (true) {
    CharacterController* controller = m_Controller.Get();
    if (!controller || std::abs(targetHeight - controller->Height()) <= std::numeric_limits<float>::denorm_min())
      co_return;
    const float height = MoveTowards(controller->Height(), targetHeight, speed * GetWorld().GetClock().DeltaTime());
    controller->SetHeight(height);
    controller->SetCenter(UP * (height / 2.f));
    co_await NextFrame();
  }
}

void CCDrivenController::OnTriggerEnter(Collider& other) {
  if (!other.Object().CompareTag(LADDER_TAG)) return;
  if (PlayerEventHandler* player = Player()) player->NearLadders.push_back(Ref<GameObject>(&other.Object()));
}

void CCDrivenController::OnTriggerExit(Collider& other) {
  if (!other.Object().CompareTag(LADDER_TAG)) return;
  PlayerEventHandler* player = Player();
  if (player && !player->NearLadders.empty()) player->NearLadders.pop_front();
}

void CCDrivenController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  m_LastSurfaceNormal = hit.normal;
  Rigidbody* body = hit.rigidbody.Get();
  const CharacterController* controller = m_Controller.Get();
  if (!body || !controller) return;
  const float speed = glm::length(controller->Velocity());
  body->AddForceAtPosition((hit.moveDirection + UP * 0.35f) * m_PushForce * speed, hit.point);
}

DROVANEL_COMPONENT(CCDrivenController);
void CCDrivenController::Register(ComponentRegistry& registry) {
  registry.Register<CCDrivenController>("CCDrivenController")
      .Field("m_Acceleration", &CCDrivenController::m_Acceleration)
      .Field("m_Damping", &CCDrivenController::m_Damping)
      .Field("m_AirControl", &CCDrivenController::m_AirControl)
      .Field("m_ForwardSpeed", &CCDrivenController::m_ForwardSpeed)
      .Field("m_SidewaysSpeed", &CCDrivenController::m_SidewaysSpeed)
      .Field("m_BackwardSpeed", &CCDrivenController::m_BackwardSpeed)
      .Setter("m_SlopeMultiplier", &CCDrivenController::SetSlopeMultiplier)
      .Field("m_AntiBumpFactor", &CCDrivenController::m_AntiBumpFactor)
      .Field("m_EnableRunning", &CCDrivenController::m_EnableRunning)
      .Field("m_RunSpeedMultiplier", &CCDrivenController::m_RunSpeedMultiplier)
      .Field("m_EnableJumping", &CCDrivenController::m_EnableJumping)
      .Field("m_JumpHeight", &CCDrivenController::m_JumpHeight)
      .Field("m_JumpSpeedFromLadder", &CCDrivenController::m_JumpSpeedFromLadder)
      .Field("m_EnableCrouching", &CCDrivenController::m_EnableCrouching)
      .Field("m_CrouchSpeedMultiplier", &CCDrivenController::m_CrouchSpeedMultiplier)
      .Field("m_CrouchHeight", &CCDrivenController::m_CrouchHeight)
      .Field("m_CrouchDuration", &CCDrivenController::m_CrouchDuration)
      .Field("m_SpeedOnLadder", &CCDrivenController::m_SpeedOnLadder)
      .Field("m_EnableSliding", &CCDrivenController::m_EnableSliding)
      .Field("m_SlideLimit", &CCDrivenController::m_SlideLimit)
      .Field("m_SlidingSpeed", &CCDrivenController::m_SlidingSpeed)
      .Field("m_PushForce", &CCDrivenController::m_PushForce)
      .Field("m_Gravity", &CCDrivenController::m_Gravity)
      .Field("m_WaterSpeedMultiplier", &CCDrivenController::m_WaterSpeedMultiplier)
      .Field("m_SwimDepth", &CCDrivenController::m_SwimDepth)
      .Field("m_SwimSpeed", &CCDrivenController::m_SwimSpeed)
      .Field("m_Buoyancy", &CCDrivenController::m_Buoyancy)
      .Field("m_WaterDrag", &CCDrivenController::m_WaterDrag);
}

}  // namespace drovanel
