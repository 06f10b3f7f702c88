// Frames per second of the renderer at 1280 x 720 offscreen: the island of the game's content
// seen from its spawn point at eye height, inland and out to sea; a world of about 2,000 props
// (palms, rocks, crates, bushes sharing a handful of meshes and materials) on a 257 x 257
// terrain with the sun's shadow and fog, with and without the shadow, with the shadow map drawn
// every frame (the baseline the kept map is measured against), and walking (the camera moves
// every frame, so the map follows it now and then); beside them the same frame with nothing but
// a camera and the sky (the renderer's fixed cost) and a frame that only clears the screen (the
// driver's floor), measured in the same run. Counters: frames per second, draw calls, mesh
// instances, triangles and shadow casters per frame, and shadow maps drawn per frame. Without a
// display it draws with SDL's offscreen driver (Mesa's software renderer on machines without a
// GPU; `taskset -c 8,9` stands for a two-core machine).
//
// RENDER_BENCH_SHOT=FILE writes a picture of the island from the spawn point before measuring.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "OffscreenStage.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Terrain.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/window/Window.h"

namespace {

using namespace drovanel;

using bench::DrawFrame;
using Stage = bench::OffscreenStage;

constexpr int TERRAIN_SAMPLES = 257;
constexpr float TERRAIN_SIZE = 400;

// A fixed pseudo-random sequence (the same world on every run).
struct Sequence {
  uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// An island: a dome falling off to the sea, with rolling hills.
float IslandHeight(float x, float z) {
  const float cx = x - TERRAIN_SIZE / 2, cz = z - TERRAIN_SIZE / 2;
  const float r = std::sqrt(cx * cx + cz * cz) / (TERRAIN_SIZE / 2);
  const float dome = 14 * std::max(0.f, 1 - r * r) - 3;
  const float hills = 3 * std::sin(x * 0.05f) * std::cos(z * 0.043f) + 1.5f * std::sin(x * 0.13f + z * 0.11f);
  return dome + hills * std::max(0.f, 1 - r);
}

std::shared_ptr<Material> MakeMaterial(const char* name, const Color& c, bool flat = false) {
  auto m = std::make_shared<Material>(name);
  m->SetColor(c);
  m->SetFlatShading(flat);
  return m;
}

Stage& TheStage() { return bench::TheStage("render bench"); }

GameObject& AddPart(World& world, GameObject* parent, PrimitiveType type, const std::shared_ptr<Material>& material,
                    const Vector3& position, const Vector3& scale, const Vector3& euler = Vector3(0)) {
  GameObject& go = world.CreateObject(PrimitiveTypeName(type), parent);
  go.GetTransform().SetLocalPosition(position);
  go.GetTransform().SetLocalScale(scale);
  go.GetTransform().SetLocalEulerAngles(euler);
  go.AddComponent<MeshFilter>().SetPrimitive(type);
  go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return go;
}

void AddLighting(World& world) {
  GameObject& sunObject = world.CreateObject("Sun");
  sunObject.GetTransform().SetEulerAngles({50, -30, 0});
  Light& sun = sunObject.AddComponent<Light>();
  sun.SetColor({1, 0.96f, 0.88f, 1});
  sun.SetIntensity(1.1f);
  sun.SetShadows(Light::LightShadows::Hard);
  RenderSettings& settings = world.CreateObject("Lighting").AddComponent<RenderSettings>();
  settings.SetSun(&sun);
  settings.SetFog(true);
  settings.SetFogColor({0.72f, 0.83f, 0.92f, 1});
  settings.SetFogStartDistance(40);
  settings.SetFogEndDistance(260);
}

// The camera at head height near the middle of the island, looking across it.
void AddCamera(World& world, float groundHeight) {
  GameObject& go = world.CreateObject("Main Camera");
  go.SetTag("MainCamera");
  go.GetTransform().SetPosition({TERRAIN_SIZE / 2 - 60, groundHeight + 1.7f, TERRAIN_SIZE / 2 - 60});
  go.GetTransform().SetEulerAngles({8, 45, 0});
  Camera& camera = go.AddComponent<Camera>();
  camera.SetFieldOfView(75);
  camera.SetFarClipPlane(600);
}

// About 2,000 props over the island (each a few parts), a terrain and the lighting.
void BuildIsland(World& world) {
  auto data = std::make_shared<TerrainData>();
  std::vector<float> heights;
  const float cell = TERRAIN_SIZE / (TERRAIN_SAMPLES - 1);
  for (int z = 0; z < TERRAIN_SAMPLES; ++z)
    for (int x = 0; x < TERRAIN_SAMPLES; ++x)
      heights.push_back(IslandHeight(static_cast<float>(x) * cell, static_cast<float>(z) * cell));
  data->SetHeights(TERRAIN_SAMPLES, TERRAIN_SAMPLES, TERRAIN_SIZE, TERRAIN_SIZE, std::move(heights));
  Terrain& terrain = world.CreateObject("Island").AddComponent<Terrain>();
  terrain.SetData(data);
  terrain.SetHeightColors({{-1, {0.85f, 0.78f, 0.55f, 1}},
                           {0.8f, {0.87f, 0.8f, 0.58f, 1}},
                           {1.6f, {0.35f, 0.62f, 0.25f, 1}},
                           {10, {0.3f, 0.52f, 0.22f, 1}}});
  terrain.SetSlopeColor({0.5f, 0.47f, 0.42f, 1});
  terrain.SetSlopeAngle(32);
  terrain.SetSharedMaterial(MakeMaterial("Ground", {1, 1, 1, 1}));

  GameObject& sea = world.CreateObject("Sea");
  sea.GetTransform().SetPosition({TERRAIN_SIZE / 2, 0, TERRAIN_SIZE / 2});
  sea.GetTransform().SetLocalScale({2000, 1, 2000});
  sea.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Plane);
  sea.AddComponent<MeshRenderer>().SetSharedMaterial(MakeMaterial("Water", {0.15f, 0.45f, 0.65f, 1}));
  sea.GetComponent<MeshRenderer>()->SetCastShadows(false);

  auto bark = MakeMaterial("Bark", {0.55f, 0.4f, 0.25f, 1});
  auto leaves = MakeMaterial("Leaves", {0.2f, 0.55f, 0.2f, 1}, true);
  auto stone = MakeMaterial("Stone", {0.55f, 0.55f, 0.55f, 1}, true);
  auto wood = MakeMaterial("Wood", {0.65f, 0.48f, 0.3f, 1});
  Sequence rnd;
  int props = 0;
  while (props < 2000) {
    const float x = rnd.Range(20, TERRAIN_SIZE - 20), z = rnd.Range(20, TERRAIN_SIZE - 20);
    const float y = terrain.SampleHeight({x, 0, z});
    if (y < 1.2f) continue;  // not in the sea or on the wet sand
    GameObject& prop = world.CreateObject("Prop");
    prop.GetTransform().SetPosition({x, y, z});
    prop.GetTransform().SetEulerAngles({0, rnd.Range(0, 360), 0});
    const float kind = rnd.Next();
    if (kind < 0.3f) {  // palm: a leaning trunk and a crown
      const float h = rnd.Range(4, 7);
      AddPart(world, &prop, PrimitiveType::Cylinder, bark, {0, h / 2, 0}, {0.35f, h, 0.35f}, {rnd.Range(-6, 6), 0, 0});
      AddPart(world, &prop, PrimitiveType::Cone, leaves, {0, h + 0.3f, 0}, {3, 1, 3});
      AddPart(world, &prop, PrimitiveType::Sphere, leaves, {0, h, 0}, {1.2f, 0.8f, 1.2f});
    } else if (kind < 0.6f) {  // rock
      const float s = rnd.Range(0.6f, 2.2f);
      AddPart(world, &prop, PrimitiveType::Sphere, stone, {0, s * 0.3f, 0}, {s, s * 0.7f, s * rnd.Range(0.7f, 1.2f)});
    } else if (kind < 0.85f) {  // bush
      AddPart(world, &prop, PrimitiveType::Sphere, leaves, {0, 0.4f, 0}, {1.2f, 0.9f, 1.2f});
      AddPart(world, &prop, PrimitiveType::Sphere, leaves, {0.5f, 0.3f, 0.2f}, {0.8f, 0.6f, 0.8f});
    } else {  // crate
      AddPart(world, &prop, PrimitiveType::Box, wood, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    }
    ++props;
  }
  AddLighting(world);
  AddCamera(world, terrain.SampleHeight({TERRAIN_SIZE / 2 - 60, 0, TERRAIN_SIZE / 2 - 60}));
}

void BuildEmpty(World& world) {
  AddLighting(world);
  AddCamera(world, 0);
}

// The island as the game's content lays it out, seen from the spawn point at eye height,
// looking inland (yaw 0) or out to sea (yaw 180: the see-through water over half the frame).
void BuildContentIslandFacing(World& world, float yaw) {
  world.Scenes().Instantiate("DrovanelIsland");
  bench::AddSpawnCamera(world, 5, yaw);
}
void BuildContentIsland(World& world) { BuildContentIslandFacing(world, 0); }
void BuildContentIslandSeaView(World& world) { BuildContentIslandFacing(world, 180); }

void BuildClearOnly(World& world) {
  AddCamera(world, 0);
  world.Find("Main Camera")->GetComponent<Camera>()->SetClearFlags(Camera::ClearFlags::SolidColor);
}

// How a benchmark draws its world.
struct Run {
  void (*build)(World&) = nullptr;
  bool shadows = true;
  bool reuseShadowMap = true;
  bool walk = false;  // the camera walks to and fro at 5 m/s (a frame is 1/60 s)
};

void RunFrames(benchmark::State& st, const Run& run) {
  Stage& stage = TheStage();
  if (!stage.renderer) {
    st.SkipWithError("no OpenGL 3.3 context (not even SDL's offscreen driver)");
    return;
  }
  AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
  ComponentRegistry registry;
  // Every component the game links, so the island's own (its sea, its edge) build as in the game.
  RegisterLinkedComponents(registry);
  World world(&registry);
  run.build(world);
  world.Tick(1.f / 60);
  RenderOptions& options = stage.renderer->Options();
  options = {};
  options.shadows = run.shadows;
  options.reuseShadowMap = run.reuseShadowMap;
  stage.renderer->RenderFrame(world);
  stage.renderer->Finish();
  static bool shotTaken = false;
  if (const char* shot = std::getenv("RENDER_BENCH_SHOT");
      shot && run.build == BuildContentIsland && run.shadows && !shotTaken)
    shotTaken = stage.renderer->SaveScreenshot(shot);
  Transform& eye = world.Find("Main Camera")->GetTransform();
  const Vector3 start = eye.Position();
  const Vector3 ahead = glm::normalize(Vector3(eye.Forward().x, 0, eye.Forward().z));
  int64_t frames = 0, mapsDrawn = 0;
  for (auto _ : st) {
    if (run.walk) {
      constexpr float STEP = 5.f / 60, LEG = 20;  // metres a frame, metres each way
      const float travelled = std::fmod(static_cast<float>(frames) * STEP, 2 * LEG);
      eye.SetPosition(start + ahead * (travelled < LEG ? travelled : 2 * LEG - travelled));
    }
    DrawFrame(stage, world);
    ++frames;
    mapsDrawn += stage.renderer->LastStats().shadowMapsDrawn;
  }
  const RenderStats& stats = stage.renderer->LastStats();
  bench::CountFrames(st, stats);
  st.counters["triangles"] = static_cast<double>(stats.triangles);
  st.counters["shadow_casters"] = stats.shadowCasters;
  st.counters["shadow_maps_drawn"] = frames ? static_cast<double>(mapsDrawn) / static_cast<double>(frames) : 0.;
  options = {};
}

void BM_ClearOnly(benchmark::State& st) { RunFrames(st, {BuildClearOnly}); }
void BM_EmptyScene(benchmark::State& st) { RunFrames(st, {BuildEmpty}); }
void BM_IslandFromSpawn(benchmark::State& st) { RunFrames(st, {BuildContentIsland}); }
void BM_IslandFromSpawnNoShadows(benchmark::State& st) { RunFrames(st, {BuildContentIsland, false}); }
void BM_IslandFromSpawnShadowEveryFrame(benchmark::State& st) { RunFrames(st, {BuildContentIsland, true, false}); }
void BM_IslandFromSpawnOutToSea(benchmark::State& st) { RunFrames(st, {BuildContentIslandSeaView}); }
void BM_IslandProps(benchmark::State& st) { RunFrames(st, {BuildIsland}); }
void BM_IslandPropsNoShadows(benchmark::State& st) { RunFrames(st, {BuildIsland, false}); }
void BM_IslandPropsShadowEveryFrame(benchmark::State& st) { RunFrames(st, {BuildIsland, true, false}); }
void BM_IslandPropsWalking(benchmark::State& st) { RunFrames(st, {BuildIsland, true, true, true}); }

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandFromSpawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandFromSpawnNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandFromSpawnShadowEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandFromSpawnOutToSea)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandProps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandPropsNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandPropsShadowEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandPropsWalking)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
