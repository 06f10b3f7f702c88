#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace drovanel {

class Collider;

// Scene queries and settings of the current world's physics (World::Current()). Masks are
// layer bits (LayerMask). Queries answer "no hit" for input that is not a finite number, a
// direction of zero length, a distance or radius below zero or a mask of no layers, and report
// such input once; distances beyond MAX_DISTANCE (100 km) are cut to it. Colliders found are
// valid for the rest of the frame (destruction waits for the frame's end).
class Physics {
 public:
  static constexpr int32_t IGNORE_RAYCAST_LAYER = 1 << 2;
  static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~IGNORE_RAYCAST_LAYER;
  static constexpr int32_t ALL_LAYERS = ~0;
  static constexpr float MAX_DISTANCE = 100'000.f;
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  using Trigger = QueryTriggerInteraction;

  // The nearest surface along the ray within `maxDistance`.
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = INFINITE_DISTANCE,
                                           int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                           Trigger triggers = Trigger::UseGlobal);
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                           int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                           Trigger triggers = Trigger::UseGlobal);
  // Every collider the ray passes through (its first hit on each), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                            int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                            Trigger triggers = Trigger::UseGlobal);
  // A ball of `radius` swept from `origin` along `direction`: the first surface it touches.
  // Colliders the ball overlaps where it starts are not reported.
  static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance = INFINITE_DISTANCE,
                                              int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                              Trigger triggers = Trigger::UseGlobal);
  static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = INFINITE_DISTANCE,
                                              int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                              Trigger triggers = Trigger::UseGlobal);

  // Colliders touching or inside the ball, each once, in the order the world finds them.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int32_t layerMask = ALL_LAYERS,
                                              Trigger triggers = Trigger::UseGlobal);
  // The same into `results`, answering how many were stored: the first results.size() of them.
  static int32_t OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                       int32_t layerMask = ALL_LAYERS, Trigger triggers = Trigger::UseGlobal);
  // Colliders touching or inside the box (centre, half-extents, orientation).
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                           int32_t layerMask = ALL_LAYERS, Trigger triggers = Trigger::UseGlobal);
  static int32_t OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                    const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                    int32_t layerMask = ALL_LAYERS, Trigger triggers = Trigger::UseGlobal);
  // Whether any collider touches the ball.
  static bool CheckSphere(const Vector3& position, float radius, int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                          Trigger triggers = Trigger::UseGlobal);

  // Stops (or restores) contacts between two colliders; queries still see both. The choice
  // outlives disabling and enabling the colliders.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // Stops (or restores) contacts between every collider of two layers.
  static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);

  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
  // Whether queries with Trigger::UseGlobal see triggers (true unless changed).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Brings colliders whose transforms moved since the last physics step up to date now.
  static void SyncTransforms();
};

}  // namespace drovanel
