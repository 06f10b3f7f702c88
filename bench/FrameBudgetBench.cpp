// The frame budget: one whole headless frame of the game scene made busy (the player, 100 awake
// creatures around it, 20 campfires cooking, 500 building pieces, the HUD) beside the game scene
// as it loads (the island, its own creatures, the player and the HUD) and beside an empty scene
// (a world with one camera: the engine's own cost of a frame). The goal is the busy frame within
// 1 ms of the empty one on one core.
// Run pinned to one core: taskset -c 3 ... --benchmark_repetitions=7
// --benchmark_report_aggregates_only=true, and compare medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameSceneFixture.h"
#include "building/BuildableCatalog.h"
#include "building/BuildingPiece.h"
#include "core/Services.h"
#include "creatures/brain/AIBrain.h"
#include "creatures/groups/AnimalEnabler.h"
#include "entities/EntityEventHandler.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "world/stations/BurnableItemInteractable.h"
#include "world/stations/StationSlots.h"

namespace {

using namespace drovanel;

constexpr int CREATURES = 100;
constexpr int STATIONS = 20;
constexpr int PIECES = 500;
// Creatures spread over a ring around the player, well within the distance that keeps them awake.
constexpr float CREATURE_RING_NEAR = 15, CREATURE_RING_FAR = 60;
const char* const KINDS[] = {"Velociraptor", "Stegosaurus", "Compsognathus", "Diplodocus", "TRex", "Parazaurolof"};

bench::GameScene& TheScene() {
  static bench::GameScene scene("drovanel-bench-frame-budget");
  return scene;
}

// The ground under (x, z), or nothing when it is the sea.
std::optional<Vector3> Ground(float x, float z) {
  const std::optional<RaycastHit> hit = Physics::Raycast(Vector3(x, 100, z), Vector3(0, -1, 0), 200.f);
  if (!hit || hit->point.y < 0.5f) return std::nullopt;
  return hit->point;
}

int AddCreatures(World& world, const Vector3& around) {
  NavigationWorld& navigation = NavigationWorld::Of(world);
  int made = 0;
  for (int i = 0; i < CREATURES * 4 && made < CREATURES; ++i) {
    const float angle = static_cast<float>(i) * 2.39996f;  // the golden angle: an even spread
    const float radius =
        CREATURE_RING_NEAR + (CREATURE_RING_FAR - CREATURE_RING_NEAR) * static_cast<float>(i % 10) / 9.f;
    const Vector3 wanted = around + Vector3(std::cos(angle), 0, std::sin(angle)) * radius;
    const std::optional<NavMeshHit> onMesh = navigation.SamplePosition(wanted, 4.f);
    if (!onMesh) continue;
    GameObject* copy = world.Scenes().Instantiate(KINDS[made % std::size(KINDS)]);
    if (!copy) return made;
    copy->GetTransform().SetPosition(onMesh->position);
    if (AnimalEnabler* enabler = AnimalEnabler::I()) enabler->StartTracking(*copy);
    if (NavMeshAgent* agent = copy->GetComponent<NavMeshAgent>()) agent->Warp(onMesh->position);
    ++made;
  }
  return made;
}

// Campfires in a row away from the player, each with logs to burn and raw meat to cook.
int AddStations(World& world, BuildableCatalog& catalog, const Vector3& around) {
  const ItemDatabase* database = StationSlots::Database();
  const ItemData* log = database ? database->FindItemByName("Log") : nullptr;
  const ItemData* meat = database ? database->FindItemByName("RawMeat") : nullptr;
  if (!log || !meat) return 0;
  int working = 0;
  for (int i = 0; i < STATIONS * 3 && working < STATIONS; ++i) {
    const float x = around.x - 30 + static_cast<float>(i % 10) * 4, z = around.z + 12 + static_cast<float>(i / 10) * 4;
    const std::optional<Vector3> ground = Ground(x, z);
    if (!ground) continue;
    BuildingPiece* piece = catalog.CreatePiece("Campfire", *ground, Vector3(0));
    auto* fire = piece ? piece->Object().GetComponentInChildren<BurnableItemInteractable>() : nullptr;
    if (!fire) continue;
    fire->FuelHolder().SetItem(std::make_shared<SavableItem>(*log, log->StackSize()));
    fire->InputHolder().SetItem(std::make_shared<SavableItem>(*meat, meat->StackSize()));
    ++working;
  }
  world.Tick(bench::GAME_FRAME);
  int burning = 0;
  for (BurnableItemInteractable* fire : world.FindObjectsOfType<BurnableItemInteractable>())
    burning += fire->IsBurning.Get() ? 1 : 0;
  return burning;
}

// Foundations with a wall on each, in a block inland beyond the campfires.
int AddPieces(BuildableCatalog& catalog, const Vector3& around) {
  int made = 0;
  for (int i = 0; made < PIECES && i < PIECES * 2; ++i) {
    const float x = around.x - 36 + static_cast<float>(i % 24) * 3, z = around.z + 25 + static_cast<float>(i / 24) * 3;
    const std::optional<Vector3> ground = Ground(x, z);
    if (!ground) continue;
    if (catalog.CreatePiece("Foundation", *ground, Vector3(0))) ++made;
    if (made < PIECES && catalog.CreatePiece("Wall", *ground + Vector3(0, 0.3f, 1.5f), Vector3(0))) ++made;
  }
  return made;
}

struct Busy {
  int creatures = 0, stations = 0, pieces = 0;
  bool made = false;
};

Busy& MakeBusy(bench::GameScene& scene) {
  static Busy busy;
  if (busy.made) return busy;
  busy.made = true;
  World& world = *scene.world;
  const Vector3 at = scene.player->GetTransform().Position();
  BuildableCatalog* catalog = LocateService<BuildableCatalog>();
  busy.creatures = AddCreatures(world, at);
  if (catalog) {
    busy.stations = AddStations(world, *catalog, at);
    busy.pieces = AddPieces(*catalog, at);
  }
  Physics::SyncTransforms();
  // Past the start-up: the creatures have planned and are under way.
  for (int i = 0; i < 120; ++i) world.Tick(bench::GAME_FRAME);
  return busy;
}

// Creatures whose brain runs.
int AwakeCreatures(World& world) {
  int awake = 0;
  for (AIBrain* brain : world.FindObjectsOfType<AIBrain>()) awake += brain->IsActiveAndEnabled() ? 1 : 0;
  return awake;
}

void RunGameFrames(benchmark::State& st, bool busy) {
  bench::GameScene& scene = TheScene();
  if (!scene.ready) return st.SkipWithError("the game scene did not load");
  World& world = *scene.world;
  if (busy) {
    const Busy& made = MakeBusy(scene);
    if (made.creatures < CREATURES || made.stations < STATIONS || made.pieces < PIECES) {
      const std::string why = "the busy scene could not be made in full: " + std::to_string(made.creatures) +
                              " creatures, " + std::to_string(made.stations) + " stations burning, " +
                              std::to_string(made.pieces) + " pieces";
      return st.SkipWithError(why.c_str());
    }
    st.counters["stations_burning"] = made.stations;
    st.counters["pieces"] = made.pieces;
  }
  int frame = 0;
  for (auto _ : st) {
    // The hunters bite: the player is healed now and then, so the frame stays the game's and
    // never becomes the game-over screen's.
    if (++frame % 60 == 0 && scene.player->Health.Current() < 60)
      scene.player->ChangeHealth.Try(HealthEventData(100 - scene.player->Health.Current()));
    world.Tick(bench::GAME_FRAME);
  }
  st.counters["creatures_awake"] = AwakeCreatures(world);
}

// The game scene as it loads.
void BM_FrameBudget_GameScene(benchmark::State& st) { RunGameFrames(st, false); }
BENCHMARK(BM_FrameBudget_GameScene)->Unit(benchmark::kMicrosecond);

// The same with 100 creatures, 20 working stations and 500 building pieces added.
void BM_FrameBudget_BusyScene(benchmark::State& st) { RunGameFrames(st, true); }
BENCHMARK(BM_FrameBudget_BusyScene)->Unit(benchmark::kMicrosecond);

// A world with nothing in it but a camera.
void BM_FrameBudget_EmptyScene(benchmark::State& st) {
  World world(&bench::GameRegistry());
  GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  world.Tick(bench::GAME_FRAME);
  for (auto _ : st) world.Tick(bench::GAME_FRAME);
}
BENCHMARK(BM_FrameBudget_EmptyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
