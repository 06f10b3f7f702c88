#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Math.h"

namespace drovanel {

class World;
namespace detail {
class PhysicsScene;
}

// The physics of one world: its colliders, bodies and controllers, stepped at the start and
// end of every fixed step of the world's frame loop. Made on first use and gone with the world
// (it lives on a hidden object kept across scenes). Before a step it picks up transforms that
// moved; after it the bodies' poses go back to their transforms and trigger and collision calls
// go out (IPhysicsReceiver).
class PhysicsWorld {
 public:
  // The physics of `world`, made when there is none yet.
  static PhysicsWorld& Of(World& world);
  // The physics of `world` when it has any.
  static PhysicsWorld* Find(const World& world);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& GetWorld() const;
  // (0, -9.81, 0) unless changed.
  Vector3 Gravity() const;
  void SetGravity(const Vector3& gravity);
  bool QueriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);
  void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);
  bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
  void SyncTransforms();

  detail::PhysicsScene& Scene() { return *_scene; }
  const detail::PhysicsScene& Scene() const { return *_scene; }

 private:
  friend class detail::PhysicsScene;
  explicit PhysicsWorld(World& world);
  std::unique_ptr<detail::PhysicsScene> _scene;
};

}  // namespace drovanel
