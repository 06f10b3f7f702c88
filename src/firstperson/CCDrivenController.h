#pragma once
#include "core/hub/Activity.h"
#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "firstperson/FloatCurve.h"
#include "firstperson/JumpedFrom.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/IPhysicsReceiver.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class IGameActionsScreen;
class InventoryController;
class PlayerEventHandler;
class Transform;

// Moves the player's body with the capsule character controller on the same object: walking
// with acceleration and damping, running, jumping, crouching with a timed height change,
// climbing ladders, sliding down steep slopes, falling, reporting landings (the hub's Land) and
// pushing the rigid bodies it runs into. It takes its requests through the player's hub (the
// Run, Jump and Crouch activities, MovementInput, MovementSpeedFactor) and publishes IsGrounded
// and Velocity there every frame.
//
// Ladders are trigger volumes tagged "Ladder": entering one puts it at the back of the hub's
// NearLadders queue, leaving one takes the front entry out; the ladder in use is the front one.
//
// Water is what the world's IWaterQuery says is there: the player wades through shallow water
// and swims in deep water (see the water tuning below); with no such service it is dry land.
class CCDrivenController : public PlayerBehaviour, public IPhysicsReceiver {
 public:
  static constexpr const char* LADDER_TAG = "Ladder";

  // ---- tuning (scene data sets these by their names) ----
  float m_Acceleration = 5;  // approach to a non-zero target velocity; also scales air control
  float m_Damping = 8;       // approach to a zero target velocity
  float m_AirControl = 0.15f;
  float m_ForwardSpeed = 4;
  float m_SidewaysSpeed = 3.5f;
  float m_BackwardSpeed = 3;
  // Speed factor by the slope of the ground, sampled at slope angle / the controller's slope limit.
  FloatCurve m_SlopeMultiplier = FloatCurve::Constant(1);
  float m_AntiBumpFactor = 1;  // downward speed kept while on the ground
  bool m_EnableRunning = true;
  float m_RunSpeedMultiplier = 1.8f;
  bool m_EnableJumping = true;
  float m_JumpHeight = 1;
  float m_JumpSpeedFromLadder = 5;
  bool m_EnableCrouching = true;
  float m_CrouchSpeedMultiplier = 0.7f;
  float m_CrouchHeight = 1;
  float m_CrouchDuration = 0.3f;  // seconds of a height change, and the least time between toggles
  float m_SpeedOnLadder = 1;
  bool m_EnableSliding = true;
  float m_SlideLimit = 32;  // degrees: steeper ground makes the player slide
  float m_SlidingSpeed = 15;
  float m_PushForce = 60;
  float m_Gravity = 20;
  // In water (the world's IWaterQuery): wading slows walking, down to m_WaterSpeedMultiplier
  // with the feet m_SwimDepth under the surface; deeper than that the player swims, floating
  // with the feet m_SwimDepth under (m_Buoyancy: how fast per metre of depth it rises or sinks
  // back there; m_WaterDrag: how fast, per second, the water takes up a fall), at m_SwimSpeed
  // and carried by the current. Swimming is neither walking nor standing: no runs, no jumps.
  float m_WaterSpeedMultiplier = 0.55f;
  float m_SwimDepth = 1.3f;
  float m_SwimSpeed = 2.2f;
  float m_Buoyancy = 2.5f;
  float m_WaterDrag = 5;

  // The launch speed that lifts the player `heightToReach` metres under this gravity.
  float CalculateJumpSpeed(float heightToReach) const;
  // A ball of the controller's radius cast from the player's feet (from the top of the capsule
  // when checking above) up or down over `maxDistance`: whether anything solid is in the way.
  bool CheckForObstacles(bool checkAbove, float maxDistance) const;

  // The tryers of the hub's activities, registered on the first frame.
  bool TryStart_Run();
  bool TryStart_Jump();
  bool TryStart_Crouch();
  bool TryStop_Crouch();

  // ---- state, for the rest of the player and for tests ----
  const Vector3& CurrentVelocity() const { return m_CurrentVelocity; }
  const Vector3& SlideVelocity() const { return m_SlideVelocity; }
  const Vector3& DesiredVelocity() const { return m_DesiredVelocity; }
  float DesiredSpeed() const { return m_DesiredSpeed; }
  const Vector3& LastSurfaceNormal() const { return m_LastSurfaceNormal; }
  CollisionFlags LastCollisionFlags() const { return m_LastCollisionFlags; }
  float UncrouchedHeight() const { return m_UncrouchedHeight; }
  JumpedFrom GetJumpedFrom() const { return m_JumpedFrom; }
  // The ladder in use (the front of the hub's queue), or null when no ladder is near.
  Transform* LadderInUse();
  // How far the feet were under the water's surface in the last frame (0 on dry land), and
  // whether the player was swimming (in deep water, or coming down through any water).
  float WaterDepth() const { return _waterDepth; }
  bool IsSwimming() const { return _swimming; }

  // Puts the body at `position`, at rest: no speed kept from before, so arriving there is no
  // landing from the fall that came before.
  void Teleport(const Vector3& position);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetSlopeMultiplier(const std::vector<Vector2>& keys) { m_SlopeMultiplier.SetKeys(keys); }
  bool InventoryIsOpen() const;
  // This frame's move: the velocity's, and under gravity the fall within the frame.
  Vector3 FrameMotion(const CharacterController& controller, float deltaTime);
  Vector2 ClampedInput(const PlayerEventHandler& player) const;
  void CalculateDesiredVelocity(PlayerEventHandler& player, const Vector2& input);
  // Tells the game's events a walked metre at a time (a guide waiting for the player to move).
  void CountWalkedDistance(const Vector3& velocity, float deltaTime);
  void ApproachTarget(const Vector3& target, float deltaTime);
  void UpdateGroundMovement(PlayerEventHandler& player, CharacterController& controller, float deltaTime);
  void UpdateFalling(PlayerEventHandler& player, float deltaTime);
  void UpdateLadderMovement(PlayerEventHandler& player, CharacterController& controller, Transform& ladder,
                            float deltaTime);
  void UpdateWater(bool grounded);
  float WadingFactor() const;
  void UpdateSwimming(PlayerEventHandler& player, float deltaTime);
  void StartHeightChange(float targetHeight);
  Routine C_SetHeight(float targetHeight);
  void On_SleepStart();
  void TellRunRefused();

  Ref<CharacterController> m_Controller;
  Ref<InventoryController> _inventory;
  Ref<IGameActionsScreen> _actionsScreen;
  float m_DesiredSpeed = 0;
  Vector3 m_CurrentVelocity{0};
  Vector3 m_SlideVelocity{0};
  Vector3 m_DesiredVelocity{0};
  Vector3 m_LastSurfaceNormal{0};
  CollisionFlags m_LastCollisionFlags = CollisionFlags::None;
  float m_UncrouchedHeight = 0;
  bool m_PreviouslyGrounded = false;
  static constexpr float WALKED_EVENT_METRES = 1.f;
  float _walkedSinceEvent = 0;
  float m_LastTimeToggledCrouching = 0;
  JumpedFrom m_JumpedFrom = JumpedFrom::Ground;
  RoutineHandle _heightRoutine;
  ListenerId _sleepListener = 0;
  bool _registered = false;
  bool _reportedBadVelocity = false;
  float _waterDepth = 0;
  Vector3 _waterCurrent{0};
  bool _swimming = false;
};

}  // namespace drovanel
