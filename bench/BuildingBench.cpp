// Building: one frame of the placement preview (snapping to the nearest of about 500 sockets in
// reach, the overlap and terrain tests) beside the bare physics queries it makes; saving a world
// of 500 pieces and 20 storage boxes beside writing the same JSON alone; restoring it beside
// parsing the same JSON alone and beside making the same pieces from their templates alone. Compare the medians
// (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "building/BuildableCatalog.h"
#include "building/BuildableSaveSystem.h"
#include "building/BuildingHelpers.h"
#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "building/Socket.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Console.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "world/LootObject.h"

namespace {

using namespace drovanel;

constexpr int GRID = 22;  // 22 x 22 foundations, 3 m apart, plus 16 walls: 500 pieces
constexpr int WALLS = 500 - GRID * GRID;
constexpr int BOXES = 20;
constexpr float REACH = 13;  // about 500 sockets within reach of the middle

struct BuildWorld {
  World world{&bench::GameRegistry()};
  BuildableCatalog* catalog = nullptr;
  BuildingHolder* holder = nullptr;
  GameObject* player = nullptr;
  Camera* camera = nullptr;
  BuildingHelpers helpers;
  std::string document;
  int socketsInReach = 0;

  BuildWorld() {
    Console::SetMinimumLevel("error");
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    catalog = &world.CreateObject("Catalog").AddComponent<BuildableCatalog>();
    BuildingPiece* first = nullptr;
    for (int x = 0; x < GRID; ++x)
      for (int z = 0; z < GRID; ++z) {
        BuildingPiece* piece = catalog->CreatePiece("Foundation", Vector3(x * 3.f, 0, z * 3.f), Vector3(0));
        if (!first) {
          holder = &BuildingHelpers::StartBuilding(*piece);
          first = piece;
        } else {
          piece->GetTransform().SetParent(&holder->GetTransform(), true);
          piece->SetBuilding(holder);
          holder->AddPiece(*piece);
          piece->SetState(PieceState::Placed);
        }
      }
    Physics::SyncTransforms();
    for (int i = 0; i < WALLS; ++i) {
      BuildingPiece* base = holder->Pieces()[static_cast<size_t>(i * 7)];
      Socket* edge = base->Sockets().front();
      BuildingPiece* wall = catalog->CreatePiece("Wall", edge->GetTransform().Position(), Vector3(0));
      wall->SetState(PieceState::Preview);
      BuildingHelpers::AttachToSocket(*wall, *edge);
    }
    for (int i = 0; i < BOXES; ++i) {
      BuildingPiece* box = catalog->CreatePiece("StorageBox", Vector3(i * 3.f + 0.5f, 0.6f, 1.f), Vector3(0));
      box->GetTransform().SetParent(&holder->GetTransform(), true);
      box->SetBuilding(holder);
      holder->AddPiece(*box);
    }
    player = &world.CreateObject("Player");
    player->GetTransform().SetPosition(Vector3(GRID * 1.5f, 0.6f, GRID * 1.5f));
    GameObject& eye = world.CreateObject("Eye", player);
    eye.GetTransform().SetLocalPosition(Vector3(0, 1.7f, 0));
    camera = &eye.AddComponent<Camera>();
    helpers.m_BuildRange = REACH;
    helpers.Init(*player, camera);
    helpers.SetPreview(catalog->GetPieceTemplate("Wall"), *catalog);
    world.Tick(1.f / 60);
    Physics::SyncTransforms();
    for (BuildingPiece* piece : holder->Pieces())
      for (Socket* socket : piece->Sockets())
        socketsInReach += glm::length(socket->GetTransform().Position() - player->GetTransform().Position()) <= REACH;
    BuildableSaveSystem saver("");
    saver.SetBuildingHolders({holder});
    document = saver.BuildDocument();
  }
  // The view turns a little every frame, so the snap moves between sockets.
  void Look(int frame) {
    player->GetTransform().SetEulerAngles(Vector3(0, static_cast<float>(frame % 360), 0));
    camera->GetTransform().SetLocalEulerAngles(Vector3(25, 0, 0));
  }
};

BuildWorld& Shared() {
  static BuildWorld w;
  return w;
}

void BM_PlacementFrame_Ours(benchmark::State& state) {
  BuildWorld& w = Shared();
  int frame = 0;
  for (auto _ : state) {
    w.Look(frame++);
    w.helpers.UpdatePreview(true, static_cast<float>(frame) / 60.f);
    benchmark::DoNotOptimize(w.helpers.PlacementAllowed());
  }
  state.counters["sockets"] = w.socketsInReach;
}
BENCHMARK(BM_PlacementFrame_Ours);

// The physics queries of the frame alone: the pieces in reach, the view ray, the box of the
// preview against the world and against the terrain.
void BM_PlacementFrame_BareQueries(benchmark::State& state) {
  BuildWorld& w = Shared();
  const int32_t pieces = LayerMask::GetMask({BuildingPiece::LAYER});
  const int32_t terrain = LayerMask::GetMask({"TerrainLayer"});
  const int32_t overlap = LayerMask::GetMask({"Default", BuildingPiece::LAYER, "Interactable", "Creature"});
  int frame = 0;
  for (auto _ : state) {
    w.Look(frame++);
    Physics::SyncTransforms();
    const Vector3 at = w.player->GetTransform().Position();
    benchmark::DoNotOptimize(Physics::OverlapSphere(at, REACH, pieces, QueryTriggerInteraction::Ignore));
    const Ray ray = w.camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    benchmark::DoNotOptimize(Physics::Raycast(ray, REACH, overlap, QueryTriggerInteraction::Ignore));
    const Vector3 box = at + w.player->GetTransform().Forward() * 3.f + Vector3(0, 1.5f, 0);
    benchmark::DoNotOptimize(Physics::OverlapBox(box, Vector3(1.4f, 1.4f, 0.1f), w.player->GetTransform().Rotation(),
                                                 overlap, QueryTriggerInteraction::Ignore));
    benchmark::DoNotOptimize(Physics::OverlapBox(box, Vector3(1.4f, 0.05f, 1.4f), w.player->GetTransform().Rotation(),
                                                 terrain, QueryTriggerInteraction::Ignore));
  }
}
BENCHMARK(BM_PlacementFrame_BareQueries);

// Building the document and handing it to the store (the stall of a pause on the game thread).
void BM_Save_Ours(benchmark::State& state) {
  BuildWorld& w = Shared();
  BuildableSaveSystem saver("");
  saver.SetBuildingHolders({w.holder});
  for (auto _ : state) saver.SaveState();
  state.counters["bytes"] = static_cast<double>(w.document.size());
}
BENCHMARK(BM_Save_Ours)->Unit(benchmark::kMicrosecond);

void BM_Save_WriteJsonAlone(benchmark::State& state) {
  const nlohmann::json parsed = nlohmann::json::parse(Shared().document);
  for (auto _ : state) benchmark::DoNotOptimize(parsed.dump());
}
BENCHMARK(BM_Save_WriteJsonAlone)->Unit(benchmark::kMicrosecond);

// Reading the document and rebuilding its 520 pieces (their removal is not timed). The standing
// world is put away meanwhile: a game rebuilds into an island without buildings.
void BM_Restore_Ours(benchmark::State& state) {
  BuildWorld& w = Shared();
  w.holder->Object().SetActive(false);
  w.helpers.Preview()->Object().SetActive(false);
  w.world.Tick(1.f / 60);
  for (auto _ : state) {
    const auto read = BuildableSaveSystem::ReadDocument(w.document, "bench", 0);
    BuildingHelpers helpers;
    const std::vector<BuildingPiece*> made = helpers.RestoreFromState(*read, *w.catalog);
    benchmark::DoNotOptimize(made.size());
    state.PauseTiming();
    for (BuildingPiece* piece : made)
      if (GameObject* root = piece->GetTransform().Parent() ? &piece->GetTransform().Parent()->Object() : nullptr)
        w.world.Destroy(*root);
    w.world.Tick(1.f / 60);
    state.ResumeTiming();
  }
  w.holder->Object().SetActive(true);
  w.helpers.Preview()->Object().SetActive(true);
}
BENCHMARK(BM_Restore_Ours)->Unit(benchmark::kMillisecond);

// The same pieces made at the same places straight from their templates, with no document, no
// buildings and no sockets looked up: what rebuilding costs the engine alone.
void BM_Restore_InstantiateAlone(benchmark::State& state) {
  BuildWorld& w = Shared();
  const auto read = BuildableSaveSystem::ReadDocument(w.document, "bench", 0);
  w.holder->Object().SetActive(false);
  w.helpers.Preview()->Object().SetActive(false);
  w.world.Tick(1.f / 60);
  for (auto _ : state) {
    std::vector<BuildingPiece*> made;
    for (const SavedBuilding& building : *read)
      for (const auto& list : building.lists)
        for (const SavedPiece& saved : list)
          made.push_back(w.catalog->CreatePiece(saved.piece.objName, saved.piece.position, saved.piece.rotation));
    Physics::SyncTransforms();
    benchmark::DoNotOptimize(made.size());
    state.PauseTiming();
    for (BuildingPiece* piece : made)
      if (piece) w.world.Destroy(piece->Object());
    w.world.Tick(1.f / 60);
    state.ResumeTiming();
  }
  w.holder->Object().SetActive(true);
  w.helpers.Preview()->Object().SetActive(true);
}
BENCHMARK(BM_Restore_InstantiateAlone)->Unit(benchmark::kMillisecond);

// Reading the document alone (parsing it and checking every piece and station record), without
// rebuilding anything: the save system's own share of a restore.
void BM_Restore_ReadDocument(benchmark::State& state) {
  const std::string& text = Shared().document;
  for (auto _ : state) benchmark::DoNotOptimize(BuildableSaveSystem::ReadDocument(text, "bench", 0));
}
BENCHMARK(BM_Restore_ReadDocument)->Unit(benchmark::kMillisecond);

void BM_Restore_ParseJsonAlone(benchmark::State& state) {
  const std::string& text = Shared().document;
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_Restore_ParseJsonAlone)->Unit(benchmark::kMillisecond);

}  // namespace
