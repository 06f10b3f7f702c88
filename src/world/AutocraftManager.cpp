#include "world/AutocraftManager.h"

#include <algorithm>
#include <cmath>

#include "core/log/LogManager.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/HitBox.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastManager.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/InteractableObject.h"

namespace drovanel {

namespace {
// Past this angle (degrees) off the view the player turns in place, at full look speed.
constexpr float TURN_IN_PLACE = 80.f;
// How far below the camera the ground is looked for.
constexpr float GROUND_SEARCH = 50.f;
// The reach of the player's targeting ray when the player has no raycast manager.
constexpr float DEFAULT_REACH = 1.5f;
// How far from the target the walk looks for the mesh to end on.
constexpr float GOAL_SEARCH = 4.f;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }

// The angle about the world's up axis from `from` to `to`, in degrees; positive turns right
// (from +z towards +x), as the horizontal look axis does.
float SignedYaw(const Vector3& from, const Vector3& to) {
  const Vector3 a = Flat(from), b = Flat(to);
  if (glm::length(a) < 1e-5f || glm::length(b) < 1e-5f) return 0;
  return glm::degrees(std::remainder(std::atan2(b.x, b.z) - std::atan2(a.x, a.z), 2.f * glm::pi<float>()));
}
}  // namespace

DROVANEL_COMPONENT(AutocraftManager);
void AutocraftManager::Register(ComponentRegistry& registry) {
  registry.Register<AutocraftManager>("AutocraftManager")
      .Field("m_WorldCamera", &AutocraftManager::m_WorldCamera)
      .Field("m_enemyRadius", &AutocraftManager::m_enemyRadius)
      .Field("m_AutoAttackDistance", &AutocraftManager::m_AutoAttackDistance)
      .Field("m_enemyLayer", &AutocraftManager::m_enemyLayer)
      .Field("m_TerrainMask", &AutocraftManager::m_TerrainMask);
}

ILog& AutocraftManager::Logger() {
  static ILog& log = LogManager::GetLogger("AutocraftManager");
  return log;
}

PlayerEventHandler* AutocraftManager::Player() const { return _player.Get(); }

void AutocraftManager::Awake() {
  if (!m_WorldCamera) m_WorldCamera = GetComponentInChildren<Camera>(true);
  if (m_TerrainMask == 0) m_TerrainMask = LayerMask::GetMask({"TerrainLayer"});
  PlayerEventHandler* player = GetComponentInParent<PlayerEventHandler>();
  if (!player) {
    Logger().Err(Object().Name() + ": AutocraftManager found no PlayerEventHandler; the automatic action is off");
    return;
  }
  _player = player;
  _autocraftStop = player->Autocraft.AddStopListener(this, &AutocraftManager::OnStop_Autocraft);
  _death = player->Death.AddListener(this, &AutocraftManager::On_Death);
  _toolDestroyed = player->DestroyEquippedItem.AddListener(this, &AutocraftManager::On_ToolDestroyed);
  _raycastChanged = player->RaycastData.AddChangeListener(this, &AutocraftManager::OnChanged_RaycastData);
}

void AutocraftManager::OnDestroy() {
  PlayerEventHandler* player = _player.Get();
  _player.Reset();
  if (!player) return;
  player->Autocraft.RemoveStopListener(_autocraftStop);
  player->Death.RemoveListener(_death);
  player->DestroyEquippedItem.RemoveListener(_toolDestroyed);
  player->RaycastData.RemoveChangeListener(_raycastChanged);
}

void AutocraftManager::Start() {
  if (const Camera* camera = m_WorldCamera.Get()) {
    const Vector3 eye = camera->GetTransform().Position();
    const float ground = GroundBelow(eye);
    if (std::isfinite(ground) && eye.y - ground > 0.1f) _defaultCameraHeight = eye.y - ground;
  }
}

float AutocraftManager::Reach() const {
  const RaycastManager* raycast = GetComponentInParent<RaycastManager>();
  return raycast ? raycast->m_RayLength : DEFAULT_REACH;
}

float AutocraftManager::GroundBelow(const Vector3& point) const {
  const std::optional<RaycastHit> hit =
      Physics::Raycast(point, Vector3(0, -1, 0), GROUND_SEARCH, m_TerrainMask, Physics::Trigger::Ignore);
  return hit ? hit->point.y : NAN;
}

bool AutocraftManager::PlayerInterrupts(const InputSystem& input) const {
  return input.GetAxisRaw("Horizontal") != 0 || input.GetAxisRaw("Vertical") != 0 || input.GetButtonDown("Jump") ||
         input.GetButtonDown("InteruptAutocraft");
}

void AutocraftManager::FixedUpdate() {
  PlayerEventHandler* player = Player();
  const Camera* camera = m_WorldCamera.Get();
  if (!player || !camera || !player->Autocraft.Active()) return;
  if (PlayerInterrupts(InputSystem::Of(GetWorld()))) {
    player->Autocraft.ForceStop();
    return;
  }
  // The view stays with the automatic action (the look code frees it every step otherwise), and
  // with it the player's own move and look input is held off until the action ends.
  player->ViewLocked.Set(true);
  HitBox* enemy = ChooseEnemy(*player, camera->GetTransform().Position());
  if (enemy)
    Fight(*player, *enemy);
  else
    Gather(*player);
}

HitBox* AutocraftManager::ChooseEnemy(PlayerEventHandler& player, const Vector3& eye) {
  const std::vector<Collider*> near =
      Physics::OverlapSphere(eye, m_enemyRadius, m_enemyLayer, Physics::Trigger::Ignore);
  if (near.empty()) {
    player.AutocraftEnemy.Set({});
    return nullptr;
  }
  HitBox* current = _enemy.Get();
  const bool stillThere =
      current && current->CanBeOverlapped() &&
      std::any_of(near.begin(), near.end(), [&](const Collider* c) { return c && &c->Object() == &current->Object(); });
  if (!stillThere) {
    current = nullptr;
    float best = m_enemyRadius;
    const Vector3 feet = player.GetTransform().Position();
    for (const Collider* collider : near) {
      auto* box = collider ? collider->Object().GetComponent<HitBox>() : nullptr;
      if (!box || !box->CanBeOverlapped() || box->ParentEntity() == &player) continue;
      const float distance = glm::distance(feet, box->HitPivotPoint());
      if (distance < best) {
        best = distance;
        current = box;
      }
    }
    _enemy = current;
    player.AutocraftEnemy.Set(Ref<HitBox>(current));
  }
  return current;
}

void AutocraftManager::Fight(PlayerEventHandler& player, HitBox& enemy) {
  const std::shared_ptr<const RaycastData>& ray = player.RaycastData.Get();
  const HitBox* aimed = ray ? ray->HitBoxObject<HitBox>() : nullptr;
  if (aimed && aimed->ParentEntity() && aimed->ParentEntity() == enemy.ParentEntity())
    if (!player.AttackContinuously.Try()) player.AttackOnce.Try();
  if (player.Interact.Active()) player.Interact.ForceStop();
  SteerToward(player, enemy.HitPivotPoint());
}

void AutocraftManager::Gather(PlayerEventHandler& player) {
  InteractableObject* target = player.AutocraftObject.Get().Get();
  if (!target) return;
  const std::shared_ptr<const RaycastData>& ray = player.RaycastData.Get();
  if (ray && ray->SceneObject() == &target->Object()) {
    player.MovementInput.Set(Vector2(0));
    player.AutocraftObjectShift.Set(Vector2(0));
    // An interaction still running on the previous target ends first: a pickup is taken when an
    // interaction starts on it, not by the swings of one begun on a tree.
    if (player.Interact.Active() && _working.Get() != target) player.Interact.ForceStop();
    if (player.Interact.Active()) {
      player.MineOnce.Try();
    } else if (player.Interact.TryStart()) {
      _working = target;
    }
    return;
  }
  SteerToward(player, target->HitPivotPoint());
}

Vector3 AutocraftManager::Waypoint(const Vector3& feet, const Vector3& pivot) {
  const float now = GetWorld().GetClock().Time();
  const bool moved = !(glm::length(pivot - _plannedFor) < 0.5f);
  if (moved || now >= _nextPlan) {
    _nextPlan = now + REPLAN_SECONDS;
    _plannedFor = pivot;
    _corner = 0;
    // The mesh stops short of a trunk or a rock: the path goes to the nearest point of it.
    NavigationWorld& navigation = NavigationWorld::Of(GetWorld());
    const std::optional<NavMeshHit> beside = navigation.SamplePosition(pivot, GOAL_SEARCH);
    navigation.CalculatePath(feet, beside ? beside->position : pivot, _path);
  }
  if (_path.status == NavMeshPathStatus::PathInvalid) return pivot;
  while (_corner < _path.corners.size() && glm::length(Flat(_path.corners[_corner] - feet)) < CORNER_REACHED) ++_corner;
  // The last corner is where the mesh ends beside the target: from there on, the target itself.
  if (_corner + 1 >= _path.corners.size()) return pivot;
  return _path.corners[_corner];
}

void AutocraftManager::SteerToward(PlayerEventHandler& player, const Vector3& pivot) {
  const Camera* camera = m_WorldCamera.Get();
  if (!camera) return;
  const Transform& eye = camera->GetTransform();
  const Vector3 origin = eye.Position();
  const float ground = GroundBelow(origin);
  const float eyeLevel = (std::isfinite(ground) ? ground : origin.y - _defaultCameraHeight) + _defaultCameraHeight;
  const Vector3 heading = Waypoint(player.GetTransform().Position(), pivot);
  const bool close = glm::length(Flat(pivot - origin)) < CLOSE_DISTANCE;
  // Level with the eyes on the way, at the target itself once close.
  const Vector3 lookPoint = close ? pivot : Vector3(heading.x, eyeLevel, heading.z);
  const Vector3 viewport = camera->WorldToViewportPoint(lookPoint);
  Vector2 offset = Vector2(viewport.x, viewport.y) - SCREEN_CENTER;
  if (!(viewport.z > 0)) offset.y = -offset.y;  // behind the camera the projection mirrors
  const float angle = SignedYaw(eye.Forward(), heading - origin);
  const float horizontal =
      std::abs(angle) > TURN_IN_PLACE ? std::copysign(1.f, angle) : std::clamp(offset.x, -1.f, 1.f);
  player.AutocraftObjectShift.Set(Vector2(horizontal, std::clamp(offset.y, -1.f, 1.f)));
  // Measured along the ground: a pickup at the feet is never within reach of the eyes' height.
  if (glm::length(Flat(pivot - origin)) > m_AutoAttackDistance) {
    player.MovementInput.Set(MOVE_FORWARD * (1.f - std::abs(horizontal)));
    return;
  }
  player.MovementInput.Set(Vector2(0));
  // Standing over something lying low and out of the reach of the eyes, the player crouches to it.
  if (glm::distance(pivot, origin) > Reach() && !player.Crouch.Active() && player.Crouch.TryStart()) _crouched = true;
}

void AutocraftManager::OnStop_Autocraft() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  player->AutocraftObject.Set({});
  player->AutocraftEnemy.Set({});
  player->ViewLocked.Set(false);
  player->MovementInput.Set(Vector2(0));
  player->AutocraftObjectShift.Set(Vector2(0));
  _enemy.Reset();
  _working.Reset();
  if (_crouched && player->Crouch.Active()) player->Crouch.TryStop();
  _crouched = false;
  _path.Clear();
  _plannedFor = Vector3(NAN);
  if (player->Interact.Active()) player->Interact.ForceStop();
}

void AutocraftManager::On_Death() {
  if (PlayerEventHandler* player = Player(); player && player->Autocraft.Active()) player->Autocraft.ForceStop();
}

void AutocraftManager::On_ToolDestroyed() {
  if (PlayerEventHandler* player = Player(); player && player->Autocraft.Active()) TargetLost();
}

void AutocraftManager::OnChanged_RaycastData() {
  PlayerEventHandler* player = Player();
  if (!player || !player->Autocraft.Active()) return;
  if (!player->RaycastData.Get() || !player->AutocraftObject.Get()) TargetLost();
}

// A new target, or the end of the automatic action when none is in reach.
void AutocraftManager::TargetLost() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  if (!player->UpdateAutocraftObject.Try()) player->Autocraft.ForceStop();
  if (player->Interact.Active()) player->Interact.ForceStop();
}

}  // namespace drovanel
