/*
 * Finds what the player is pointing at with physics queries from the camera and publishes the
 * answer on the player's event hub. The default and aim strategies read their previous answer back
 * from the hub to tell a kept target from a new one, while the demolition strategy remembers its
 * piece itself. The base class supplies the camera, query and angle helpers, and the candidate
 * list lives in the config the strategy refers to. Each Raycast gives up at once when the hub or
 * the camera is gone.
 */
#include "firstperson/RaycastStrategies.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastTargets.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

// Must stay above zero: the overlap queries grow the buffer by doubling, and doubling an empty one
// would keep them looping forever.
constexpr size_t FIRST_BUFFER_SIZE = 64;

// Looks on the collider's own object for the component; a null collider simply gives null, so a
// hit whose collider is gone needs no separate test.
template <class T>
T* On(const Collider* collider) {
  return collider ? collider->Object().GetComponent<T>() : nullptr;
}

}  // namespace

// ---- shared ----

AbstractRaycastStrategy::AbstractRaycastStrategy(PlayerEventHandler& player, RaycastConfig& config)
    : m_Player(&player), m_Config(config), _buffer(FIRST_BUFFER_SIZE, nullptr) {}

// Null when the config's camera is unset or gone, so callers test it before use.
Camera* AbstractRaycastStrategy::WorldCamera() const { return m_Config.Camera.Get(); }

// The strategies' Raycast methods return before this when there is no camera; the zero point only
// serves direct callers.
Vector3 AbstractRaycastStrategy::CameraPoint() const {
  const Camera* camera = WorldCamera();
  return camera ? camera->ViewportToWorldPoint({SCREEN_CENTER.x, SCREEN_CENTER.y, 0}) : Vector3(0);
}

Vector3 AbstractRaycastStrategy::ViewDirection() const {
  const Camera* camera = WorldCamera();
  return camera ? camera->GetTransform().Forward() : Vector3(0, 0, 1);
}

// The result is a reference to _found, which the next sphere or box query overwrites, so finish
// walking it before asking again.
const std::vector<Collider*>& AbstractRaycastStrategy::OverlapSphere(const Vector3& center, float radius,
                                                                     int32_t mask) {
  for (;;) {
    const int32_t n = Physics::OverlapSphereNonAlloc(center, radius, std::span<Collider*>(_buffer), mask,
                                                     QueryTriggerInteraction::Ignore);
    // Only a count below the buffer size proves that nothing was cut off. Exactly 64 colliders in
    // a buffer of 64 therefore cost a second query with room for 128.
    if (static_cast<size_t>(n) < _buffer.size()) {
      _found.assign(_buffer.begin(), _buffer.begin() + n);
      return _found;
    }
    _buffer.resize(_buffer.size() * 2);  // a full buffer may have left some out: ask again
  }
}

const std::vector<Collider*>& AbstractRaycastStrategy::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                                  const Quaternion& orientation, int32_t mask) {
  for (;;) {
    const int32_t n = Physics::OverlapBoxNonAlloc(center, halfExtents, std::span<Collider*>(_buffer), orientation, mask,
                                                  QueryTriggerInteraction::Ignore);
    if (static_cast<size_t>(n) < _buffer.size()) {
      _found.assign(_buffer.begin(), _buffer.begin() + n);
      return _found;
    }
    _buffer.resize(_buffer.size() * 2);
  }
}

std::optional<RaycastHit> AbstractRaycastStrategy::Cast(const Vector3& origin, const Vector3& direction, float length,
                                                        int32_t mask) {
  // Written as a negation so that NaN is refused along with zero and negative lengths. A weapon
  // range of 0 thus means that no ray is cast at all.
  if (!(length > 0)) return std::nullopt;
  return Physics::Raycast(origin, direction, length, mask, QueryTriggerInteraction::Ignore);
}

float AbstractRaycastStrategy::Angle(const Vector3& a, const Vector3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (!(la > 0) || !(lb > 0)) return 0;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return NaN;
  // the clamp turns that into 0 degrees.
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

// RaycastData is emptied before FinishPlayerOverlap runs. That method spares the current target,
// so in the other order a listed candidate that had become the target would never hear that its
// overlap ended.
void AbstractRaycastStrategy::Clear() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  if (const std::shared_ptr<const RaycastData> data = player->RaycastData.Get()) {
    if (data->ObjectIsInteractable())
      if (IRaycastInteractable* interactable = data->Interactable()) interactable->OnRaycastEnd(*player);
    player->RaycastData.Set(nullptr);
  }
  FinishPlayerOverlap();
}

void AbstractRaycastStrategy::FinishPlayerOverlap() {
  PlayerEventHandler* player = Player();
  const std::shared_ptr<const RaycastData>& current = player ? player->RaycastData.Get() : nullptr;
  const IOverlappedObject* target = current ? current->OverlappedComponent() : nullptr;
  // By index: the list keeps its storage for the next step.
  for (size_t i = 0; i < m_Config.Overlapped.size(); ++i) {
    IOverlappedObject* candidate = m_Config.Overlapped[i].Get();
    // An entry whose object is gone resolves to null and is skipped. The target is spared because
    // it has moved on from candidate to target and is still being looked at.
    if (candidate && candidate != target) candidate->OnPlayerOverlapFinish();
  }
  m_Config.Overlapped.clear();
}

void AbstractRaycastStrategy::UpdateAimTargetShift(const Vector3& point, bool useHeight) {
  PlayerEventHandler* player = Player();
  const Camera* camera = WorldCamera();
  if (!player || !camera) return;
  const Vector3 viewport = camera->WorldToViewportPoint(point);
  // A point at viewport (0.7, 0.6) gives a shift of (0.2, 0.1), or (0.2, 0) without useHeight.
  const Vector2 onScreen(viewport.x, useHeight ? viewport.y : SCREEN_CENTER.y);
  player->AimTargetShift.Set(onScreen - SCREEN_CENTER);
}

// ---- default ----

void SimpleRaycastStrategy::Raycast() {
  PlayerEventHandler* player = Player();
  if (!player || !WorldCamera()) return;
  // Held by value, so the old data outlives its replacement on the hub and can still be compared
  // and notified below.
  const std::shared_ptr<const RaycastData> last = player->RaycastData.Get();
  const IOverlappedObject* lastComponent = last ? last->OverlappedComponent() : nullptr;

  // Last step's candidates are finished before the list is refilled, so an object that stays in
  // the sphere without being the target gets a finish and a new start in each step.
  FinishPlayerOverlap();

  const Vector3 origin = CameraPoint();
  const Vector3 view = ViewDirection();
  const int32_t mask = m_Config.LayerMask;
  const float rayLength = m_Config.RayLength;

  // Proximity: the overlappable object in the sphere with the shortest clear line of sight.
  IOverlappedObject* candidate = nullptr;
  RaycastHit candidateHit;
  // Starts at the full ray length and only shrinks: sights of 2.0 and then 1.5 leave the second as
  // candidate, and on a tie the earlier one stays.
  float bestDistance = rayLength;
  for (Collider* shape : OverlapSphere(origin, m_Config.OverlapLength, mask)) {
    IOverlappedObject* overlapped = On<IOverlappedObject>(shape);
    if (!overlapped || !overlapped->CanBeOverlapped()) continue;
    // The object targeted in the last step is not listed again and gets no start call, but it
    // still competes for candidate below.
    if (overlapped != lastComponent) {
      m_Config.Overlapped.emplace_back(overlapped);
      overlapped->OnPlayerOverlapStart();
    }
    // The line of sight runs along the direction to the pivot, so whatever it meets lies at the
    // same angle from the view: an object outside the angle is passed over before the cast.
    const Vector3 toPivot = overlapped->HitPivotPoint() - origin;
    if (!(Angle(view, toPivot) < m_Config.MaxAngle)) continue;
    const std::optional<RaycastHit> sight = Cast(origin, toPivot, rayLength, mask);
    if (!sight) continue;
    // The object is credited with whatever the ray met first.
    if (sight->distance < bestDistance) {
      candidate = overlapped;
      candidateHit = *sight;
      bestDistance = sight->distance;
    }
  }

  // Reach: what lies straight ahead wins.
  if (const std::optional<RaycastHit> reach = Cast(origin, view, rayLength, mask)) {
    IOverlappedObject* ahead = On<IOverlappedObject>(reach->collider.Get());
    if (ahead && ahead->CanBeOverlapped()) {
      UpdateRaycastedObject(*ahead, *reach, last.get());
      return;
    }
  }
  // The ray ahead found nothing usable, so the best proximity candidate becomes the target.
  if (candidate) {
    UpdateRaycastedObject(*candidate, candidateHit, last.get());
    return;
  }

  if (player->AimTarget.Get().Id()) player->AimTarget.Set(nullptr);
  // OnRaycastEnd is called while the hub still holds the old data; the data is dropped only
  // afterwards.
  if (last && last->ObjectIsInteractable())
    if (IRaycastInteractable* interactable = last->Interactable()) interactable->OnRaycastEnd(*player);
  if (last) player->RaycastData.Set(nullptr);
}

// Publishes the picked object and sends the interactable calls in a fixed order: the old object's
// end while the hub still shows the old data, then the new data, then the new object's start.
// Identity is decided by scene object, so moving the crosshair across one object sends updates and
// leaves the stored hit as it was.
void SimpleRaycastStrategy::UpdateRaycastedObject(IOverlappedObject& overlapped, const RaycastHit& hit,
                                                  const RaycastData* last) {
  PlayerEventHandler* player = Player();
  GameObject* object = overlapped.SceneObject();
  if (last && object && last->SceneObject() == object) {
    // The same object: it stays the target as first picked.
    if (last->ObjectIsInteractable())
      if (IRaycastInteractable* interactable = last->Interactable()) interactable->OnRaycastUpdate(*player);
  } else {
    if (last && last->ObjectIsInteractable())
      if (IRaycastInteractable* interactable = last->Interactable()) interactable->OnRaycastEnd(*player);
    auto data = std::make_shared<const RaycastData>(overlapped, hit);
    player->RaycastData.Set(data);
    if (data->ObjectIsInteractable())
      if (IRaycastInteractable* interactable = data->Interactable()) interactable->OnRaycastStart(*player);
  }

  if (player->Interact.Active()) {
    player->AimTarget.Set(Ref<IOverlappedObject>(&overlapped));
    UpdateAimTargetShift(overlapped.HitPivotPoint(), overlapped.UsePivotHeight());
  }
  // Runs after the interaction block, so when both are active this shift wins, and it includes the
  // height whatever UsePivotHeight says.
  if (player->IsAttacking.Get()) {
    const std::shared_ptr<const RaycastData>& current = player->RaycastData.Get();
    if (IOverlappedObject* target = current ? current->OverlappedComponent() : nullptr)
      UpdateAimTargetShift(target->HitPivotPoint(), true);
  }
}

// ---- aim ----

AimRaycastStrategy::AimRaycastStrategy(PlayerEventHandler& player, RaycastConfig& config)
    : AbstractRaycastStrategy(player, config), _aimBounds(1, 1, 0) {}

// Without aim assist the target is picked afresh from the view ray in each step. With it, a target
// is held until it can no longer be overlapped or leaves the zone, and only then is a new one
// searched for. The obstacle test comes last in both modes, so it can drop a target chosen in the
// same step.
void AimRaycastStrategy::Raycast() {
  PlayerEventHandler* player = Player();
  if (!player || !WorldCamera()) return;
  const bool aimAssist = RpgData::UseAimAssist().Get();
  const Vector3 origin = CameraPoint();
  const Vector3 view = ViewDirection();

  if (!aimAssist) {
    const std::optional<RaycastHit> hit = Cast(origin, view, m_Config.WeaponMaxDistance, m_Config.AimLayerMask);
    IRaycastHitBox* hitBox = hit ? On<IRaycastHitBox>(hit->collider.Get()) : nullptr;
    if (hitBox && hitBox->CanBeOverlapped() && hitBox->CanBeAimed()) {
      player->AimTarget.Set(Ref<IOverlappedObject>(hitBox));
    } else if (player->AimTarget.Get().Id()) {
      player->AimTarget.Set(nullptr);
    }
  } else {
    IOverlappedObject* target = player->AimTarget.Get().Get();
    // A held target is not measured against the weapon's angle again; the angle limits only the
    // choice in FindAimTarget.
    if (target && target->CanBeOverlapped() && IsTargetInZone(target->HitPivotPoint())) {
      UpdateAimTargetShift(target->HitPivotPoint(), true);
    } else {
      FindAimTarget();
    }
  }

  // Something along the view nearer than the target hides it.
  if (IOverlappedObject* target = player->AimTarget.Get().Get()) {
    const float distance = glm::length(target->HitPivotPoint() - origin);
    if (Cast(origin, view, distance, m_Config.AimObstacleMask)) player->AimTarget.Set(nullptr);
  }
}

bool AimRaycastStrategy::IsTargetInZone(const Vector3& position) {
  const Vector3 origin = CameraPoint();
  // The ray is 5 percent longer than the range, 42 for a range of 40, so a held target is not lost
  // the moment it steps just beyond it.
  return Cast(origin, position - origin, 1.05f * m_Config.WeaponMaxDistance, m_Config.AimLayerMask).has_value();
}

void AimRaycastStrategy::FindAimTarget() {
  PlayerEventHandler* player = Player();
  const Camera* camera = WorldCamera();
  if (!player || !camera) return;
  const Vector3 origin = CameraPoint();
  const Vector3 view = ViewDirection();
  const float range = m_Config.WeaponMaxDistance;
  const Vector3 center = origin + view * (range / 2);
  // With bounds (1, 1, 0) and a range of 40 the half extents are (0.5, 0.5, 20). Centred 20 ahead
  // and turned with the camera, the box is a beam 1 wide and 1 high from the camera out to the
  // full range.
  const Vector3 halfExtents = (_aimBounds + Vector3(0, 0, 1) * range) / 2.f;

  IRaycastHitBox* best = nullptr;
  float bestAngle = m_Config.WeaponMaxPossibleAngle;
  if (range > 0) {
    for (Collider* shape : OverlapBox(center, halfExtents, camera->GetTransform().Rotation(), m_Config.AimLayerMask)) {
      IRaycastHitBox* hitBox = On<IRaycastHitBox>(shape);
      if (!hitBox || !hitBox->CanBeOverlapped() || !hitBox->CanBeAimed()) continue;
      const float angle = Angle(view, hitBox->HitPivotPoint() - origin);
      // Strict, and starting from the weapon's widest angle: with a limit of 10, angles of 7, 3
      // and 5 pick the 3, while an angle of exactly 10 is refused.
      if (bestAngle > angle) {
        best = hitBox;
        bestAngle = angle;
      }
    }
  }
  // Set even when nothing was found, which clears a target that has left the zone.
  player->AimTarget.Set(Ref<IOverlappedObject>(best));
  if (best) UpdateAimTargetShift(best->HitPivotPoint(), true);
}

void AimRaycastStrategy::Clear() {
  AbstractRaycastStrategy::Clear();
  // With the range at 0, Cast refuses the aim rays and FindAimTarget skips its query, so nothing
  // can be targeted until a range is set again. The config is held by reference, so its other
  // users see the zeros too.
  m_Config.WeaponMaxDistance = 0;
  m_Config.WeaponMaxPossibleAngle = 0;
}

// ---- build ----

void BuildRaycastStrategy::Raycast() {
  PlayerEventHandler* player = Player();
  if (!player || !WorldCamera()) return;
  if (!player->SelectBuildable.Active() || !player->DemolishBuildable.Active()) return;

  // Resolved before _previous is overwritten, because the old piece must still be reachable to
  // have its outline hidden.
  IRaycastBuildable* previous = _previous.Get();
  const std::optional<RaycastHit> hit =
      Cast(CameraPoint(), ViewDirection(), m_Config.RayLength, m_Config.BuildableMask);
  const Collider* shape = hit ? hit->collider.Get() : nullptr;
  if (shape) {
    // Still the same piece: nothing changes.
    if (previous && previous->SceneObject() == &shape->Object()) return;
    if (IRaycastBuildable* piece = On<IRaycastBuildable>(shape)) {
      if (piece == previous) return;
      piece->UpdateColorAlpha(1);
      piece->SetAsDemolishTarget(*player);
      _previous = piece;
      if (previous) previous->UpdateColorAlpha(0);
      return;
    }
  }
  // Nothing ahead, or a shape that is no building piece.
  if (previous) previous->UpdateColorAlpha(0);
  // Forgetting the piece lets it be picked again as new, with its outline shown, when the view
  // returns to it.
  _previous.Reset();
  if (player->DemolishRaycastObject.Get().Id()) player->DemolishRaycastObject.Set(nullptr);
}

}  // namespace drovanel
