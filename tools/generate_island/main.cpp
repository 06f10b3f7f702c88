// Lays out Drovanel island from a seed and writes it as content: the height field
// (content/terrains/DrovanelIsland.json), the shared materials (content/materials/), the
// water's ripples (content/textures/water_ripples.png) and the island template
// (content/templates/DrovanelIsland.json) that the game scene places: the land and what stands
// on it, the sea around it, and the edge of the world out at sea.
// Run it again only to change the island; the output is checked in so scenes load fast and
// stay the same from run to run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

constexpr uint64_t SEED = 20261223;
constexpr int SAMPLES = 65;    // height samples per side
constexpr float SIZE = 256.f;  // metres per side
constexpr float HALF = SIZE / 2.f;
constexpr float PEAK = 22.f;  // height of the hills
constexpr float SEA_FLOOR = -6.f;
constexpr float BORDER = 12.f;  // metres along the edge of the height field that sink to the sea floor
// The sea and the edge of the world: the water's surface at 0 over SEA_SIZE metres; past the
// height field a flat sea floor; invisible walls around a square of BOUNDS metres, far enough
// out for a swim; from CURRENT_START metres out (along x or z) a current pulls swimmers back, at
// full strength at the walls; a kill plane far under everything brings back whoever still falls.
constexpr float SEA_SIZE = 900.f;
constexpr float BOUNDS = 320.f;
constexpr float CURRENT_START = 125.f;
constexpr float CURRENT_SPEED = 1.8f;
constexpr float KILL_HEIGHT = -60.f;
// Geometry wholly below this height (metres) is left out of the navigation mesh: the shallows.
constexpr float SEA_WALK = 0.3f;

// Uniform numbers of our own, so the island is the same with every standard library.
struct Random {
  pcg32 rng{SEED};
  float Unit() { return static_cast<float>(rng() >> 8) / static_cast<float>(1u << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return static_cast<int>(Unit() * static_cast<float>(n)) % n; }
};

// Smooth value noise on a coarse lattice.
struct Noise {
  std::vector<float> lattice;
  int n = 9;
  explicit Noise(Random& r) {
    lattice.resize(static_cast<size_t>(n * n));
    for (float& v : lattice) v = r.Range(-1.f, 1.f);
  }
  float At(float u, float v) const {  // u, v in 0..1
    float x = u * static_cast<float>(n - 1), z = v * static_cast<float>(n - 1);
    int x0 = std::min(static_cast<int>(x), n - 2), z0 = std::min(static_cast<int>(z), n - 2);
    float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    auto L = [&](int a, int b) { return lattice[static_cast<size_t>(b * n + a)]; };
    return (L(x0, z0) * (1 - fx) + L(x0 + 1, z0) * fx) * (1 - fz) +
           (L(x0, z0 + 1) * (1 - fx) + L(x0 + 1, z0 + 1) * fx) * fz;
  }
};

struct Island {
  std::vector<float> heights;
  float Sample(float worldX, float worldZ) const {
    float gx = std::clamp((worldX + HALF) / SIZE, 0.f, 1.f) * (SAMPLES - 1);
    float gz = std::clamp((worldZ + HALF) / SIZE, 0.f, 1.f) * (SAMPLES - 1);
    int x0 = std::min(static_cast<int>(gx), SAMPLES - 2), z0 = std::min(static_cast<int>(gz), SAMPLES - 2);
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    auto H = [&](int x, int z) { return heights[static_cast<size_t>(z * SAMPLES + x)]; };
    return (H(x0, z0) * (1 - fx) + H(x0 + 1, z0) * fx) * (1 - fz) +
           (H(x0, z0 + 1) * (1 - fx) + H(x0 + 1, z0 + 1) * fx) * fz;
  }
};

Island MakeIsland(Random& r) {
  Noise coarse(r);
  Island island;
  for (int z = 0; z < SAMPLES; ++z) {
    for (int x = 0; x < SAMPLES; ++x) {
      float u = static_cast<float>(x) / (SAMPLES - 1), v = static_cast<float>(z) / (SAMPLES - 1);
      float dx = (u - 0.5f) * 2, dz = (v - 0.5f) * 2;
      float d = std::sqrt(dx * dx + dz * dz) * (1.f + 0.18f * coarse.At(u, v));
      float land = std::clamp(1.f - d / 0.8f, 0.f, 1.f);  // 0 at the shore, 1 in the middle
      float hills = PEAK * std::pow(land, 1.6f) * (0.75f + 0.35f * coarse.At(v, u));
      float h = land > 0 ? 0.6f + hills : SEA_FLOOR * std::clamp((d - 0.8f) / 0.3f, 0.f, 1.f);
      // Under water, the edge of the height field sinks to the flat sea floor that runs on past it.
      const float fromEdge = HALF * (1 - std::max(std::abs(dx), std::abs(dz)));
      if (h <= 0) h += (SEA_FLOOR - h) * std::clamp(1 - fromEdge / BORDER, 0.f, 1.f);
      island.heights.push_back(static_cast<float>(std::round(h * 100.0) / 100.0));
    }
  }
  return island;
}

ordered_json Vec(float x, float y, float z) {
  auto r = [](float f) { return std::round(static_cast<double>(f) * 100.0) / 100.0; };
  return ordered_json::array({r(x), r(y), r(z)});
}

ordered_json Drawn(const char* primitive, const char* material) {
  return ordered_json::array({{{"type", "MeshFilter"}, {"fields", {{"primitive", primitive}}}},
                              {{"type", "MeshRenderer"}, {"fields", {{"material", material}}}}});
}

// A resource the player gathers: `parts` (its drawing and collider) plus the mineable set-up named
// after its configuration entry. `purpose` is the tool it needs (null: picked by hand, no health);
// `destroyed` the template left behind while it regrows.
// `displayName` is its name key in the terms; `interaction` the interact button's icon.
ordered_json Mineable(ordered_json parts, const char* configName, const char* displayName, const char* interaction,
                      const char* purpose, const char* destroyed) {
  ordered_json fields = {
      {"m_objectName", displayName}, {"m_ConfigName", configName}, {"m_InteractionType", interaction}};
  // Seconds a mined-out resource takes to come back: plants soonest, rocks last.
  const std::string kind = configName;
  fields["m_RegrowSeconds"] = !purpose ? 150 : kind.rfind("Rock", 0) == 0 ? 360 : 240;
  if (purpose) {
    parts.push_back({{"type", "EntityEventHandler"}});
    parts.push_back({{"type", "GenericVitals"}});
    fields["m_RequiredToolPurpose"] = purpose;
    fields["m_DestroyedObject"] = destroyed;
  } else {
    fields["m_NeedsTool"] = false;
  }
  parts.push_back({{"type", "MineableObject"}, {"fields", fields}});
  return parts;
}

void Write(const std::string& path, const ordered_json& doc, int indent) {
  std::ofstream out(path);
  out << doc.dump(indent) << "\n";
  if (!out) {
    std::fprintf(stderr, "can't write %s\n", path.c_str());
    std::exit(1);
  }
}

// Ripples on the water: a tile that repeats without a seam (whole waves across it), light
// bands around white, so that it shades the water's own colour.
void WriteRipples(const std::string& path) {
  constexpr int N = 128;
  constexpr float TAU = 6.2831853f;
  std::vector<unsigned char> pixels(static_cast<size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const float u = static_cast<float>(x) / N, v = static_cast<float>(y) / N;
      const float wave = std::sin(TAU * (3 * u + 2 * v)) + 0.7f * std::sin(TAU * (-2 * u + 5 * v) + 1.3f) +
                         0.5f * std::sin(TAU * (7 * u + 1 * v) + 2.1f) + 0.35f * std::sin(TAU * (4 * u - 6 * v) + 0.4f);
      // Bright crests, a broad calm between them.
      const float crest = std::pow(std::clamp((wave + 2.55f) / 5.1f, 0.f, 1.f), 3.f);
      const float shade = 0.8f + 0.32f * crest;
      const auto level = [](float f) { return static_cast<unsigned char>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
      unsigned char* p = &pixels[(static_cast<size_t>(y) * N + static_cast<size_t>(x)) * 4];
      p[0] = level(shade);
      p[1] = level(shade);
      p[2] = level(shade + 0.03f);
      p[3] = 255;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!stbi_write_png(path.c_str(), N, N, 4, pixels.data(), N * 4)) {
    std::fprintf(stderr, "can't write %s\n", path.c_str());
    std::exit(1);
  }
}

// The sea floor past the height field: a flat ring from its edge out to the end of the sea, at
// the floor's depth, in cells of 30 to 40 m (the renderer works fog out at the corners, so the
// cells must be small against the fog's reach) and a hole where the height field lies.
ordered_json SeaFloorMesh() {
  std::vector<float> lines;
  auto span = [&lines](float from, float to, int cells) {
    for (int i = lines.empty() ? 0 : 1; i <= cells; ++i)
      lines.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(cells));
  };
  span(-SEA_SIZE / 2, -HALF, 8);
  span(-HALF, HALF, 8);
  span(HALF, SEA_SIZE / 2, 8);
  const int n = static_cast<int>(lines.size());
  auto r = [](float f) { return std::round(static_cast<double>(f) * 100.0) / 100.0; };
  std::vector<double> positions, normals;
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      positions.insert(positions.end(), {r(lines[static_cast<size_t>(x)]), 0.0, r(lines[static_cast<size_t>(z)])});
      normals.insert(normals.end(), {0.0, 1.0, 0.0});
    }
  }
  auto inside = [&](int cell) {
    return lines[static_cast<size_t>(cell)] >= -HALF && lines[static_cast<size_t>(cell + 1)] <= HALF;
  };
  std::vector<int> indices;
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      if (inside(x) && inside(z)) continue;
      // Corners a (x, z), b (x + 1, z), c (x + 1, z + 1), d (x, z + 1), each triangle facing up.
      const int a = z * n + x, b = a + 1, c = a + n + 1, d = a + n;
      indices.insert(indices.end(), {a, d, c, a, c, b});
    }
  }
  return {{"positions", positions}, {"normals", normals}, {"indices", indices}};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string content = argc > 1 ? argv[1] : "content";
  Random r;
  Island island = MakeIsland(r);

  // Heights written to the centimetre (as doubles, so the text stays short).
  std::vector<double> heights;
  for (float h : island.heights) heights.push_back(std::round(static_cast<double>(h) * 100.0) / 100.0);
  ordered_json terrain = {{"width", SIZE}, {"length", SIZE}, {"resolution", SAMPLES}, {"heights", heights}};
  Write(content + "/terrains/DrovanelIsland.json", terrain, -1);

  const std::vector<std::pair<std::string, std::vector<float>>> materials = {
      {"PalmTrunk", {0.45f, 0.32f, 0.2f, 1}},  {"PalmLeaves", {0.2f, 0.55f, 0.22f, 1}},
      {"Rock", {0.52f, 0.52f, 0.5f, 1}},       {"RockMetal", {0.6f, 0.42f, 0.3f, 1}},
      {"RockSulfur", {0.78f, 0.72f, 0.3f, 1}}, {"Plant", {0.3f, 0.62f, 0.25f, 1}},
      {"Berry", {0.62f, 0.12f, 0.3f, 1}},      {"Crate", {0.6f, 0.45f, 0.26f, 1}},
      {"Ladder", {0.5f, 0.36f, 0.22f, 1}},
  };
  for (const auto& [name, c] : materials)
    Write(content + "/materials/" + name + ".json", {{"name", name}, {"color", c}, {"flatShading", true}}, 2);
  // The sea: see-through, its ripples a picture ten metres a tile over the whole surface, smooth
  // (a flat grid has no facets to show).
  Write(content + "/materials/Water.json",
        {{"name", "Water"},
         {"color", {0.1, 0.4, 0.58, 0.74}},
         {"texture", "water_ripples"},
         {"textureScale", {SEA_SIZE / 10, SEA_SIZE / 10}},
         {"flatShading", false}},
        2);
  WriteRipples(content + "/textures/water_ripples.png");
  // The sea floor past the height field, coloured as the height field's deepest ground.
  Write(content + "/materials/SeaFloor.json",
        {{"name", "SeaFloor"}, {"color", {0.55, 0.5, 0.38, 1}}, {"flatShading", false}}, 2);
  std::filesystem::create_directories(content + "/meshes");
  Write(content + "/meshes/SeaFloor.json", SeaFloorMesh(), -1);

  ordered_json objects = ordered_json::array();
  auto ground = [&](float x, float z) { return island.Sample(x, z); };

  // Sky, sun and fog.
  objects.push_back(
      {{"name", "Sun"},
       {"rotation", Vec(48, -35, 0)},
       {"components",
        {{{"type", "Light"},
          {"fields",
           {{"type", "Directional"}, {"color", {1.0, 0.96, 0.88, 1}}, {"intensity", 1.1}, {"shadows", "Hard"}}}},
         {{"type", "RenderSettings"},
          {"fields",
           {{"ambientSkyColor", {0.55, 0.65, 0.8, 1}},
            {"ambientEquatorColor", {0.5, 0.55, 0.5, 1}},
            {"ambientGroundColor", {0.3, 0.28, 0.22, 1}},
            {"fog", true},
            {"fogColor", {0.7, 0.8, 0.88, 1}},
            {"fogStartDistance", 60},
            {"fogEndDistance", 260},
            {"skyTopColor", {0.24, 0.45, 0.78, 1}},
            {"skyHorizonColor", {0.72, 0.84, 0.93, 1}},
            {"skyBottomColor", {0.55, 0.62, 0.66, 1}}}}}}}});

  // The land and the sea around it.
  objects.push_back(
      {{"name", "Terrain"},
       {"layer", "TerrainLayer"},
       {"position", Vec(-HALF, 0, -HALF)},
       {"components",
        {{{"type", "Terrain"},
          {"fields",
           {{"terrainData", "DrovanelIsland"},
            {"heightColors",
             {{{"height", -2}, {"color", {0.55, 0.5, 0.38, 1}}},
              {{"height", 1.4}, {"color", {0.9, 0.82, 0.58, 1}}},
              {{"height", 2.6}, {"color", {0.42, 0.62, 0.28, 1}}},
              {{"height", 14}, {"color", {0.36, 0.5, 0.26, 1}}},
              {{"height", 20}, {"color", {0.5, 0.48, 0.44, 1}}}}},
            {"slopeColor", {0.45, 0.42, 0.38, 1}},
            {"slopeAngle", 38}}}},
         {{"type", "TerrainCollider"},
          {"fields", {{"samplesX", SAMPLES}, {"samplesZ", SAMPLES}, {"size", {SIZE, SIZE}}, {"heights", heights}}}}}}});
  // Past the height field the sea floor runs on, flat, to the end of the sea, so that nothing
  // sinks for ever and the water looks the same over it.
  ordered_json floorParts = ordered_json::array(
      {{{"type", "MeshFilter"}, {"fields", {{"mesh", "SeaFloor"}}}},
       {{"type", "MeshRenderer"}, {"fields", {{"material", "SeaFloor"}, {"castShadows", false}}}},
       {{"type", "BoxCollider"}, {"fields", {{"center", Vec(0, -0.5f, 0)}, {"size", Vec(SEA_SIZE, 1, SEA_SIZE)}}}}});
  objects.push_back({{"name", "Sea Floor"},
                     {"layer", "TerrainLayer"},
                     {"position", Vec(0, SEA_FLOOR, 0)},
                     {"components", floorParts}});
  // The sea: a body of water whose current pulls back towards the island far out, and its
  // surface drawn as a gently bobbing, drifting grid. Its shadow would only darken the sea floor.
  ordered_json surface = Drawn("Plane", "Water");
  surface[1]["fields"]["castShadows"] = false;
  surface.push_back({{"type", "WaterSurface"},
                     {"fields",
                      {{"m_Size", {SEA_SIZE, SEA_SIZE}},
                       {"m_CellSize", 25},
                       {"m_BobHeight", 0.04},
                       {"m_BobPeriod", 7},
                       {"m_Flow", {0.03, 0.018}}}}});
  objects.push_back({{"name", "Sea"},
                     {"layer", "Water"},
                     {"position", Vec(0, 0, 0)},
                     {"components",
                      {{{"type", "WaterVolume"},
                        {"fields",
                         {{"m_Size", {SEA_SIZE, SEA_SIZE}},
                          {"m_Depth", 40},
                          {"m_CurrentStart", CURRENT_START},
                          {"m_CurrentFull", BOUNDS / 2},
                          {"m_PushBackSpeed", CURRENT_SPEED}}}}}},
                     {"children", {{{"name", "Sea Surface"}, {"layer", "Water"}, {"components", surface}}}}});
  // Under water the view is tinted, by a picture over the screen beneath the HUD.
  ordered_json fullScreen = {{"type", "RectTransform"},
                             {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
  objects.push_back(
      {{"name", "Underwater View"},
       {"layer", "UI"},
       {"components",
        {{{"type", "Canvas"},
          {"fields",
           {{"scaleMode", "ScaleWithScreenSize"}, {"referenceResolution", {1280, 720}}, {"sortingOrder", -1}}}},
         fullScreen}},
       {"children",
        {{{"name", "Underwater Tint"},
          {"layer", "UI"},
          {"components",
           {fullScreen,
            {{"type", "Image"}, {"fields", {{"color", {0, 0, 0, 0}}, {"raycastTarget", false}}}},
            {{"type", "UnderwaterView"}}}}}}}});
  // The edge of the world: walls nobody sees out at sea, and a floor far below everything.
  objects.push_back(
      {{"name", "World Edge"},
       {"position", Vec(0, 0, 0)},
       {"components",
        {{{"type", "IslandBounds"},
          {"fields", {{"m_Size", {BOUNDS, BOUNDS}}, {"m_Bottom", -40}, {"m_Top", 120}, {"m_Thickness", 10}}}},
         {{"type", "KillPlane"}, {"fields", {{"m_Height", KILL_HEIGHT}}}}}}});

  // Places on land between two heights, away from the middle of the beach paths.
  auto landSpot = [&](float minH, float maxH, float& x, float& z) {
    for (int tries = 0; tries < 400; ++tries) {
      x = r.Range(-HALF * 0.8f, HALF * 0.8f);
      z = r.Range(-HALF * 0.8f, HALF * 0.8f);
      float h = ground(x, z);
      if (h >= minH && h <= maxH) return true;
    }
    return false;
  };

  // Palm trees of three builds, named by their kind (the mineable kinds of the configuration).
  const char* palms[] = {"PalmTreeThin", "PalmTree", "PalmTreeThick"};
  for (int i = 0; i < 45; ++i) {
    float x, z;
    if (!landSpot(1.0f, 9.f, x, z)) continue;
    const int kind = i % 3;
    const float girth = 0.28f + 0.1f * static_cast<float>(kind), tall = r.Range(6.f, 8.5f);
    objects.push_back(
        {{"name", palms[kind]},
         {"tag", "Tree"},
         {"layer", "Interactable"},
         {"position", Vec(x, ground(x, z) - 0.2f, z)},
         {"rotation", Vec(r.Range(-4, 4), r.Range(0, 360), r.Range(-4, 4))},
         {"components", Mineable({{{"type", "CapsuleCollider"},
                                   {"fields", {{"center", Vec(0, tall / 2, 0)}, {"radius", girth}, {"height", tall}}}}},
                                 palms[kind], "PalmTree", "AXE", "CutWood", "TreeStump")},
         {"children",
          {{{"name", "Trunk"},
            {"position", Vec(0, tall / 2, 0)},
            {"scale", Vec(girth * 2, tall, girth * 2)},
            {"components", Drawn("Cylinder", "PalmTrunk")}},
           {{"name", "Crown"},
            {"position", Vec(0, tall, 0)},
            {"scale", Vec(4.5f, 1.3f, 4.5f)},
            {"components", Drawn("Cone", "PalmLeaves")}}}}});
  }

  // Rocks of every kind the configuration names.
  const char* sizes[] = {"Small", "Flat", "Pointy"};
  const char* kinds[] = {"", "Metal", "Sulfur"};
  const char* rockMaterials[] = {"Rock", "RockMetal", "RockSulfur"};
  const char* rockNames[] = {"StoneRock", "MetalRock", "SulfurRock"};
  for (int k = 0; k < 3; ++k) {
    for (int s = 0; s < 3; ++s) {
      for (int n = 0; n < 4; ++n) {
        float x, z;
        if (!landSpot(1.2f, 18.f, x, z)) continue;
        std::string name = std::string("Rock") + kinds[k] + sizes[s];
        const float scale = r.Range(0.9f, 1.3f);
        ordered_json scaleV = s == 0   ? Vec(1.2f * scale, 1.f * scale, 1.2f * scale)
                              : s == 1 ? Vec(2.4f * scale, 0.9f * scale, 1.9f * scale)
                                       : Vec(1.5f * scale, 2.6f * scale, 1.5f * scale);
        const char* primitive = s == 0 ? "Sphere" : s == 1 ? "Box" : "Cone";
        ordered_json collider = s == 0 ? ordered_json{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}}
                                       : ordered_json{{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}};
        ordered_json comps = Drawn(primitive, rockMaterials[k]);
        comps.push_back(collider);
        objects.push_back(
            {{"name", name},
             {"tag", "Rock"},
             {"layer", "Interactable"},
             {"position", Vec(x, ground(x, z) + 0.25f, z)},
             {"rotation", Vec(0, r.Range(0, 360), 0)},
             {"scale", scaleV},
             {"components", Mineable(comps, name.c_str(), rockNames[k], "HATCHET", "BreakRocks", "RockRubble")}});
      }
    }
  }

  // Plant bundles: berries, fibre with seeds, plain fibre.
  const char* plants[] = {"BerrySeeds", "PlantFiberSeeds", "PlantFiber"};
  for (int i = 0; i < 24; ++i) {
    float x, z;
    if (!landSpot(2.f, 12.f, x, z)) continue;
    const int kind = i % 3;
    ordered_json comps = Drawn("Sphere", kind == 0 ? "Berry" : "Plant");
    comps.push_back({{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}});
    objects.push_back({{"name", plants[kind]},
                       {"tag", "Plant"},
                       {"layer", "Interactable"},
                       {"position", Vec(x, ground(x, z) + 0.3f, z)},
                       {"scale", Vec(0.9f, 0.7f, 0.9f)},
                       {"components", Mineable(comps, plants[kind], kind == 0 ? "BerryBush" : "FiberPlant", "HAND",
                                               nullptr, nullptr)}});
  }

  // A few crates on the beach, and the place the player wakes up.
  float beachX = 0, beachZ = -HALF * 0.62f;
  for (int i = 0; i < 400 && ground(beachX, beachZ) < 1.2f; ++i) beachZ += 0.5f;
  objects.push_back({{"name", "Player Spawn Point"},
                     {"tag", "Player Spawn Point"},
                     {"position", Vec(beachX, ground(beachX, beachZ) + 0.15f, beachZ)}});
  // A rock a few steps to the left of where the player wakes, so the first stone is near at hand.
  {
    const float x = beachX - 2.6f, z = beachZ + 2.3f;
    ordered_json comps = Drawn("Box", "Rock");
    comps.push_back({{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
    objects.push_back(
        {{"name", "RockFlat"},
         {"tag", "Rock"},
         {"layer", "Interactable"},
         {"position", Vec(x, ground(x, z) + 0.6f, z)},
         {"rotation", Vec(0, 20, 0)},
         {"scale", Vec(1.3f, 1.6f, 1.2f)},
         {"components", Mineable(comps, "RockFlat", "StoneRock", "HATCHET", "BreakRocks", "RockRubble")}});
  }
  for (int i = 0; i < 5; ++i) {
    float x = beachX + r.Range(-14, 14), z = beachZ + r.Range(3, 12);
    ordered_json comps = Drawn("Box", "Crate");
    comps.push_back({{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
    // Each crate washed up with a little of what the first tools take, and one thing at random.
    ordered_json items = ordered_json::array({{{"m_CustomName", "PlantFiber"}, {"m_StackSize", 2 + i % 4}},
                                              {{"m_CustomName", "Stone"}, {"m_StackSize", 1 + i % 3}}});
    if (i % 2 == 0) items.push_back({{"m_CustomName", "Rope"}, {"m_StackSize", 1}});
    if (i % 3 == 0) items.push_back({{"m_CustomName", "Log"}, {"m_StackSize", 1}});
    items.push_back({{"m_Random", true}});
    comps.push_back(
        {{"type", "LootObject"}, {"fields", {{"_name", "BeachCrate"}, {"m_Capacity", 6}, {"m_InitialItems", items}}}});
    objects.push_back({{"name", "Crate"},
                       {"tag", "Loot"},
                       {"layer", "Interactable"},
                       {"position", Vec(x, ground(x, z) + 0.45f, z)},
                       {"rotation", Vec(0, r.Range(0, 90), 0)},
                       {"scale", Vec(0.9f, 0.9f, 0.9f)},
                       {"components", comps}});
  }

  // A lookout near the first hills: a deck on four posts, its side towards the beach planked up
  // to the deck, and on that side a ladder with rails and rungs up to the deck's edge. The ladder
  // is solid (it can't be walked through) and stands in its trigger volume (tag and layer
  // "Ladder"), which reaches out in front of it and a little over the deck, so a player pushing
  // against the rungs climbs to the top and steps onto the deck; the planks keep a climber who
  // strays to the side of the rungs from getting under the deck. The ladder's forward axis points
  // into the lookout.
  const float lx = beachX + 18, lz = beachZ + 22, lg = ground(lx, lz);
  constexpr float DECK_HALF = 1.5f, DECK_THICKNESS = 0.3f, DECK_HEIGHT = 4.2f;  // deck centre above the ground
  const float deckTop = lg + DECK_HEIGHT + DECK_THICKNESS / 2, deckBottom = deckTop - DECK_THICKNESS;
  auto solid = [](const char* primitive, const char* material) {
    ordered_json comps = Drawn(primitive, material);
    comps.push_back({{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
    return comps;
  };
  ordered_json lookoutParts = ordered_json::array();
  lookoutParts.push_back({{"name", "Deck"},
                          {"position", Vec(0, deckTop - DECK_THICKNESS / 2 - lg, 0)},
                          {"scale", Vec(DECK_HALF * 2, DECK_THICKNESS, DECK_HALF * 2)},
                          {"components", solid("Box", "Crate")}});
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& corner : corners) {
    const float px = (DECK_HALF - 0.15f) * corner[0], pz = (DECK_HALF - 0.15f) * corner[1];
    const float foot = ground(lx + px, lz + pz) - 0.3f;  // set into the ground on a slope
    const float tall = deckBottom - foot;
    lookoutParts.push_back({{"name", "Post"},
                            {"position", Vec(px, foot + tall / 2 - lg, pz)},
                            {"scale", Vec(0.22f, tall, 0.22f)},
                            {"components", solid("Box", "Ladder")}});
  }
  float planksFoot = deckBottom;
  for (const float along : {-DECK_HALF, 0.f, DECK_HALF})
    planksFoot = std::min(planksFoot, ground(lx + along, lz - DECK_HALF) - 0.3f);
  lookoutParts.push_back({{"name", "Planks"},
                          {"position", Vec(0, (planksFoot + deckBottom) / 2 - lg, -DECK_HALF + 0.04f)},
                          {"scale", Vec(DECK_HALF * 2, deckBottom - planksFoot, 0.08f)},
                          {"components", solid("Box", "Crate")}});
  objects.push_back({{"name", "Lookout"}, {"position", Vec(lx, lg, lz)}, {"children", lookoutParts}});

  constexpr float RAIL_GAP = 0.6f, RUNG_STEP = 0.3f, STANDS_OFF = 0.1f;  // ladder plane from the deck's edge
  const float ladderZ = lz - DECK_HALF - STANDS_OFF, ladderFoot = ground(lx, ladderZ) - 0.1f;
  const float rise = deckTop - ladderFoot;
  ordered_json ladderParts = ordered_json::array();
  // The climbing face: what keeps the player from walking through, as high as the deck.
  ladderParts.push_back(
      {{"name", "Face"},
       {"position", Vec(0, rise / 2, 0)},
       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", Vec(RAIL_GAP + 0.1f, rise, 0.1f)}}}}}}});
  // Rails a metre above the deck to hold on to, drawn only, so they never stop the step onto it.
  for (const float side : {-1.f, 1.f})
    ladderParts.push_back({{"name", "Rail"},
                           {"position", Vec(side * RAIL_GAP / 2, (rise + 1) / 2, 0)},
                           {"scale", Vec(0.08f, rise + 1, 0.08f)},
                           {"components", Drawn("Box", "Ladder")}});
  for (float y = RUNG_STEP; y < rise - 0.05f; y += RUNG_STEP)
    ladderParts.push_back({{"name", "Rung"},
                           {"position", Vec(0, y, -0.01f)},
                           {"scale", Vec(RAIL_GAP, 0.05f, 0.06f)},
                           {"components", Drawn("Box", "Ladder")}});
  objects.push_back({{"name", "Ladder"},
                     {"tag", "Ladder"},
                     {"layer", "Ladder"},
                     {"position", Vec(lx, ladderFoot, ladderZ)},
                     {"components",
                      {{{"type", "BoxCollider"},
                        {"fields",
                         {{"center", Vec(0, (rise + 0.6f) / 2, -0.25f)},
                          {"size", Vec(1.1f, rise + 0.6f, 0.7f)},
                          {"isTrigger", true}}}}}},
                     {"children", ladderParts}});

  // The navigation mesh, made at load from the terrain and the solid colliders above (read from the
  // cache when the island is unchanged); nothing walks under water, below SEA_WALK metres.
  objects.push_back({{"name", "Navigation"},
                     {"components",
                      {{{"type", "ColliderNavMesh"},
                        {"fields",
                         {{"minHeight", SEA_WALK},
                          {"cellSize", 0.3},
                          {"cellHeight", 0.2},
                          {"tileSize", 96},
                          {"agentRadius", 0.5},
                          {"agentHeight", 1.8},
                          {"agentMaxClimb", 0.5},
                          {"agentMaxSlope", 40}}}}}}});

  // One object a line, so a change to the island reads well in a diff.
  std::ofstream out(content + "/templates/DrovanelIsland.json");
  out << "{\"name\": \"DrovanelIsland\", \"objects\": [{\"name\": \"DrovanelIsland\", \"children\": [\n";
  for (size_t i = 0; i < objects.size(); ++i)
    out << "  " << objects[i].dump() << (i + 1 < objects.size() ? ",\n" : "\n");
  out << "]}]}\n";
  if (!out) {
    std::fprintf(stderr, "can't write the island template\n");
    return 1;
  }
  std::printf("island: %zu objects\n", objects.size());
  return 0;
}
