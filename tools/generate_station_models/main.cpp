// Builds the meshes of the stations a player places and works at (content/meshes/Stations/): the
// campfire's ring of stones, its logs over a bed of embers and its flames; the furnace's stone
// body with a fire mouth and a chimney; the anvil on its stump; the racks' frame of forked posts
// and a lashed crossbar; the rain collector's staved barrel and its funnel. Each is made in the
// station template's own frame (metres, the ground at y = 0, the front at +z), so the templates
// (tools/generate_stations) place them with no offset, and each stays inside the station's
// collider. A seeded source shades the faces, so a run always writes the same bytes.
// Usage: generate_station_models [CONTENT_DIR]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/MeshKit.h"

namespace {

using namespace drovanel::tools;

constexpr uint64_t SEED = 20261226;

constexpr Rgb STONE{0.55f, 0.54f, 0.51f};
constexpr Rgb STONE_DARK{0.38f, 0.37f, 0.35f};
constexpr Rgb SOOT{0.12f, 0.1f, 0.09f};
constexpr Rgb WOOD{0.52f, 0.37f, 0.22f};
constexpr Rgb BARK{0.4f, 0.29f, 0.18f};
constexpr Rgb CUT{0.8f, 0.66f, 0.45f};
constexpr Rgb CHAR{0.18f, 0.13f, 0.1f};
constexpr Rgb EMBER{1.f, 0.42f, 0.08f};
constexpr Rgb FLAME{1.f, 0.55f, 0.12f};
constexpr Rgb FLAME_CORE{1.f, 0.9f, 0.45f};
constexpr Rgb IRON{0.28f, 0.29f, 0.31f};
constexpr Rgb IRON_FACE{0.46f, 0.47f, 0.5f};
constexpr Rgb ROPE{0.72f, 0.62f, 0.4f};
constexpr Rgb HOOP{0.3f, 0.28f, 0.26f};
constexpr Rgb LEAF{0.3f, 0.52f, 0.22f};

vec3 Up(float y) { return {0, y, 0}; }

// A log lying from `a` to `b`: bark round it, its cut ends pale (or charred).
void Log(Mesh& m, vec3 a, vec3 b, float radius, Rgb ends) {
  Rod(m, a, b, radius, radius * 0.92f, BARK, 7, false);
  const vec3 axis = glm::normalize(b - a);
  Rod(m, a - axis * 0.01f, a, radius * 0.9f, radius * 0.9f, ends, 7);
  Rod(m, b, b + axis * 0.01f, radius * 0.85f, radius * 0.85f, ends, 7);
}

// Eight rounded stones round the fire.
Mesh CampfireStones(Random& random) {
  Mesh m;
  m.random = &random;
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / 8 + random.Range(-0.1f, 0.1f);
    const vec3 at(0.45f * std::cos(a), 0.07f, 0.45f * std::sin(a));
    Lump(
        m, random, at, vec3(random.Range(0.11f, 0.14f), 0.09f, random.Range(0.1f, 0.13f)), 0.2f,
        [&](vec3 d) { return d.y > 0.3f && d.x * at.x + d.z * at.z < 0 ? Mix(STONE, SOOT, 0.5f) : STONE; }, 0);
  }
  return m;
}

// Four split logs leaning together over a bed of ash and glowing embers.
Mesh CampfireLogs(Random& random) {
  Mesh m;
  m.random = &random;
  Lump(
      m, random, Up(0.0f), vec3(0.32f, 0.05f, 0.32f), 0.15f,
      [&](vec3 d) {
        return d.y > 0.5f && random.Unit() < 0.45f ? EMBER : Mix(SOOT, STONE_DARK, random.Range(0.f, 0.5f));
      },
      0);
  for (int i = 0; i < 4; ++i) {
    const float a = PI / 4 + PI / 2 * static_cast<float>(i) + random.Range(-0.15f, 0.15f);
    const vec3 out(std::cos(a), 0, std::sin(a));
    Log(m, out * 0.36f + Up(0.05f), out * 0.04f + Up(0.42f), 0.055f, i % 2 ? CUT : CHAR);
  }
  for (int i = 0; i < 6; ++i) {
    const float a = random.Range(0.f, 2 * PI), r = random.Range(0.05f, 0.22f);
    Box(m, {vec3(std::cos(a) * r, 0.05f, std::sin(a) * r), vec3(0, random.Range(0.f, 90.f), 0)},
        vec3(0.035f, 0.02f, 0.03f), EMBER);
  }
  return m;
}

// Tongues of flame, a bright core inside.
Mesh Flames(Random& random) {
  Mesh m;
  m.random = &random;
  Rod(m, Up(0.08f), Up(0.62f), 0.16f, 0.f, FLAME_CORE, 6);
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / 5 + random.Range(-0.2f, 0.2f);
    const vec3 foot = vec3(std::cos(a), 0, std::sin(a)) * 0.12f + Up(0.06f);
    const vec3 tip = foot * 1.4f + Up(random.Range(0.4f, 0.62f));
    Rod(m, foot, tip, 0.1f, 0.f, FLAME, 5);
  }
  return m;
}

// Courses of stones round a core, narrowing upward, with a mouth at the front (+z) framed by a
// lintel, a dark hearth inside it, and a chimney of stones on top.
Mesh FurnaceBody(Random& random) {
  Mesh m;
  m.random = &random;
  Box(m, {Up(0.6f), vec3(0)}, vec3(0.56f, 0.6f, 0.56f), STONE_DARK);
  constexpr int COURSES = 5;
  for (int c = 0; c < COURSES; ++c) {
    const float y = 0.12f + 0.24f * static_cast<float>(c), half = 0.6f - 0.02f * static_cast<float>(c);
    for (int side = 0; side < 4; ++side) {
      const float yaw = 90.f * static_cast<float>(side);
      const glm::mat3 turn = Pose{vec3(0), vec3(0, yaw, 0)}.Matrix();
      const int stones = 3;
      for (int s = 0; s < stones; ++s) {
        const float along = -half + (2 * half) * (static_cast<float>(s) + 0.5f) / stones + (c % 2 ? 0.12f : -0.08f);
        // Leave the mouth open on the front: no stones there in the lower two courses.
        if (side == 0 && c < 2 && std::abs(along) < 0.32f) continue;
        Box(m, {turn * vec3(along, y, half - 0.05f), vec3(0, yaw + random.Range(-3.f, 3.f), 0)},
            vec3(half / stones - 0.015f, 0.11f, 0.06f), Mix(STONE, STONE_DARK, random.Range(0.f, 0.4f)));
      }
    }
  }
  // The mouth: a sooty hearth set back, a lintel stone over it.
  Box(m, {vec3(0, 0.3f, 0.5f), vec3(0)}, vec3(0.3f, 0.22f, 0.05f), SOOT);
  Box(m, {vec3(0, 0.56f, 0.6f), vec3(0)}, vec3(0.36f, 0.06f, 0.07f), STONE_DARK);
  // The chimney.
  for (int c = 0; c < 3; ++c)
    Rod(m, Up(1.2f + 0.23f * static_cast<float>(c)), Up(1.2f + 0.23f * static_cast<float>(c + 1) - 0.02f), 0.2f, 0.18f,
        Mix(STONE, STONE_DARK, random.Range(0.f, 0.5f)), 7);
  Rod(m, Up(1.88f), Up(1.9f), 0.13f, 0.13f, SOOT, 7);
  return m;
}

// A log stump, its rings on top.
Mesh AnvilStump(Random& random) {
  Mesh m;
  m.random = &random;
  Rod(m, Up(0), Up(0.58f), 0.27f, 0.24f, BARK, 8, false);
  Rod(m, Up(0.58f), Up(0.6f), 0.23f, 0.23f, CUT, 8);
  return m;
}

// The iron: a foot, a narrow waist, a wide face with a horn toward +x and a squared heel.
Mesh AnvilBlock(Random& random) {
  Mesh m;
  m.random = &random;
  Box(m, {Up(0.64f), vec3(0)}, vec3(0.22f, 0.04f, 0.16f), IRON);
  Box(m, {Up(0.72f), vec3(0)}, vec3(0.12f, 0.05f, 0.09f), IRON);
  Box(m, {Up(0.81f), vec3(0)}, vec3(0.3f, 0.045f, 0.14f), IRON);
  Box(m, {Up(0.857f), vec3(0)}, vec3(0.29f, 0.003f, 0.13f), IRON_FACE);
  Rod(m, vec3(0.3f, 0.81f, 0), vec3(0.52f, 0.83f, 0), 0.09f, 0.012f, IRON, 7);
  Box(m, {vec3(-0.34f, 0.8f, 0), vec3(0)}, vec3(0.05f, 0.035f, 0.1f), IRON);
  return m;
}

// Two forked posts and a crossbar lashed into the forks.
Mesh RackFrame(Random& random) {
  Mesh m;
  m.random = &random;
  for (float x : {-0.7f, 0.7f}) {
    Rod(m, vec3(x, 0, 0), vec3(x, 1.5f, 0), 0.05f, 0.045f, BARK, 6);
    const float lean = x < 0 ? -1.f : 1.f;
    Rod(m, vec3(x, 1.48f, 0), vec3(x + lean * 0.09f, 1.66f, 0), 0.035f, 0.025f, BARK, 5);
    Rod(m, vec3(x, 1.48f, 0), vec3(x - lean * 0.09f, 1.66f, 0), 0.035f, 0.025f, BARK, 5);
    Rod(m, vec3(x, 1.5f, 0), vec3(x, 1.6f, 0), 0.06f, 0.06f, ROPE, 6);
  }
  Log(m, vec3(-0.78f, 1.56f, 0), vec3(0.78f, 1.56f, 0), 0.035f, CUT);
  return m;
}

// A barrel of staves with two iron hoops, and a funnel of broad leaves over it.
Mesh RainBarrel(Random& random) {
  Mesh m;
  m.random = &random;
  constexpr int STAVES = 10;
  for (int s = 0; s < STAVES; ++s) {
    const float a = 2 * PI * (static_cast<float>(s) + 0.5f) / STAVES;
    const vec3 out(std::cos(a), 0, std::sin(a));
    Box(m, {out * 0.27f + Up(0.4f), vec3(0, -glm::degrees(a) + 90.f, 0)}, vec3(0.085f, 0.4f, 0.025f),
        Mix(WOOD, BARK, random.Range(0.f, 0.4f)));
  }
  Rod(m, Up(0.02f), Up(0.75f), 0.26f, 0.26f, Mix(WOOD, BARK, 0.5f), 10);
  for (float y : {0.18f, 0.62f}) Rod(m, Up(y - 0.03f), Up(y + 0.03f), 0.305f, 0.305f, HOOP, 10, false);
  for (int l = 0; l < 6; ++l) {
    const float a = 2 * PI * static_cast<float>(l) / 6;
    const vec3 out(std::cos(a), 0, std::sin(a));
    Blade(m, {out * 0.1f + Up(0.82f), out * 0.32f + Up(1.02f), out * 0.52f + Up(1.22f)}, {0.05f, 0.2f, 0.16f},
          vec3(-out.z, 0, out.x), -0.15f, Mix(LEAF, WOOD, random.Range(0.f, 0.3f)));
  }
  return m;
}

void Write(const std::filesystem::path& path, const nlohmann::ordered_json& doc) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << doc.dump(-1) << "\n";
  if (!out) {
    std::fprintf(stderr, "can't write %s\n", path.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  Random random(SEED);
  const std::vector<std::pair<const char*, std::function<Mesh(Random&)>>> models = {
      {"CampfireStones", CampfireStones}, {"CampfireLogs", CampfireLogs}, {"Flames", Flames},
      {"FurnaceBody", FurnaceBody},       {"AnvilStump", AnvilStump},     {"AnvilBlock", AnvilBlock},
      {"RackFrame", RackFrame},           {"RainBarrel", RainBarrel}};
  size_t triangles = 0;
  for (const auto& [name, build] : models) {
    const Mesh mesh = build(random);
    triangles += mesh.TriangleCount();
    Write(content / "meshes" / "Stations" / (std::string(name) + ".json"), MeshDocument(mesh));
  }
  std::printf("stations: %zu meshes of %zu triangles\n", models.size(), triangles);
  return 0;
}
