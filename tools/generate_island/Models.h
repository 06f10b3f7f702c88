#pragma once
// The island's props as low-poly meshes (content/meshes/Island/): palms, rocks of every kind,
// plant bundles and the beach crates, each in a few variants so that what is placed many times
// does not look repeated, plus the lookout and its ladder, built to the heights the island gives
// them. Every mesh fits the collider of the thing it draws (see the notes on each), so the look
// can change without touching what the player walks into, hits or opens.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/MeshKit.h"

namespace island_models {

using drovanel::tools::Mesh;
using drovanel::tools::Mix;
using drovanel::tools::PI;
using drovanel::tools::Pose;
using drovanel::tools::Random;
using drovanel::tools::Rgb;
using glm::vec3;

constexpr Rgb BARK{0.5f, 0.38f, 0.26f};
constexpr Rgb BARK_RING{0.36f, 0.27f, 0.19f};
constexpr Rgb FROND{0.2f, 0.5f, 0.18f};
constexpr Rgb FROND_DRY{0.5f, 0.55f, 0.2f};
constexpr Rgb COCONUT{0.36f, 0.25f, 0.12f};
constexpr Rgb STONE{0.52f, 0.52f, 0.5f};
constexpr Rgb STONE_DARK{0.4f, 0.4f, 0.39f};
constexpr Rgb METAL_ROCK{0.44f, 0.4f, 0.38f};
constexpr Rgb RUST{0.66f, 0.36f, 0.18f};
constexpr Rgb IRON{0.3f, 0.3f, 0.34f};
constexpr Rgb SULFUR_ROCK{0.52f, 0.5f, 0.44f};
constexpr Rgb SULFUR{0.92f, 0.82f, 0.2f};
constexpr Rgb LEAF{0.24f, 0.5f, 0.2f};
constexpr Rgb LEAF_LIGHT{0.38f, 0.62f, 0.26f};
constexpr Rgb BERRY{0.62f, 0.1f, 0.28f};
constexpr Rgb GRASS{0.42f, 0.6f, 0.24f};
constexpr Rgb GRASS_DRY{0.62f, 0.62f, 0.3f};
constexpr Rgb SEED_HEAD{0.78f, 0.68f, 0.4f};
constexpr Rgb PLANK{0.62f, 0.47f, 0.29f};
constexpr Rgb PLANK_GREY{0.56f, 0.5f, 0.42f};
constexpr Rgb BEAM{0.42f, 0.3f, 0.19f};
constexpr Rgb INSIDE{0.26f, 0.18f, 0.1f};
constexpr Rgb ROPE{0.72f, 0.62f, 0.4f};
constexpr Rgb THATCH{0.7f, 0.6f, 0.34f};

inline vec3 Up(float y) { return {0, y, 0}; }

// ---- palms ----
// Stands on the object's origin (a little under the ground) and is PALM_HEIGHT tall; the island
// scales each one to its collider's height. A curved trunk of ringed segments leaning along +x
// (less for the thick kind), a crown of arched fronds that droop at their tips, coconuts under it.
constexpr float PALM_HEIGHT = 7.f;

inline Mesh Palm(Random& random, float girth, float straightness) {
  Mesh m;
  m.random = &random;
  const float lean = random.Range(0.35f, 0.75f) * straightness, wobble = random.Range(-0.2f, 0.2f);
  auto spine = [&](float t) { return vec3(lean * t * t, PALM_HEIGHT * t, wobble * std::sin(PI * t)); };
  auto radius = [&](float t) { return girth * (1.2f - 0.5f * t); };
  // A swollen foot, partly in the ground.
  drovanel::tools::Rod(m, spine(0), spine(0.05f), radius(0) * 1.35f, radius(0.05f) * 1.05f, BARK_RING, 6, false);
  constexpr int SEGMENTS = 6;
  for (int i = 0; i < SEGMENTS; ++i) {
    const float t0 = 0.05f + 0.95f * static_cast<float>(i) / SEGMENTS;
    const float t1 = 0.05f + 0.95f * static_cast<float>(i + 1) / SEGMENTS;
    // Each ring a little wider at its foot than the top of the one below: the trunk's steps.
    drovanel::tools::Rod(m, spine(t0), spine(t1), radius(t0) * 1.06f, radius(t1) * 0.9f,
                         i % 2 ? BARK : Mix(BARK, BARK_RING, 0.4f), 6);
  }
  const vec3 top = spine(1);
  drovanel::tools::Rod(m, top - Up(0.1f), top + Up(0.45f), radius(1) * 0.95f, 0.f, FROND, 6);
  const int fronds = 7 + random.Below(3);
  const float turn = random.Range(0.f, 2 * PI);
  for (int f = 0; f < fronds; ++f) {
    const float a = turn + 2 * PI * static_cast<float>(f) / static_cast<float>(fronds) + random.Range(-0.2f, 0.2f);
    const vec3 out(std::cos(a), 0, std::sin(a)), side(-std::sin(a), 0, std::cos(a));
    const float length = random.Range(2.3f, 3.0f), rise = random.Range(0.6f, 1.0f), droop = random.Range(1.2f, 1.9f);
    std::vector<vec3> points;
    for (float s : {0.f, 0.45f, 1.f})
      points.push_back(top + out * (length * s) + Up(2 * rise * s - (2 * rise + droop) * s * s));
    const float w = random.Range(0.85f, 1.1f);
    drovanel::tools::Blade(m, points, {0.05f * w, 0.38f * w, 0.03f}, side, 0.6f,
                           Mix(FROND, FROND_DRY, random.Range(0.f, 0.4f)));
  }
  for (int c = 0; c < 2; ++c) {
    const float a = PI * static_cast<float>(c) + random.Range(-0.4f, 0.4f);
    const vec3 at = top + vec3(std::cos(a), 0, std::sin(a)) * (radius(1) + 0.08f) - Up(0.22f);
    drovanel::tools::Lump(
        m, random, at, vec3(0.13f), 0.15f, [](vec3) { return COCONUT; }, 0);
  }
  return m;
}

// ---- rocks ----
// In the rock's own unit space, as its collider is: "Small" a ball of radius 0.5, "Flat" and
// "Pointy" the unit box (the island stretches them flat or tall). Stone is plain grey; metal rock
// shows rusty ore and dark iron on its faces and a few nuggets; sulfur rock yellow crusts.
enum class RockKind { Stone, Metal, Sulfur };
enum class RockShape { Small, Flat, Pointy };

inline Mesh Rock(Random& random, RockKind kind, RockShape shape) {
  Mesh m;
  m.random = &random;
  const Rgb base = kind == RockKind::Stone ? STONE : kind == RockKind::Metal ? METAL_ROCK : SULFUR_ROCK;
  const float oreShare = kind == RockKind::Stone ? 0.f : kind == RockKind::Metal ? 0.3f : 0.35f;
  auto colorOf = [&](vec3 direction) {
    if (direction.y < -0.5f) return STONE_DARK;  // the underside, in the ground
    const float pick = random.Unit();
    if (pick < oreShare) return kind == RockKind::Metal ? (pick < oreShare / 2 ? RUST : IRON) : SULFUR;
    return Mix(base, STONE_DARK, random.Range(0.f, 0.35f));
  };
  const float taper = shape == RockShape::Pointy ? 0.75f : 0.f;
  auto warp = [&](vec3 p) {
    const float narrow = 1.f - taper * std::clamp(p.y + 0.5f, 0.f, 1.f);
    return vec3(p.x * narrow, p.y, p.z * narrow);
  };
  const vec3 radii = shape == RockShape::Small ? vec3(0.5f, 0.47f, 0.5f) : vec3(0.52f, 0.5f, 0.52f);
  drovanel::tools::Lump(m, random, vec3(0), radii, 0.22f, colorOf, warp, 1);
  if (kind != RockKind::Stone) {
    const Rgb ore = kind == RockKind::Metal ? RUST : SULFUR;
    for (int i = 0; i < 4; ++i) {
      const float a = random.Range(0.f, 2 * PI), y = random.Range(-0.1f, 0.25f);
      const float reach = (shape == RockShape::Pointy ? 0.42f * (1 - taper * (y + 0.5f)) : 0.42f);
      drovanel::tools::Lump(
          m, random, vec3(std::cos(a) * reach, y, std::sin(a) * reach), vec3(0.09f), 0.3f, [&](vec3) { return ore; },
          0);
    }
  }
  return m;
}

// ---- plants ----
// In the plant's unit space (a ball of radius 0.5 squashed by the island to 0.9 x 0.7 x 0.9): the
// ground lies near y = -0.45.
constexpr float PLANT_FOOT = -0.45f;

// A few leafy lumps with leaves sticking out and berries on them.
inline Mesh BerryBush(Random& random) {
  Mesh m;
  m.random = &random;
  const int lumps = 3;
  for (int i = 0; i < lumps; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / lumps + random.Range(-0.3f, 0.3f);
    const vec3 at(std::cos(a) * 0.16f, PLANT_FOOT + random.Range(0.26f, 0.36f), std::sin(a) * 0.16f);
    drovanel::tools::Lump(
        m, random, at, vec3(random.Range(0.26f, 0.32f), 0.26f, random.Range(0.26f, 0.32f)), 0.3f,
        [&](vec3) { return Mix(LEAF, LEAF_LIGHT, random.Range(0.f, 0.5f)); }, 0);
  }
  for (int i = 0; i < 7; ++i) {
    const float a = random.Range(0.f, 2 * PI);
    const vec3 out(std::cos(a), 0, std::sin(a));
    const vec3 from = Up(PLANT_FOOT + 0.3f) + out * 0.2f;
    drovanel::tools::Blade(m, {from, from + out * 0.18f + Up(0.12f), from + out * 0.34f + Up(0.06f)},
                           {0.02f, 0.07f, 0.01f}, vec3(-out.z, 0, out.x), 0.3f, LEAF_LIGHT);
  }
  for (int i = 0; i < 10; ++i) {
    const float a = random.Range(0.f, 2 * PI), y = random.Range(0.15f, 0.5f);
    const float reach = 0.36f - 0.25f * std::abs(y - 0.3f);
    const vec3 at(std::cos(a) * reach, PLANT_FOOT + y, std::sin(a) * reach);
    drovanel::tools::Box(m, {at, vec3(random.Range(0.f, 90.f), random.Range(0.f, 90.f), 0)}, vec3(0.045f), BERRY);
  }
  return m;
}

// A tuft of long blades leaning out from one foot; with seeds, some carry a seed head.
inline Mesh FiberTuft(Random& random, bool seeds) {
  Mesh m;
  m.random = &random;
  const int blades = 13;
  for (int i = 0; i < blades; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / blades + random.Range(-0.25f, 0.25f);
    const vec3 out(std::cos(a), 0, std::sin(a));
    const float tall = random.Range(0.6f, 0.95f), spread = random.Range(0.15f, 0.4f);
    const vec3 foot = Up(PLANT_FOOT) + out * 0.04f;
    const vec3 mid = foot + out * (spread * 0.45f) + Up(tall * 0.55f);
    const vec3 tip = foot + out * spread + Up(tall);
    drovanel::tools::Blade(m, {foot, mid, tip}, {0.035f, 0.03f, 0.004f}, vec3(-out.z, 0, out.x), 0.2f,
                           Mix(GRASS, GRASS_DRY, random.Range(0.f, 0.45f)));
    if (seeds && i % 3 == 0)
      drovanel::tools::Rod(m, tip - Up(0.02f), tip + out * 0.04f + Up(0.14f), 0.03f, 0.012f, SEED_HEAD, 5);
  }
  return m;
}

// ---- crates ----
// The unit box of the crate's collider: a dark inside, planks across each side between corner
// posts, and a lid of planks held by two battens, a little proud of the top.
inline Mesh Crate(Random& random, Rgb wood) {
  Mesh m;
  m.random = &random;
  drovanel::tools::Box(m, {}, vec3(0.45f), INSIDE);
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.f * static_cast<float>(side);
    const glm::mat3 turn = Pose{vec3(0), vec3(0, yaw, 0)}.Matrix();
    for (int p = 0; p < 3; ++p) {
      const float y = -0.31f + 0.31f * static_cast<float>(p);
      drovanel::tools::Box(m, {turn * vec3(0, y, 0.465f), vec3(0, yaw, 0)}, vec3(0.43f, 0.145f, 0.02f),
                           Mix(wood, BEAM, random.Range(0.f, 0.25f)));
    }
    drovanel::tools::Box(m, {turn * vec3(0.45f, 0, 0.45f), vec3(0, yaw, 0)}, vec3(0.055f, 0.5f, 0.055f), BEAM);
  }
  for (int p = 0; p < 3; ++p) {
    const float z = -0.31f + 0.31f * static_cast<float>(p);
    drovanel::tools::Box(m, {vec3(0, 0.47f, z), vec3(0)}, vec3(0.5f, 0.03f, 0.148f), Mix(wood, PLANK_GREY, 0.3f));
  }
  for (float x : {-0.3f, 0.3f})
    drovanel::tools::Box(m, {vec3(x, 0.515f, 0), vec3(0)}, vec3(0.05f, 0.018f, 0.49f), BEAM);
  return m;
}

// ---- what is left while a resource grows back ----
// A palm's stump, in metres on the ground: a ringed foot cut off with a pale, splintered top.
inline Mesh Stump(Random& random) {
  Mesh m;
  m.random = &random;
  drovanel::tools::Rod(m, Up(-0.1f), Up(0.12f), 0.46f, 0.38f, BARK_RING, 7, false);
  drovanel::tools::Rod(m, Up(0.12f), Up(0.5f), 0.37f, 0.33f, BARK, 7, false);
  constexpr int SIDES = 7;
  std::vector<vec3> rim;
  for (int i = 0; i < SIDES; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / SIDES;
    rim.push_back(vec3(std::cos(a) * 0.33f, 0.5f + random.Range(0.f, 0.12f), std::sin(a) * 0.33f));
  }
  const vec3 heart = Up(0.56f);
  for (int i = 0; i < SIDES; ++i) {
    const vec3 a = rim[static_cast<size_t>(i)], b = rim[static_cast<size_t>((i + 1) % SIDES)];
    vec3 n = glm::normalize(glm::cross(b - a, heart - a));
    if (n.y < 0) n = -n;
    m.Face({a, b, heart}, n, Rgb{0.78f, 0.64f, 0.44f});
  }
  return m;
}

// Broken stone where a rock stood, in metres on the ground: a few flat chunks.
inline Mesh Rubble(Random& random) {
  Mesh m;
  m.random = &random;
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / 5 + random.Range(-0.3f, 0.3f), reach = random.Range(0.15f, 0.4f);
    const vec3 at(std::cos(a) * reach * 1.2f, 0.05f, std::sin(a) * reach);
    drovanel::tools::Lump(
        m, random, at, vec3(random.Range(0.16f, 0.26f), 0.1f, random.Range(0.14f, 0.22f)), 0.3f,
        [&](vec3) { return Mix(STONE, STONE_DARK, random.Range(0.f, 0.6f)); }, 0);
  }
  return m;
}

// ---- undergrowth ----
// Scattered over the ground (the ground at y = 0): a low leafy bush about 1.3 m across, a fern of
// arching fronds, a few pebbles.
inline Mesh ScatterBush(Random& random) {
  Mesh m;
  m.random = &random;
  const vec3 lumps[3] = {{0, 0.42f, 0}, {0.22f, 0.72f, 0.1f}, {-0.3f, 0.35f, -0.2f}};
  const vec3 sizes[3] = {{0.65f, 0.45f, 0.6f}, {0.4f, 0.3f, 0.4f}, {0.35f, 0.28f, 0.35f}};
  for (int i = 0; i < 3; ++i)
    drovanel::tools::Lump(
        m, random, lumps[i], sizes[i], 0.3f,
        [&](vec3 d) { return Mix(LEAF, LEAF_LIGHT, d.y > 0.3f ? random.Range(0.2f, 0.6f) : 0.f); }, 0);
  return m;
}

inline Mesh ScatterFern(Random& random) {
  Mesh m;
  m.random = &random;
  const int fronds = 7;
  for (int f = 0; f < fronds; ++f) {
    const float a = 2 * PI * static_cast<float>(f) / fronds + random.Range(-0.2f, 0.2f);
    const vec3 out(std::cos(a), 0, std::sin(a));
    const float reach = random.Range(0.45f, 0.6f), rise = random.Range(0.25f, 0.38f);
    drovanel::tools::Blade(m, {Up(0.02f), out * (reach * 0.45f) + Up(rise), out * reach + Up(rise * 0.45f)},
                           {0.02f, 0.1f, 0.02f}, vec3(-out.z, 0, out.x), 0.35f,
                           Mix(LEAF, LEAF_LIGHT, random.Range(0.f, 0.5f)));
  }
  return m;
}

inline Mesh ScatterPebbles(Random& random) {
  Mesh m;
  m.random = &random;
  const vec3 at[3] = {{0, 0.05f, 0}, {0.3f, 0.04f, 0.2f}, {-0.25f, 0.03f, 0.15f}};
  const vec3 size[3] = {{0.22f, 0.1f, 0.17f}, {0.15f, 0.08f, 0.12f}, {0.1f, 0.06f, 0.09f}};
  for (int i = 0; i < 3; ++i)
    drovanel::tools::Lump(
        m, random, at[i], size[i], 0.25f, [&](vec3) { return Mix(STONE, STONE_DARK, random.Range(0.f, 0.5f)); }, 0);
  return m;
}

// Every prop's variants by mesh name: "Palm_0", "PalmThin_2", "RockMetalFlat_1", "BerryBush_0",
// "FiberTuftSeeds_1", "Crate_0"... (the kinds' names as the island uses them, and the variant).
inline std::vector<std::pair<std::string, Mesh>> IslandModels(Random& random, int palmVariants, int rockVariants,
                                                              int plantVariants, int crateVariants) {
  std::vector<std::pair<std::string, Mesh>> models;
  auto variants = [&](const std::string& name, int count, auto build) {
    for (int v = 0; v < count; ++v) models.emplace_back(name + "_" + std::to_string(v), build(v));
  };
  const std::array<std::pair<const char*, float>, 3> palms = {
      {{"PalmThin", 0.28f}, {"Palm", 0.38f}, {"PalmThick", 0.48f}}};
  for (size_t k = 0; k < palms.size(); ++k)
    variants(palms[k].first, palmVariants,
             [&](int) { return Palm(random, palms[k].second, 1.1f - 0.3f * static_cast<float>(k)); });
  const std::array<std::pair<const char*, RockKind>, 3> kinds = {
      {{"", RockKind::Stone}, {"Metal", RockKind::Metal}, {"Sulfur", RockKind::Sulfur}}};
  const std::array<std::pair<const char*, RockShape>, 3> shapes = {
      {{"Small", RockShape::Small}, {"Flat", RockShape::Flat}, {"Pointy", RockShape::Pointy}}};
  for (const auto& kind : kinds)
    for (const auto& shape : shapes)
      variants(std::string("Rock") + kind.first + shape.first, rockVariants,
               [&](int) { return Rock(random, kind.second, shape.second); });
  variants("BerryBush", plantVariants, [&](int) { return BerryBush(random); });
  variants("FiberTuftSeeds", plantVariants, [&](int) { return FiberTuft(random, true); });
  variants("FiberTuft", plantVariants, [&](int) { return FiberTuft(random, false); });
  variants("Crate", crateVariants, [&](int v) { return Crate(random, v % 2 ? PLANK_GREY : PLANK); });
  models.emplace_back("Stump", Stump(random));
  models.emplace_back("Rubble", Rubble(random));
  models.emplace_back("ScatterBush", ScatterBush(random));
  models.emplace_back("ScatterFern", ScatterFern(random));
  models.emplace_back("ScatterPebbles", ScatterPebbles(random));
  return models;
}

}  // namespace island_models
