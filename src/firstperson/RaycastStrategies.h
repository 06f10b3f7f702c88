#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "firstperson/RaycastConfig.h"
#include "firstperson/RaycastTargets.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Collider;
class PlayerEventHandler;
class RaycastData;

// One way of deciding what the player looks at, run once per physics step by the raycast
// manager. Every query ignores trigger volumes and looks only at the layers named for it.
class AbstractRaycastStrategy {
 public:
  static constexpr Vector2 SCREEN_CENTER{0.5f, 0.5f};

  AbstractRaycastStrategy(PlayerEventHandler& player, RaycastConfig& config);
  virtual ~AbstractRaycastStrategy() = default;
  AbstractRaycastStrategy(const AbstractRaycastStrategy&) = delete;
  AbstractRaycastStrategy& operator=(const AbstractRaycastStrategy&) = delete;

  virtual void Raycast() = 0;
  // Drops the current target (telling an interactable object it is no longer looked at) and
  // finishes the proximity candidates.
  virtual void Clear();

  // The world point the camera maps to the centre of the view at depth 0 (its own position).
  Vector3 CameraPoint() const;
  // Tells every candidate of the list, except the current target, that it stopped being one,
  // and empties the list.
  void FinishPlayerOverlap();
  // Sets AimTargetShift to where `point` lies on the screen relative to its centre, in viewport
  // units (x right, y up); without `useHeight` the vertical offset is 0.
  void UpdateAimTargetShift(const Vector3& point, bool useHeight);

 protected:
  // The hub, or null once it is gone.
  PlayerEventHandler* Player() const { return m_Player.Get(); }
  drovanel::Camera* WorldCamera() const;
  Vector3 ViewDirection() const;
  // The colliders of a sphere or box query, in query order, in a buffer kept between steps.
  const std::vector<Collider*>& OverlapSphere(const Vector3& center, float radius, int32_t mask);
  const std::vector<Collider*>& OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int32_t mask);
  static std::optional<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float length, int32_t mask);
  // Degrees between two directions; 0 when either has no length.
  static float Angle(const Vector3& a, const Vector3& b);

  Ref<PlayerEventHandler> m_Player;
  RaycastConfig& m_Config;

 private:
  std::vector<Collider*> _found;
  std::vector<Collider*> _buffer;
};

// The default: the object straight ahead within reach, else the nearest overlappable object in
// a sphere around the camera whose line of sight is clear and lies within the widest angle.
class SimpleRaycastStrategy : public AbstractRaycastStrategy {
 public:
  using AbstractRaycastStrategy::AbstractRaycastStrategy;
  void Raycast() override;

 private:
  void UpdateRaycastedObject(IOverlappedObject& overlapped, const RaycastHit& hit, const RaycastData* last);
};

// While a ranged weapon is aimed: the hit box along the view, or with aim assist the aimable
// hit box nearest the view within the weapon's cone.
class AimRaycastStrategy : public AbstractRaycastStrategy {
 public:
  AimRaycastStrategy(PlayerEventHandler& player, RaycastConfig& config);
  void Raycast() override;
  // As for every strategy, then forgets the weapon's range and cone.
  void Clear() override;

  // Whether a ray towards `position`, a little longer than the weapon's range, hits anything
  // aimable at all.
  bool IsTargetInZone(const Vector3& position);
  void FindAimTarget();

 private:
  Vector3 _aimBounds;
};

// While the building plan is open and demolition chosen: the placed piece straight ahead.
class BuildRaycastStrategy : public AbstractRaycastStrategy {
 public:
  using AbstractRaycastStrategy::AbstractRaycastStrategy;
  void Raycast() override;

 private:
  // The piece last made the player's DemolishRaycastObject (only this strategy writes it).
  Ref<IRaycastBuildable> _previous;
};

}  // namespace drovanel
