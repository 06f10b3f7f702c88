// Lays out Drovanel island from a seed and writes it as content: the height field
// (content/terrains/DrovanelIsland.json), the shared materials (content/materials/), the
// water's ripples (content/textures/water_ripples.png) and the island template
// (content/templates/DrovanelIsland.json) that the game scene places: the land and what stands
// on it, the sea around it, and the edge of the world out at sea; and the meshes of what stands on
// it (content/meshes/Island/, see Models.h).
// Usage: generate_island [CONTENT_DIR [OUT_DIR]]
//   reads the game scene from CONTENT_DIR (what it places near the beach, which the crates keep
//   clear of), writes into OUT_DIR (CONTENT_DIR when not given).
// Run it again only to change the island; the output is checked in so scenes load fast and
// stay the same from run to run. Where things stand comes from one seeded source, how they look
// (which variant, a little size and colour) from another, so a change to the look never moves
// anything.
#include <map>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

#include "Models.h"

namespace {

using nlohmann::ordered_json;

constexpr uint64_t SEED = 20261223;
constexpr uint64_t LOOKS_SEED = 20261225;
constexpr int PALM_VARIANTS = 3, ROCK_VARIANTS = 1, PLANT_VARIANTS = 1, CRATE_VARIANTS = 2;
// The props' white material: their meshes carry their colours.
constexpr const char* PROPS_MATERIAL = "Props";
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

// Drawn with a mesh of the island's own (meshes/Island/NAME.json), its colour `tint` times the
// mesh's own.
ordered_json Modelled(const std::string& mesh, const std::array<float, 3>& tint) {
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
  return ordered_json::array(
      {{{"type", "MeshFilter"}, {"fields", {{"mesh", "Island/" + mesh}}}},
       {{"type", "MeshRenderer"},
        {"fields", {{"material", PROPS_MATERIAL}, {"tint", {r(tint[0]), r(tint[1]), r(tint[2]), 1.0}}}}}});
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

// What a prop takes of the ground, seen from above: a circle, or a box turned by `yaw` degrees
// about the vertical (as scene data turns objects).
struct Footprint {
  float x = 0, z = 0;
  float halfX = 0, halfZ = 0;  // a box's half sizes; both 0 for a circle
  float radius = 0;            // a circle's
  float yaw = 0;
};

Footprint Circle(float x, float z, float radius) { return {x, z, 0, 0, radius, 0}; }
Footprint Rect(float x, float z, float halfX, float halfZ, float yaw) { return {x, z, halfX, halfZ, 0, yaw}; }

// Whether `a` and `b` come closer than `margin` metres.
bool Overlap(const Footprint& a, const Footprint& b, float margin) {
  const bool aRound = a.halfX <= 0 && a.halfZ <= 0, bRound = b.halfX <= 0 && b.halfZ <= 0;
  const float dx = b.x - a.x, dz = b.z - a.z;
  if (aRound && bRound) return std::hypot(dx, dz) < a.radius + b.radius + margin;
  if (aRound) return Overlap(b, a, margin);
  // A turn by yaw takes the box's own x axis to (cos, -sin) and its z axis to (sin, cos) in x/z.
  auto axes = [](const Footprint& f) {
    const float t = f.yaw * 3.14159265f / 180.f;
    return std::array<float, 4>{std::cos(t), -std::sin(t), std::sin(t), std::cos(t)};
  };
  const std::array<float, 4> ea = axes(a);
  if (bRound) {
    const float u = dx * ea[0] + dz * ea[1], v = dx * ea[2] + dz * ea[3];
    const float cu = std::clamp(u, -a.halfX, a.halfX), cv = std::clamp(v, -a.halfZ, a.halfZ);
    return std::hypot(u - cu, v - cv) < b.radius + margin;
  }
  // Two boxes are apart when one of their four edge directions separates them.
  const std::array<float, 4> eb = axes(b);
  const float dirs[4][2] = {{ea[0], ea[1]}, {ea[2], ea[3]}, {eb[0], eb[1]}, {eb[2], eb[3]}};
  for (const auto& d : dirs) {
    auto reach = [&](const Footprint& f, const std::array<float, 4>& e) {
      return f.halfX * std::abs(e[0] * d[0] + e[1] * d[1]) + f.halfZ * std::abs(e[2] * d[0] + e[3] * d[1]);
    };
    if (std::abs(dx * d[0] + dz * d[1]) >= reach(a, ea) + reach(b, eb) + margin) return false;
  }
  return true;
}

// Moves `f` out of everything in `placed` (keeping `margin` metres), in small steps straight away
// from whatever it stands in, so a prop that landed in another ends up just beside it.
void StepClear(Footprint& f, const std::vector<Footprint>& placed, float margin) {
  for (int step = 0; step < 80; ++step) {
    const Footprint* in = nullptr;
    for (const Footprint& o : placed)
      if (Overlap(f, o, margin)) {
        in = &o;
        break;
      }
    if (!in) return;
    float dx = f.x - in->x, dz = f.z - in->z;
    const float d = std::hypot(dx, dz);
    if (d < 1e-3f)
      dx = 1, dz = 0;
    else
      dx /= d, dz /= d;
    f.x += dx * 0.25f;
    f.z += dz * 0.25f;
  }
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

float Number(const nlohmann::json& list, size_t i, float fallback) {
  return list.is_array() && i < list.size() && list[i].is_number() ? list[i].get<float>() : fallback;
}

// The solid colliders the game scene places from its other templates (the camp by the spawn, the
// supply chest and the pickups beside it), each as a circle around it: the crates keep clear of
// them. A scene or template that can't be read is reported and left out.
std::vector<Footprint> ScenePlaced(const std::filesystem::path& content) {
  std::vector<Footprint> out;
  const std::filesystem::path scenePath = content / "scenes" / "GameSceneDrovanelIsland.json";
  const std::optional<nlohmann::json> scene = ReadJson(scenePath);
  if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array()) {
    std::fprintf(stderr, "can't read the objects of %s: the crates are placed without it\n",
                 scenePath.string().c_str());
    return out;
  }
  std::function<void(const nlohmann::json&, float, float)> walk = [&](const nlohmann::json& o, float px, float pz) {
    if (!o.is_object()) return;
    const nlohmann::json at = o.value("position", nlohmann::json::array());
    const nlohmann::json scale = o.value("scale", nlohmann::json::array());
    const float x = px + Number(at, 0, 0), z = pz + Number(at, 2, 0);
    const float sx = Number(scale, 0, 1), sz = Number(scale, 2, 1);
    for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
      if (!c.is_object()) continue;
      const nlohmann::json fields = c.value("fields", nlohmann::json::object());
      if (fields.is_object() && fields.value("isTrigger", false)) continue;
      const std::string type = c.value("type", "");
      const nlohmann::json centre =
          fields.is_object() ? fields.value("center", nlohmann::json::array()) : nlohmann::json();
      const float cx = x + Number(centre, 0, 0) * sx, cz = z + Number(centre, 2, 0) * sz;
      if (type == "BoxCollider") {
        const nlohmann::json size = fields.value("size", nlohmann::json::array({1, 1, 1}));
        out.push_back(Circle(cx, cz, std::hypot(Number(size, 0, 1) * sx, Number(size, 2, 1) * sz) / 2));
      } else if (type == "SphereCollider" || type == "CapsuleCollider") {
        const float radius =
            fields.is_object() && fields.value("radius", 0.5) > 0 ? fields.value("radius", 0.5f) : 0.5f;
        out.push_back(Circle(cx, cz, radius * std::max(sx, sz)));
      }
    }
    for (const nlohmann::json& child : o.value("children", nlohmann::json::array())) walk(child, x, z);
  };
  for (const nlohmann::json& o : (*scene)["objects"]) {
    if (!o.is_object() || !o.contains("template") || !o["template"].is_string()) continue;
    const std::string name = o["template"].get<std::string>();
    if (name == "DrovanelIsland") continue;
    const std::filesystem::path path = content / "templates" / (name + ".json");
    const std::optional<nlohmann::json> doc = ReadJson(path);
    if (!doc || !doc->is_object()) {
      std::fprintf(stderr, "can't read %s: what it places is left out\n", path.string().c_str());
      continue;
    }
    const nlohmann::json at = o.value("position", nlohmann::json::array());
    for (const nlohmann::json& root : doc->value("objects", nlohmann::json::array()))
      walk(root, Number(at, 0, 0), Number(at, 2, 0));
  }
  return out;
}

void Write(const std::string& path, const ordered_json& doc, int indent) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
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

// The lookout as drawn, in its own frame (on the ground under the deck's middle): a planked deck on
// a frame of beams, four legs from their feet on the slope up past the deck to a thatched roof,
// braces across three sides, boards down the side facing the beach, and a railing round the deck
// with a gap where the ladder comes up (at -z, the beach side). Heights are relative to the
// lookout's origin; `feet` are the legs' feet in the order of the deck's corners (-x-z, +x-z, -x+z,
// +x+z).
drovanel::tools::Mesh LookoutMesh(drovanel::tools::Random& random, float half, float deckTop, float deckBottom,
                                  const std::array<float, 4>& feet, float boardsFoot) {
  using namespace island_models;
  using drovanel::tools::Box;
  using drovanel::tools::Rod;
  Mesh m;
  m.random = &random;
  constexpr float DECKING = 0.06f, LEG = 0.12f, RAIL = 1.0f, ROOF = 2.3f;
  const float inset = half - 0.15f;
  // The deck: planks across x with narrow gaps, on a frame of beams round its edge and one across.
  constexpr int PLANKS = 6;
  const float plankWidth = 2 * half / PLANKS;
  for (int i = 0; i < PLANKS; ++i) {
    const float z = -half + plankWidth * (static_cast<float>(i) + 0.5f);
    Box(m, {vec3(0, deckTop - DECKING / 2, z), vec3(0)}, vec3(half, DECKING / 2, plankWidth / 2 - 0.015f),
        Mix(PLANK, PLANK_GREY, random.Range(0.f, 0.5f)));
  }
  const float beamY = (deckTop - DECKING + deckBottom) / 2, beamHalf = (deckTop - DECKING - deckBottom) / 2;
  for (float side : {-1.f, 1.f}) {
    Box(m, {vec3(0, beamY, side * (half - 0.08f)), vec3(0)}, vec3(half, beamHalf, 0.08f), BEAM);
    Box(m, {vec3(side * (half - 0.08f), beamY, 0), vec3(0)}, vec3(0.08f, beamHalf, half - 0.16f), BEAM);
  }
  Box(m, {vec3(0, beamY, 0), vec3(0)}, vec3(half - 0.16f, beamHalf * 0.8f, 0.07f), BEAM);
  // Legs from their feet to the roof, lashed under the deck.
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int c = 0; c < 4; ++c) {
    const vec3 foot(inset * corners[c][0], feet[c], inset * corners[c][1]);
    Rod(m, foot, vec3(foot.x, deckTop + ROOF, foot.z), LEG, LEG * 0.85f, BEAM, 6);
    Rod(m, vec3(foot.x, deckBottom - 0.12f, foot.z), vec3(foot.x, deckBottom + 0.02f, foot.z), LEG + 0.025f,
        LEG + 0.025f, ROPE, 6);
  }
  // Braces crossing under the deck on the sides away from the beach.
  auto brace = [&](int from, int to) {
    const float low = std::max(feet[from], feet[to]) + 0.4f, high = deckBottom - 0.2f;
    const vec3 a(inset * corners[from][0], low, inset * corners[from][1]);
    const vec3 b(inset * corners[to][0], high, inset * corners[to][1]);
    Rod(m, a, b, 0.05f, 0.05f, Mix(BEAM, PLANK, 0.3f), 5);
    Rod(m, vec3(a.x, high, a.z), vec3(b.x, low, b.z), 0.05f, 0.05f, Mix(BEAM, PLANK, 0.3f), 5);
  };
  brace(2, 3);
  brace(0, 2);
  brace(1, 3);
  // Upright boards on the beach side, from the slope to the deck.
  constexpr int BOARDS = 7;
  const float boardWidth = 2 * half / BOARDS;
  for (int i = 0; i < BOARDS; ++i) {
    const float x = -half + boardWidth * (static_cast<float>(i) + 0.5f);
    Box(m, {vec3(x, (boardsFoot + deckBottom) / 2, -half + 0.04f), vec3(0)},
        vec3(boardWidth / 2 - 0.02f, (deckBottom - boardsFoot) / 2, 0.04f), Mix(PLANK, BEAM, random.Range(0.f, 0.4f)));
  }
  // The railing: a top rail and a middle one on each side; on the beach side only either side of
  // the ladder's opening.
  for (float height : {RAIL, RAIL / 2}) {
    const float y = deckTop + height;
    Rod(m, vec3(-inset, y, inset), vec3(inset, y, inset), 0.045f, 0.045f, PLANK, 5);
    Rod(m, vec3(-inset, y, -inset), vec3(-inset, y, inset), 0.045f, 0.045f, PLANK, 5);
    Rod(m, vec3(inset, y, -inset), vec3(inset, y, inset), 0.045f, 0.045f, PLANK, 5);
    Rod(m, vec3(-inset, y, -inset), vec3(-0.45f, y, -inset), 0.045f, 0.045f, PLANK, 5);
    Rod(m, vec3(0.45f, y, -inset), vec3(inset, y, -inset), 0.045f, 0.045f, PLANK, 5);
  }
  for (float x : {-0.45f, 0.45f})
    Rod(m, vec3(x, deckTop, -inset), vec3(x, deckTop + RAIL, -inset), 0.05f, 0.05f, BEAM, 5);
  // A low roof of thatch on the legs, reaching out past the deck: four sloping faces, seen from
  // below as well.
  const float eaves = deckTop + ROOF, peak = eaves + 0.9f, reach = half + 0.45f;
  const vec3 apex(0, peak, 0);
  const vec3 ring[4] = {{-reach, eaves, -reach}, {reach, eaves, -reach}, {reach, eaves, reach}, {-reach, eaves, reach}};
  for (int i = 0; i < 4; ++i) {
    const vec3 a = ring[i], b = ring[(i + 1) % 4];
    vec3 n = glm::normalize(glm::cross(b - a, apex - a));
    if (glm::dot(n, (a + b) / 2.f) < 0) n = -n;
    const Rgb straw = Mix(THATCH, BARK, random.Range(0.f, 0.2f));
    m.Face({a, b, apex}, n, straw);
    m.Face({a, apex, b}, -n, Mix(straw, BEAM, 0.4f));
  }
  return m;
}

// The ladder as drawn, in its own frame (its foot on the ground, the climbing face across x): two
// rails that reach a metre past the top to hold on to, round rungs every `rungStep`.
drovanel::tools::Mesh LadderMesh(drovanel::tools::Random& random, float rise, float railGap, float rungStep) {
  using namespace island_models;
  Mesh m;
  m.random = &random;
  for (float side : {-1.f, 1.f})
    drovanel::tools::Box(m, {vec3(side * railGap / 2, (rise + 1) / 2, 0), vec3(0)},
                         vec3(0.045f, (rise + 1) / 2, 0.045f), BEAM);
  for (float y = rungStep; y < rise - 0.05f; y += rungStep)
    drovanel::tools::Rod(m, vec3(-railGap / 2, y, -0.01f), vec3(railGap / 2, y, -0.01f), 0.03f, 0.03f,
                         Mix(PLANK, BEAM, random.Range(0.f, 0.3f)), 6);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string source = argc > 1 ? argv[1] : "content";
  const std::string content = argc > 2 ? argv[2] : source;
  Random r;
  drovanel::tools::Random looks(LOOKS_SEED);
  Island island = MakeIsland(r);

  // Heights written to the centimetre (as doubles, so the text stays short).
  std::vector<double> heights;
  for (float h : island.heights) heights.push_back(std::round(static_cast<double>(h) * 100.0) / 100.0);
  ordered_json terrain = {{"width", SIZE}, {"length", SIZE}, {"resolution", SAMPLES}, {"heights", heights}};
  std::filesystem::create_directories(content + "/terrains");
  Write(content + "/terrains/DrovanelIsland.json", terrain, -1);

  const std::vector<std::pair<std::string, std::vector<float>>> materials = {
      {"PalmTrunk", {0.45f, 0.32f, 0.2f, 1}},  {"PalmLeaves", {0.2f, 0.55f, 0.22f, 1}},
      {"Rock", {0.52f, 0.52f, 0.5f, 1}},       {"RockMetal", {0.6f, 0.42f, 0.3f, 1}},
      {"RockSulfur", {0.78f, 0.72f, 0.3f, 1}}, {"Plant", {0.3f, 0.62f, 0.25f, 1}},
      {"Berry", {0.62f, 0.12f, 0.3f, 1}},      {"Crate", {0.6f, 0.45f, 0.26f, 1}},
      {"Ladder", {0.5f, 0.36f, 0.22f, 1}},
  };
  // Bark and stone laid on by world position (the meshes carry no texture coordinates), and each
  // object's own small shift of shade.
  const ordered_json bark = {{"texture", "bark"}, {"textureScale", {1.2, 0.6}}};
  const ordered_json stone = {{"texture", "stone"}, {"textureScale", {0.8, 0.8}}};
  const std::map<std::string, std::pair<ordered_json, double>> surfaces = {
      {"PalmTrunk", {bark, 0.1}},    {"Rock", {stone, 0.08}}, {"RockMetal", {stone, 0.08}},
      {"RockSulfur", {stone, 0.08}}, {"Plant", {{}, 0.12}},   {"PalmLeaves", {{}, 0.12}},
      {"Berry", {{}, 0.08}},         {"Crate", {{}, 0.08}},
  };
  for (const auto& [name, c] : materials) {
    ordered_json material = {{"name", name}, {"color", c}, {"flatShading", true}};
    if (auto surface = surfaces.find(name); surface != surfaces.end()) {
      const auto& [picture, variation] = surface->second;
      ordered_json floats = ordered_json::object();
      if (!picture.empty()) {
        for (const auto& [key, value] : picture.items()) material[key] = value;
        floats["_WorldUv"] = 1;
      }
      floats["_Variation"] = variation;
      material["floats"] = floats;
    }
    Write(content + "/materials/" + name + ".json", material, 2);
  }
  Write(content + "/materials/" + PROPS_MATERIAL + ".json",
        {{"name", PROPS_MATERIAL}, {"color", {1, 1, 1, 1}}, {"flatShading", false}}, 2);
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
  // The meshes of what stands on the island, by name under meshes/Island/.
  std::vector<std::pair<std::string, drovanel::tools::Mesh>> models =
      island_models::IslandModels(looks, PALM_VARIANTS, ROCK_VARIANTS, PLANT_VARIANTS, CRATE_VARIANTS);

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
            {"skyBottomColor", {0.55, 0.62, 0.66, 1}},
            {"fogMaximum", 0.8}}}}}}});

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
            {"slopeAngle", 38},
            {"detailTexture", "ground_detail"},
            {"detailTileSize", 5},
            {"shoreFoam", true},
            {"shoreHeight", 0}}}},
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
  // The place the player wakes up, on the beach, and the lookout near the first hills.
  float beachX = 0, beachZ = -HALF * 0.62f;
  for (int i = 0; i < 400 && ground(beachX, beachZ) < 1.2f; ++i) beachZ += 0.5f;
  const float lx = beachX + 18, lz = beachZ + 22, lg = ground(lx, lz);
  constexpr float DECK_HALF = 1.5f, DECK_THICKNESS = 0.3f, DECK_HEIGHT = 4.2f;  // deck centre above the ground
  constexpr float RAIL_GAP = 0.6f, RUNG_STEP = 0.3f, STANDS_OFF = 0.1f;         // ladder plane from the deck's edge
  const float ladderZ = lz - DECK_HALF - STANDS_OFF;
  const float firstRockX = beachX - 2.6f, firstRockZ = beachZ + 2.3f;
  // What stands is kept apart: each prop is stepped out of any it landed in. The lookout with its
  // ladder, the first rock and what the game scene places near the beach are there before the
  // rest.
  constexpr float APART = 0.15f;  // metres between props at the least
  std::vector<Footprint> placed = ScenePlaced(source);
  placed.push_back(Rect(lx, lz, DECK_HALF + 0.1f, DECK_HALF + 0.1f, 0));
  placed.push_back(Rect(lx, ladderZ - 0.25f, 0.55f, 0.35f, 0));
  placed.push_back(Rect(firstRockX, firstRockZ, 0.65f, 0.6f, 20));
  // A little of each colour channel, so the same mesh placed twice is not quite the same.
  auto tint = [&](float spread) {
    return std::array<float, 3>{1 + looks.Range(-spread, spread), 1 + looks.Range(-spread, spread),
                                1 + looks.Range(-spread, spread)};
  };

  // Palm trees of three builds, named by their kind (the mineable kinds of the configuration).
  const char* palms[] = {"PalmTreeThin", "PalmTree", "PalmTreeThick"};
  const char* palmMeshes[] = {"PalmThin", "Palm", "PalmThick"};
  for (int i = 0; i < 45; ++i) {
    float x, z;
    if (!landSpot(1.0f, 9.f, x, z)) continue;
    const int kind = i % 3;
    const float girth = 0.28f + 0.1f * static_cast<float>(kind), tall = r.Range(6.f, 8.5f);
    Footprint spot = Circle(x, z, girth);
    StepClear(spot, placed, APART);
    placed.push_back(spot);
    x = spot.x, z = spot.z;
    const std::string mesh = std::string(palmMeshes[kind]) + "_" + std::to_string(looks.Below(PALM_VARIANTS));
    const float grown = tall / island_models::PALM_HEIGHT;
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
          {{{"name", "Model"}, {"scale", Vec(grown, grown, grown)}, {"components", Modelled(mesh, tint(0.06f))}}}}});
  }

  // Rocks of every kind the configuration names.
  const char* sizes[] = {"Small", "Flat", "Pointy"};
  const char* kinds[] = {"", "Metal", "Sulfur"};
  const char* rockNames[] = {"StoneRock", "MetalRock", "SulfurRock"};
  for (int k = 0; k < 3; ++k) {
    for (int s = 0; s < 3; ++s) {
      for (int n = 0; n < 4; ++n) {
        float x, z;
        if (!landSpot(1.2f, 18.f, x, z)) continue;
        std::string name = std::string("Rock") + kinds[k] + sizes[s];
        const float scale = r.Range(0.9f, 1.3f);
        const float sx = s == 0   ? 1.2f
                         : s == 1 ? 2.4f
                                  : 1.5f,
                    sy = s == 0   ? 1.f
                         : s == 1 ? 0.9f
                                  : 2.6f,
                    sz = s == 0   ? 1.2f
                         : s == 1 ? 1.9f
                                  : 1.5f;
        ordered_json scaleV = Vec(sx * scale, sy * scale, sz * scale);
        ordered_json collider = s == 0 ? ordered_json{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}}
                                       : ordered_json{{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}};
        const float yaw = r.Range(0, 360);
        Footprint spot =
            s == 0 ? Circle(x, z, 0.5f * sx * scale) : Rect(x, z, 0.5f * sx * scale, 0.5f * sz * scale, yaw);
        StepClear(spot, placed, APART);
        placed.push_back(spot);
        x = spot.x, z = spot.z;
        ordered_json comps = Modelled(name + "_" + std::to_string(looks.Below(ROCK_VARIANTS)), tint(0.05f));
        comps.push_back(collider);
        objects.push_back(
            {{"name", name},
             {"tag", "Rock"},
             {"layer", "Interactable"},
             {"position", Vec(x, ground(x, z) + 0.25f, z)},
             {"rotation", Vec(0, yaw, 0)},
             {"scale", scaleV},
             {"components", Mineable(comps, name.c_str(), rockNames[k], "HATCHET", "BreakRocks", "RockRubble")}});
      }
    }
  }

  // Plant bundles: berries, fibre with seeds, plain fibre.
  const char* plants[] = {"BerrySeeds", "PlantFiberSeeds", "PlantFiber"};
  const char* plantMeshes[] = {"BerryBush", "FiberTuftSeeds", "FiberTuft"};
  for (int i = 0; i < 24; ++i) {
    float x, z;
    if (!landSpot(2.f, 12.f, x, z)) continue;
    const int kind = i % 3;
    Footprint spot = Circle(x, z, 0.45f);
    StepClear(spot, placed, APART);
    placed.push_back(spot);
    x = spot.x, z = spot.z;
    ordered_json comps =
        Modelled(std::string(plantMeshes[kind]) + "_" + std::to_string(looks.Below(PLANT_VARIANTS)), tint(0.07f));
    comps.push_back({{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}});
    objects.push_back({{"name", plants[kind]},
                       {"tag", "Plant"},
                       {"layer", "Interactable"},
                       {"position", Vec(x, ground(x, z) + 0.3f, z)},
                       {"rotation", Vec(0, looks.Range(0, 360), 0)},
                       {"scale", Vec(0.9f, 0.7f, 0.9f)},
                       {"components", Mineable(comps, plants[kind], kind == 0 ? "BerryBush" : "FiberPlant", "HAND",
                                               nullptr, nullptr)}});
  }

  // A few crates on the beach, and the place the player wakes up.
  objects.push_back({{"name", "Player Spawn Point"},
                     {"tag", "Player Spawn Point"},
                     {"position", Vec(beachX, ground(beachX, beachZ) + 0.15f, beachZ)}});
  // A rock a few steps to the left of where the player wakes, so the first stone is near at hand.
  {
    const float x = firstRockX, z = firstRockZ;
    ordered_json comps = Modelled("RockFlat_0", tint(0.03f));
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
    // Washed up along the beach to either side of the spawn, never in another crate or anything
    // else, and never on the open ground straight ahead of it, where a first camp is built: a
    // spot that is taken is drawn again.
    constexpr float CRATE_HALF = 0.45f, CAMP_HALF_WIDTH = 5.f;
    float x = 0, z = 0, yaw = 0;
    for (int tries = 0; tries < 200; ++tries) {
      x = beachX + r.Range(-14, 14);
      z = beachZ + r.Range(3, 12);
      yaw = r.Range(0, 90);
      const Footprint spot = Rect(x, z, CRATE_HALF, CRATE_HALF, yaw);
      if (std::abs(x - beachX) >= CAMP_HALF_WIDTH &&
          std::none_of(placed.begin(), placed.end(), [&](const Footprint& o) { return Overlap(spot, o, 0.6f); }))
        break;
    }
    placed.push_back(Rect(x, z, CRATE_HALF, CRATE_HALF, yaw));
    ordered_json comps = Modelled("Crate_" + std::to_string(looks.Below(CRATE_VARIANTS)), tint(0.04f));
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
                       {"rotation", Vec(0, yaw, 0)},
                       {"scale", Vec(0.9f, 0.9f, 0.9f)},
                       {"components", comps}});
  }

  // A lookout near the first hills: a deck on four posts, its side towards the beach planked up
  // to the deck, and on that side a ladder with rails and rungs up to the deck's edge. The ladder
  // is solid (it can't be walked through) and stands in its trigger volume (tag and layer
  // "Ladder"), which reaches out in front of it and a little over the deck, so a player pushing
  // against the rungs climbs to the top and steps onto the deck; the planks keep a climber who
  // strays to the side of the rungs from getting under the deck. The ladder's forward axis points
  // into the lookout. The parts that stop the player are plain boxes; what is drawn is one mesh
  // for the lookout and one for the ladder.
  const float deckTop = lg + DECK_HEIGHT + DECK_THICKNESS / 2, deckBottom = deckTop - DECK_THICKNESS;
  auto solid = []() { return ordered_json::array({{{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}}}); };
  ordered_json lookoutParts = ordered_json::array();
  lookoutParts.push_back({{"name", "Deck"},
                          {"position", Vec(0, deckTop - DECK_THICKNESS / 2 - lg, 0)},
                          {"scale", Vec(DECK_HALF * 2, DECK_THICKNESS, DECK_HALF * 2)},
                          {"components", solid()}});
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  std::array<float, 4> feet{};
  for (int c = 0; c < 4; ++c) {
    const float px = (DECK_HALF - 0.15f) * corners[c][0], pz = (DECK_HALF - 0.15f) * corners[c][1];
    const float foot = ground(lx + px, lz + pz) - 0.3f;  // set into the ground on a slope
    const float tall = deckBottom - foot;
    feet[static_cast<size_t>(c)] = foot - lg;
    lookoutParts.push_back({{"name", "Post"},
                            {"position", Vec(px, foot + tall / 2 - lg, pz)},
                            {"scale", Vec(0.22f, tall, 0.22f)},
                            {"components", solid()}});
  }
  float planksFoot = deckBottom;
  for (const float along : {-DECK_HALF, 0.f, DECK_HALF})
    planksFoot = std::min(planksFoot, ground(lx + along, lz - DECK_HALF) - 0.3f);
  lookoutParts.push_back({{"name", "Planks"},
                          {"position", Vec(0, (planksFoot + deckBottom) / 2 - lg, -DECK_HALF + 0.04f)},
                          {"scale", Vec(DECK_HALF * 2, deckBottom - planksFoot, 0.08f)},
                          {"components", solid()}});
  lookoutParts.push_back({{"name", "Model"}, {"components", Modelled("Lookout", {1, 1, 1})}});
  objects.push_back({{"name", "Lookout"}, {"position", Vec(lx, lg, lz)}, {"children", lookoutParts}});
  models.push_back({"Lookout", LookoutMesh(looks, DECK_HALF, deckTop - lg, deckBottom - lg, feet, planksFoot - lg)});

  const float ladderFoot = ground(lx, ladderZ) - 0.1f;
  const float rise = deckTop - ladderFoot;
  ordered_json ladderParts = ordered_json::array();
  // The climbing face: what keeps the player from walking through, as high as the deck.
  ladderParts.push_back(
      {{"name", "Face"},
       {"position", Vec(0, rise / 2, 0)},
       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", Vec(RAIL_GAP + 0.1f, rise, 0.1f)}}}}}}});
  // The rails (reaching a metre above the deck to hold on to) and rungs are drawn only, so they
  // never stop the step onto the deck.
  ladderParts.push_back({{"name", "Model"}, {"components", Modelled("LookoutLadder", {1, 1, 1})}});
  models.push_back({"LookoutLadder", LadderMesh(looks, rise, RAIL_GAP, RUNG_STEP)});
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

  for (const auto& [name, mesh] : models)
    Write(content + "/meshes/Island/" + name + ".json", drovanel::tools::MeshDocument(mesh), -1);

  // One object a line, so a change to the island reads well in a diff.
  std::filesystem::create_directories(content + "/templates");
  std::ofstream out(content + "/templates/DrovanelIsland.json");
  out << "{\"name\": \"DrovanelIsland\", \"objects\": [{\"name\": \"DrovanelIsland\", \"children\": [\n";
  for (size_t i = 0; i < objects.size(); ++i)
    out << "  " << objects[i].dump() << (i + 1 < objects.size() ? ",\n" : "\n");
  out << "]}]}\n";
  if (!out) {
    std::fprintf(stderr, "can't write the island template\n");
    return 1;
  }
  size_t triangles = 0;
  for (const auto& [name, mesh] : models) triangles += mesh.TriangleCount();
  std::printf("island: %zu objects, %zu meshes of %zu triangles\n", objects.size(), models.size(), triangles);
  return 0;
}
