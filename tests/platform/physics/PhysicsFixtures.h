#pragma once
// Small scene builders shared by the physics tests.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/IPhysicsReceiver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace drovanel::testing {

// A box collider on a new object; the layer is set before the collider joins the world.
inline BoxCollider& MakeBox(World& world, const std::string& name, const Vector3& position, const Vector3& size,
                            int layer = 0, bool trigger = false) {
  GameObject& go = world.CreateObject(name);
  go.SetLayer(layer);
  go.GetTransform().SetPosition(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return box;
}

// A simulated ball.
inline Rigidbody& MakeBall(World& world, const std::string& name, const Vector3& position, float radius = 0.5f) {
  GameObject& go = world.CreateObject(name);
  go.GetTransform().SetPosition(position);
  go.AddComponent<SphereCollider>().SetRadius(radius);
  return go.AddComponent<Rigidbody>();
}

// Writes every physics call it hears as "<tag>.<call>:<other object's name>".
class PhysicsRecorder : public Component, public IPhysicsReceiver {
 public:
  std::string tag = "r";
  std::vector<std::string>* calls = nullptr;
  std::vector<ControllerColliderHit> controllerHits;
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override { Write("TriggerEnter", other.Name()); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other.Name()); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Write("CollisionEnter", c.gameObject ? c.gameObject->Name() : "?");
  }
  void OnCollisionExit(const Collision& c) override {
    Write("CollisionExit", c.gameObject ? c.gameObject->Name() : "?");
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { controllerHits.push_back(hit); }

 private:
  void Write(const char* what, const std::string& other) {
    if (calls) calls->push_back(tag + "." + what + ":" + other);
  }
};

// Runs frames of 1/60 s.
inline void Frames(World& world, int n) {
  for (int i = 0; i < n; ++i) world.Tick(1.f / 60.f);
}

}  // namespace drovanel::testing
