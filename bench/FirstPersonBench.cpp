// One frame of the player on a field of 2,000 static boxes with usable objects around: targeting,
// the first-person manager with a club drawn and the attack held (a blow every 0.85 s against
// the object in view), beside the same frame with bare hands and no manager (targeting only).
// Compare the medians (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <pcg_random.hpp>
#include <string>

#include "entities/IDamageable.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "firstperson/FPMelee.h"
#include "firstperson/FPMeleeEventHandler.h"
#include "firstperson/RaycastManager.h"
#include "firstperson/RaycastTargets.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "items/ItemDatabaseLoader.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/World.h"

namespace {

using namespace drovanel;

constexpr int BOXES = 2000;
constexpr int USABLES = 12;
// Shared by the camera's height and the height of the usables' centres, so a level view ray meets
// them in the middle as the camera turns.
constexpr float EYE = 1.7f;
constexpr float FRAME = 1.f / 60.f;

// The shift keeps the top 24 bits, which a float holds exactly, and the factor 1/2^24 turns them
// into a fraction from 0 up to but not including 1. A shifted draw of 8388608 is 0.5, so the range
// -400 to 400 gives 0.
float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

// A usable object that also takes blows.
class Usable final : public Component, public IRaycastInteractable, public IDamageable {
 public:
  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return {}; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
  void OnRaycastStart(PlayerEventHandler&) override {}
  void OnRaycastUpdate(PlayerEventHandler&) override {}
  void OnRaycastEnd(PlayerEventHandler&) override {}
  // Accepts each blow: the count is raised before the comparison, so the first call already
  // compares 1 with 0 and returns true.
  bool ReceiveDamage(const HealthEventData&) override { return ++blows > 0; }
  bool IsEnabled() const override { return true; }
  int64_t blows = 0;
};

// The scene both benchmarks run on. The pointers refer to objects living in world, so they are
// good only as long as the Field is; club and manager stay null when it is built without the
// manager.
struct Field {
  World world;
  PlayerEventHandler* hub = nullptr;
  GameObject* cameraObject = nullptr;
  FPMelee* club = nullptr;
  FPManager* manager = nullptr;

  explicit Field(bool withManager) {
    Console::SetMinimumLevel("error");
    // The fixed seed gives both benchmarks the same boxes, so their frames differ by the manager
    // and not by the field. The draws sit in braced lists, which evaluate left to right, so their
    // order is fixed too; adding a draw changes all the boxes after it.
    pcg32 rng(20260517u, 5u);
    world.CreateObject("Ground").AddComponent<BoxCollider>().SetSize({1000, 2, 1000});
    for (int i = 0; i < BOXES; ++i) {
      GameObject& go = world.CreateObject("Box");
      go.GetTransform().SetPosition({Uniform(rng, -400, 400), Uniform(rng, 1, 6), Uniform(rng, -400, 400)});
      go.AddComponent<BoxCollider>().SetSize({Uniform(rng, 1, 6), Uniform(rng, 1, 6), Uniform(rng, 1, 6)});
    }
    const int32_t interactable = LayerMask::NameToLayer("Interactable");
    for (int i = 0; i < USABLES; ++i) {
      // Twelve usables stand 30 degrees apart on a circle of radius 1: i = 3 gives 90 degrees and
      // the position (1, 1.7, 0). The cast keeps the division in floating point.
      const float angle = 6.2831853f * static_cast<float>(i) / USABLES;
      GameObject& go = world.CreateObject("Usable");
      go.SetLayer(interactable);
      go.GetTransform().SetPosition({std::sin(angle), EYE, std::cos(angle)});
      go.AddComponent<BoxCollider>().SetSize(Vector3(0.35f));
      go.AddComponent<Usable>();
    }
    // The two item names must match the names given to the melee objects below and the one passed
    // to GetToolByName.
    auto db = ItemDatabaseLoader::LoadFromText(
                  R"({"categories": [{"name": "Tools", "items": [{"name": "BareHands"},
                      {"name": "Club", "properties": [{"name": "Durability", "type": "Float", "value": 1000000}]}]}]})",
                  "bench.json")
                  .Database;
    GameObject& controllers = world.CreateObject("Controllers");
    controllers.AddComponent<GameController>().SetItemDatabase(db);
    controllers.AddComponent<InventoryController>().SetDatabase(db);

    GameObject& player = world.CreateObject("Player");
    player.SetLayer(LayerMask::NameToLayer("Player"));
    hub = &player.AddComponent<PlayerEventHandler>();
    cameraObject = &world.CreateObject("Camera", &player);
    cameraObject->GetTransform().SetLocalPosition({0, EYE, 0});
    Camera& camera = cameraObject->AddComponent<Camera>();
    player.AddComponent<RaycastManager>();
    if (withManager) {
      for (const char* name : {"BareHands", "Club"}) {
        GameObject& go = world.CreateObject(name, cameraObject);
        auto& melee = go.AddComponent<FPMelee>();
        melee.SetObjectName(name);
        go.AddComponent<FPMeleeEventHandler>();
        // Wrapped in std::string so that the text is compared, not the pointers.
        if (std::string(name) == "Club") club = &melee;
      }
      manager = &player.AddComponent<FPManager>();
      manager->m_WorldCamera = &camera;
      // Comes last because it needs the inventory's database, the weapons and the manager, all set
      // up above.
      hub->ChangeEquippedItem.Try(InventoryController::Instance()->GetToolByName("Club"), true);
    }
    // 60 frames of 1/60 s let one second of game time pass before anything is measured.
    for (int i = 0; i < 60; ++i) world.Tick(FRAME);  // past the draw time
  }
};

// Turns the view one degree per frame, so 360 frames sweep it past the whole ring of usables and
// frame 360 starts again at 0. Both benchmarks pass the same sequence of angles.
void Turn(Field& field, size_t i) {
  field.cameraObject->GetTransform().SetLocalEulerAngles({0, static_cast<float>(i % 360), 0});
}

void BM_Frame_FPManagerDrawnClubAttacking(benchmark::State& st) {
  Field field(true);
  // Looked up once, before the loop, so the search for the component is not part of the measured
  // frame.
  FPMeleeEventHandler* relay = field.club->GetComponent<FPMeleeEventHandler>();
  size_t i = 0;
  int64_t blows = 0;
  for (auto _ : st) {
    Turn(field, i++);
    blows += field.hub->AttackContinuously.Try();
    // The clip's impact event, right away: the blow lands on what is in view.
    relay->On_Hit();
    field.world.Tick(FRAME);
  }
  // A total over the whole run, not a rate: it grows with the number of iterations. It adds up the
  // results of the attack tries, while the hits received are counted in each Usable.
  st.counters["blows"] = static_cast<double>(blows);
}
BENCHMARK(BM_Frame_FPManagerDrawnClubAttacking);

// The attack is still tried each frame, so the cost of the call itself is in both benchmarks and
// the difference between them comes from the manager and its weapons.
void BM_Frame_BareHandsNoManager(benchmark::State& st) {
  Field field(false);
  size_t i = 0;
  for (auto _ : st) {
    Turn(field, i++);
    field.hub->AttackContinuously.Try();
    field.world.Tick(FRAME);
  }
}
BENCHMARK(BM_Frame_BareHandsNoManager);

}  // namespace
