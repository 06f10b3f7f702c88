#pragma once

namespace drovanel {

class Collider;
struct Collision;
struct ControllerColliderHit;

// Implemented by components that want the physics world's calls about their object. Every
// enabled component on an object that implements it is called, in component order, after the
// physics step that found the change: trigger calls for a trigger collider and any collider that
// moves (a rigid body or a character controller) overlapping it, collision calls for a rigid body
// touching another collider. A character controller's own object hears of every collider it runs
// into during Move, from inside Move.
class IPhysicsReceiver {
 public:
  virtual ~IPhysicsReceiver() = default;

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
};

}  // namespace drovanel
