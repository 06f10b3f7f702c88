#pragma once
#include <cstdint>

#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Camera;
class ComponentRegistry;
class HitBox;
class ILog;
class InteractableObject;
class InputSystem;
class PlayerEventHandler;

// The automatic action on the player: while the player's Autocraft activity runs, it steers the
// player to the target the first-person manager chose (the hub's AutocraftObject) and works it,
// or, when an enemy hit box is near, turns to the enemy and attacks. It plays through the hub
// as touch controls would: the movement input, the look shift (AutocraftObjectShift), and the
// Interact, MineOnce and attack requests, so every rule of mining and fighting still applies.
//
// The walk follows the world's navigation mesh: the path to the target is planned again every
// REPLAN_SECONDS, and the player heads for the next corner of it, so it goes round rocks and
// trees and up the slopes the mesh allows. Without a mesh (or when the target cannot be
// reached) it heads straight for the target.
//
// The player's own movement (the "Horizontal" and "Vertical" axes, "Jump"), the
// "InteruptAutocraft" button, death, and losing the target with no other in reach end it.
class AutocraftManager : public Component {
 public:
  static constexpr Vector2 SCREEN_CENTER{0.5f, 0.5f};
  static constexpr Vector2 MOVE_FORWARD{0.f, 1.f};
  static constexpr float REPLAN_SECONDS = 0.5f;
  // Within this many metres (flat) of the target the view tilts to the target itself rather
  // than keeping level, so low rocks and bushes come under the crosshair.
  static constexpr float CLOSE_DISTANCE = 3.f;
  // Corners nearer than this (flat metres) count as passed.
  static constexpr float CORNER_REACHED = 0.6f;

  Ref<Camera> m_WorldCamera;
  float m_enemyRadius = 15;
  float m_AutoAttackDistance = 1;
  LayerMask m_enemyLayer;
  // The ground the camera's height is measured over.
  LayerMask m_TerrainMask;

  // The current walking path (the corners still ahead are from CornerIndex on).
  const NavMeshPath& Path() const { return _path; }
  size_t CornerIndex() const { return _corner; }
  float DefaultCameraHeight() const { return _defaultCameraHeight; }

  static void Register(ComponentRegistry& registry);
  static ILog& Logger();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  PlayerEventHandler* Player() const;
  bool PlayerInterrupts(const InputSystem& input) const;
  // Step 1 of the automatic action: the enemy to fight, or null.
  HitBox* ChooseEnemy(PlayerEventHandler& player, const Vector3& eye);
  void Fight(PlayerEventHandler& player, HitBox& enemy);
  void Gather(PlayerEventHandler& player);
  void SteerToward(PlayerEventHandler& player, const Vector3& pivot);
  // Where to head for on the way to `pivot`: the next corner of the path, or the pivot itself.
  Vector3 Waypoint(const Vector3& feet, const Vector3& pivot);
  float GroundBelow(const Vector3& point) const;
  // How far the player's targeting ray reaches.
  float Reach() const;

  void OnStop_Autocraft();
  void On_Death();
  void On_ToolDestroyed();
  void OnChanged_RaycastData();
  void TargetLost();

  Ref<PlayerEventHandler> _player;
  Ref<HitBox> _enemy;
  // What the running interaction was started on.
  Ref<InteractableObject> _working;
  float _defaultCameraHeight = 1.6f;
  bool _crouched = false;  // the action crouched the player, and stands up again when it ends
  NavMeshPath _path;
  size_t _corner = 0;
  float _nextPlan = 0;
  Vector3 _plannedFor{NAN};
  ListenerId _autocraftStop = 0, _death = 0, _toolDestroyed = 0, _raycastChanged = 0;
};

}  // namespace drovanel
