#pragma once
// A first-person player and targetable boxes for the targeting tests.
#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastManager.h"
#include "firstperson/RaycastOutline.h"
#include "firstperson/RaycastTargets.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// A targetable object that writes what targeting tells it as "<name>.<call>". With `outline` it
// shows the outline the way the world's interactable objects do: yellow while a candidate, green
// while under the crosshair, hidden otherwise.
class ProbeBase {
 public:
  std::vector<std::string>* log = nullptr;
  bool overlappable = true;
  bool usePivotHeight = true;
  Vector3 pivotOffset{0};
  RaycastOutline outline;

 protected:
  void Write(const Component& self, const char* call) {
    if (log) log->push_back(self.Object().Name() + "." + call);
  }
};

template <class Interface>
class ProbeOf : public Component, public Interface, public ProbeBase {
 public:
  bool CanBeOverlapped() const override { return overlappable && IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position() + pivotOffset; }
  bool UsePivotHeight() const override { return usePivotHeight; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return Object().Name(); }
  void OnPlayerOverlapStart() override {
    Write(*this, "OverlapStart");
    outline.UpdateColor(RaycastOutline::OverlapColor);
  }
  void OnPlayerOverlapFinish() override {
    Write(*this, "OverlapFinish");
    outline.UpdateColorAlpha(0);
  }
};

// An object the player can use.
class Usable final : public ProbeOf<IRaycastInteractable> {
 public:
  void OnRaycastStart(PlayerEventHandler&) override {
    Write(*this, "RaycastStart");
    outline.UpdateColor(RaycastOutline::RaycastColor);
  }
  void OnRaycastUpdate(PlayerEventHandler&) override { Write(*this, "RaycastUpdate"); }
  void OnRaycastEnd(PlayerEventHandler&) override {
    Write(*this, "RaycastEnd");
    outline.UpdateColorAlpha(0);
  }
};

// Scenery that can be picked but not used.
class Prop final : public ProbeOf<IOverlappedObject> {};

// The damage-receiving part of a creature.
class Target final : public ProbeOf<IRaycastHitBox> {
 public:
  bool canBeAimed = true;
  bool CanBeAimed() const override { return canBeAimed; }
};

// A placed building piece.
class Piece final : public ProbeOf<IRaycastBuildable> {
 public:
  float alpha = -1;  // last outline alpha set; -1 before any
  void UpdateColorAlpha(float a) override {
    alpha = a;
    Write(*this, a > 0 ? "Shown" : "Hidden");
  }
  void SetAsDemolishTarget(PlayerEventHandler&) override { Write(*this, "Demolish"); }
};

// The player at the origin with its camera 1.5 m up, looking along +Z; one physics step per frame.
struct TargetingScene {
  TestWorld world;
  std::vector<std::string> log;
  GameObject& player = world.Create("Player");
  PlayerEventHandler& hub = player.AddComponent<PlayerEventHandler>();
  GameObject& cameraObject = world.Create("Camera", &player);
  Camera& camera = cameraObject.AddComponent<Camera>();
  RaycastManager* manager = nullptr;

  static constexpr float STEP = 0.02f;
  static constexpr float EYE = 1.5f;

  TargetingScene() {
    player.SetLayer(LayerMask::NameToLayer("Player"));
    cameraObject.GetTransform().SetLocalPosition({0, EYE, 0});
  }
  // Adds the raycast manager (after the test changed its settings through `tune`).
  template <class Tune>
  RaycastManager& StartTargeting(Tune tune) {
    auto& m = player.AddComponent<RaycastManager>();
    tune(m);
    manager = &m;
    Step();
    return m;
  }
  RaycastManager& StartTargeting() {
    return StartTargeting([](RaycastManager&) {});
  }
  void Step(int steps = 1) { world.Step(steps, STEP); }
  // Turns the view: yaw to the right, pitch up, in degrees.
  void Look(float yaw, float pitch = 0) { cameraObject.GetTransform().SetEulerAngles({-pitch, yaw, 0}); }

  // A box of `size` on `layer` carrying component T, with a renderer whose outline T can show.
  template <class T>
  T& Make(const std::string& name, const Vector3& position, float size = 0.4f, const char* layer = "Interactable") {
    GameObject& go = world.Create(name);
    go.SetLayer(LayerMask::NameToLayer(layer));
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>().SetSize(Vector3(size));
    auto& renderer = go.AddComponent<MeshRenderer>();
    T& probe = go.template AddComponent<T>();
    probe.log = &log;
    probe.outline.Init(&renderer);
    return probe;
  }
  // A plain box (a wall, a rock) on `layer`.
  BoxCollider& Wall(const std::string& name, const Vector3& position, const Vector3& size,
                    const char* layer = "Default") {
    GameObject& go = world.Create(name);
    go.SetLayer(LayerMask::NameToLayer(layer));
    go.GetTransform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  // Where a point `distance` ahead lies when the view turns by yaw / pitch.
  static Vector3 Ahead(float distance, float yaw = 0, float pitch = 0) {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    return {distance * std::cos(p) * std::sin(y), EYE + distance * std::sin(p), distance * std::cos(p) * std::cos(y)};
  }
  IOverlappedObject* Picked() const {
    const auto& data = hub.RaycastData.Get();
    return data ? data->OverlappedComponent() : nullptr;
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

}  // namespace drovanel::testing
