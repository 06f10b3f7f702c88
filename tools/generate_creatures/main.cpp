// Builds the island's six creatures out of a few faceted shapes and writes, into the content
// folder:
//   templates/NAME.json                        one template per creature of the configuration
//   animation/controllers/creatures/NAME.json  its state machine (walk, run, eat, attack, die, hurt)
//   animation/creatures/NAME/*.json            its clips
//   audio/creatures/NAME/*.wav                 its calls, bites, hurt and death cries
//   meshes/Creatures/*.json                    the shapes every body is made of
// Usage: generate_creatures [CONTENT_DIR [OUT_DIR]]
//   reads CONTENT_DIR/GameState.json (each creature's bite) and CONTENT_DIR/creatures/CreatureRig.json
//   (the behaviour components every creature's root carries), writes into OUT_DIR (CONTENT_DIR
//   when not given). The output is checked in; run it again after changing the rig or a body.
//
// The rig is a JSON array of component entries as a template writes them; a string value that is
// exactly one of the placeholders "$name", "$walkSpeed", "$runSpeed", "$viewRadius", "$viewAngle",
// "$hearRange", "$agentRadius", "$agentHeight", "$maxAttackDistance", "$hitDamage", "$predator" or
// "$goals" becomes the creature's value. Components are copied as they are, whatever their type.
//
// A body is a root on the "Creature" layer (+Z is forward) with "Eyes" at the head, "Model" (the
// meshes: every moving part hangs from a pivot at its joint, so the clips swing legs, tail, neck,
// head and jaw) and three hit boxes ("HitBox_Head", "HitBox_Body", "HitBox_Legs") on the "HitBox"
// layer. A seeded source varies each clip's timing a little, so a run always writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/MeshKit.h"
#include "common/Wave.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr int RATE = 22050;
constexpr const char* MATERIAL = "ViewModel";  // white: the tint gives the colour
constexpr const char* MARKER_SPRITE = "ui/hud/crosshair_dot";

struct Rgb {
  float r, g, b;
};

// What tells the creatures apart: their bodies, their gait and their senses.
struct Creature {
  std::string name;
  bool predator;
  bool biped;
  float walkSpeed, runSpeed, viewRadius, viewAngle, hearRange;
  float hip;  // height of the hips above the ground
  float bodyLength, bodyWidth, bodyHeight;
  float neckLength, neckPitch;  // pitch: degrees above the horizontal
  float headLength, headHeight;
  float tailLength;
  Rgb skin, belly, accent;
  enum class Extra { None, Plates, Crest, Claws, BigJaw } extra;
  float voice;  // Hz of the call's fundamental
  // Used when the configuration has no entry of this name.
  float hitDamage, maxAttackDistance;
};

// The six creatures of the configuration, smallest grazer to largest hunter by their look:
// a long-necked giant, a plated back, a chicken-sized pack hunter, a crested duck-bill, a sleek
// raptor and a huge biped with a big head.
std::vector<Creature> Creatures() {
  using E = Creature::Extra;
  return {
      {"Diplodocus",
       false,
       false,
       1.4f,
       3.2f,
       18,
       140,
       14,
       3.4f,
       6.5f,
       2.4f,
       2.6f,
       7.0f,
       38,
       0.9f,
       0.6f,
       9.0f,
       {0.45f, 0.52f, 0.40f},
       {0.70f, 0.72f, 0.60f},
       {0.35f, 0.40f, 0.30f},
       E::None,
       55,
       0,
       4},
      {"Stegosaurus",
       false,
       false,
       1.2f,
       3.0f,
       14,
       130,
       12,
       1.5f,
       4.6f,
       1.8f,
       1.9f,
       0.9f,
       -10,
       0.7f,
       0.45f,
       3.8f,
       {0.55f, 0.50f, 0.28f},
       {0.75f, 0.70f, 0.50f},
       {0.80f, 0.32f, 0.18f},
       E::Plates,
       90,
       0,
       4},
      {"Compsognathus",
       true,
       true,
       1.6f,
       5.0f,
       10,
       150,
       10,
       0.32f,
       0.45f,
       0.22f,
       0.26f,
       0.18f,
       45,
       0.16f,
       0.10f,
       0.6f,
       {0.38f, 0.58f, 0.24f},
       {0.78f, 0.80f, 0.55f},
       {0.25f, 0.35f, 0.15f},
       E::None,
       900,
       5,
       5.5f},
      {"Parazaurolof",
       false,
       true,
       1.3f,
       4.2f,
       16,
       140,
       14,
       2.2f,
       3.4f,
       1.4f,
       1.6f,
       1.0f,
       50,
       0.95f,
       0.45f,
       3.6f,
       {0.33f, 0.45f, 0.55f},
       {0.75f, 0.78f, 0.70f},
       {0.90f, 0.50f, 0.15f},
       E::Crest,
       160,
       10,
       8.5f},
      {"Velociraptor",
       true,
       true,
       2.2f,
       7.5f,
       20,
       160,
       18,
       0.85f,
       1.1f,
       0.42f,
       0.5f,
       0.4f,
       35,
       0.4f,
       0.2f,
       1.4f,
       {0.70f, 0.52f, 0.32f},
       {0.88f, 0.80f, 0.62f},
       {0.30f, 0.20f, 0.14f},
       E::Claws,
       420,
       14,
       8.5f},
      {"TRex",
       true,
       true,
       1.8f,
       5.5f,
       26,
       120,
       24,
       2.9f,
       4.6f,
       1.8f,
       2.1f,
       0.8f,
       20,
       1.7f,
       1.1f,
       5.0f,
       {0.36f, 0.34f, 0.24f},
       {0.62f, 0.58f, 0.44f},
       {0.25f, 0.20f, 0.16f},
       E::BigJaw,
       48,
       17,
       14},
  };
}

// The goals a creature's brain chooses among (the brain's goal types): hunters hunt the player,
// grazers keep away from it; all of them eat when hungry.
std::vector<std::string> Goals(const Creature& c) {
  if (c.predator) return {"KillPlayer", "SatisfyHunger"};
  return {"AvoidPlayer", "SatisfyHunger"};
}

double Round(double v, double scale = 10000.0) {
  const double r = std::round(v * scale) / scale;
  return r == 0 ? 0.0 : r;
}
ordered_json Vec(float x, float y, float z) { return ordered_json::array({Round(x), Round(y), Round(z)}); }
ordered_json ColorOf(const Rgb& c) { return ordered_json::array({Round(c.r), Round(c.g), Round(c.b), 1.0}); }

void Write(const fs::path& path, const ordered_json& doc, int indent) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << doc.dump(indent) << "\n";
  if (!out) throw std::runtime_error("can't write " + path.string());
}

// ---------------------------------------------------------------- the body

ordered_json Node(const std::string& name, float x, float y, float z) {
  return {{"name", name}, {"position", Vec(x, y, z)}};
}

// ---------------------------------------------------------------- the shapes

// The bodies are made of four faceted shapes, each the size of the renderer's shape of the same
// kind (a ball and a box of 1, a limb 1 wide and 2 long, a horn 1 tall with its base at -0.5), so a
// part is placed and scaled as that shape would be. Their vertex colours darken the top a little
// against the belly (the tint gives each part its colour), and their faces are shaded apart.
constexpr uint64_t SHAPE_SEED = 20261228;
constexpr const char* SHAPE_FOLDER = "Creatures";

const char* ShapeOf(const std::string& primitive) {
  if (primitive == "Sphere") return "Ball";
  if (primitive == "Capsule") return "Limb";
  if (primitive == "Cone") return "Horn";
  return "Block";
}

std::vector<std::pair<std::string, drovanel::tools::Mesh>> Shapes() {
  namespace mk = drovanel::tools;
  mk::Random random(SHAPE_SEED);
  auto shaded = [](glm::vec3 d) {
    const float k = 0.8f + 0.2f * (1 - d.y) / 2;
    return mk::Rgb{k, k, k};
  };
  std::vector<std::pair<std::string, mk::Mesh>> shapes;
  shapes.reserve(4);
  auto make = [&](const char* name) -> mk::Mesh& {
    shapes.emplace_back(name, mk::Mesh{});
    shapes.back().second.random = &random;
    return shapes.back().second;
  };
  mk::Lump(make("Ball"), random, glm::vec3(0), glm::vec3(0.5f), 0.f, shaded, 1);
  mk::Lump(
      make("Limb"), random, glm::vec3(0), glm::vec3(0.5f), 0.f, shaded,
      [](glm::vec3 p) {
        return glm::vec3(p.x, p.y + (p.y > 1e-4f ? 0.5f : p.y < -1e-4f ? -0.5f : 0.f), p.z);
      },
      1);
  mk::Rod(make("Horn"), glm::vec3(0, -0.5f, 0), glm::vec3(0, 0.5f, 0), 0.5f, 0.f, {0.9f, 0.9f, 0.9f}, 6);
  mk::Box(make("Block"), {}, glm::vec3(0.5f), {0.92f, 0.92f, 0.92f});
  for (auto& [name, mesh] : shapes) mesh.random = nullptr;
  return shapes;
}

// A part of the body under its pivot: one of the shapes named after the renderer's `primitive`,
// centred at (x, y, z) of the pivot, of size (sx, sy, sz).
ordered_json Part(const std::string& name, const char* primitive, float x, float y, float z, float sx, float sy,
                  float sz, const Rgb& colour, float pitch = 0) {
  ordered_json o = Node(name, x, y, z);
  if (pitch != 0) o["rotation"] = Vec(pitch, 0, 0);
  o["scale"] = Vec(sx, sy, sz);
  o["components"] = ordered_json::array(
      {{{"type", "MeshFilter"}, {"fields", {{"mesh", std::string(SHAPE_FOLDER) + "/" + ShapeOf(primitive)}}}},
       {{"type", "MeshRenderer"}, {"fields", {{"material", MATERIAL}, {"tint", ColorOf(colour)}}}}});
  return o;
}

void AddChild(ordered_json& parent, ordered_json child) {
  if (!parent.contains("children")) parent["children"] = ordered_json::array();
  parent["children"].push_back(std::move(child));
}

struct Layout {
  float shoulderZ, hipZ, neckY, headX, headY, headZ;  // where the head ends up, in the root's space
};

// A leg hanging from its hip: thigh and shin as one capsule, a foot at the bottom.
ordered_json Leg(const std::string& name, float x, float y, float z, float length, float thickness, const Rgb& skin,
                 const Rgb& dark) {
  ordered_json pivot = Node(name, x, y, z);
  AddChild(pivot, Part("Thigh", "Capsule", 0, -length * 0.5f, 0, thickness, length, thickness, skin));
  AddChild(pivot, Part("Foot", "Sphere", 0, -length + thickness * 0.15f, thickness * 0.35f, thickness * 1.1f,
                       thickness * 0.35f, thickness * 1.6f, dark));
  return pivot;
}

ordered_json Model(const Creature& c, Layout& at) {
  ordered_json model = Node("Model", 0, 0, 0);
  const float L = c.bodyLength, W = c.bodyWidth, H = c.bodyHeight;
  const float bodyY = c.hip + H * (c.biped ? 0.2f : 0.25f);
  ordered_json body = Node("Body", 0, bodyY, 0);
  AddChild(body, Part("Torso", "Sphere", 0, 0, 0, W, H, L, c.skin));
  AddChild(body, Part("Belly", "Sphere", 0, -H * 0.18f, 0, W * 0.85f, H * 0.7f, L * 0.85f, c.belly));

  // Legs: four under a grazer's body, two strong ones (and small arms) under a biped's hips.
  const float legThick = std::max(W * (c.biped ? 0.32f : 0.28f), 0.05f);
  const float legTop = bodyY - H * 0.2f;
  ordered_json legs = Node("Legs", 0, 0, 0);
  if (c.biped) {
    for (int s : {-1, 1})
      AddChild(legs,
               Leg(s < 0 ? "Leg_L" : "Leg_R", s * W * 0.35f, legTop, -L * 0.12f, legTop, legThick, c.skin, c.accent));
    for (int s : {-1, 1}) {
      ordered_json arm = Node(s < 0 ? "Arm_L" : "Arm_R", s * W * 0.4f, bodyY - H * 0.05f, L * 0.35f);
      const float armLength = c.extra == Creature::Extra::BigJaw ? H * 0.25f : H * 0.45f;
      AddChild(arm, Part("Arm", "Capsule", 0, -armLength * 0.5f, armLength * 0.2f, legThick * 0.35f, armLength,
                         legThick * 0.35f, c.skin, 30));
      AddChild(legs, arm);
    }
  } else {
    const float front = L * 0.3f, back = -L * 0.3f;
    const float frontLength = c.extra == Creature::Extra::Plates ? legTop * 0.8f : legTop;
    for (int s : {-1, 1}) {
      AddChild(legs, Leg(s < 0 ? "Leg_FL" : "Leg_FR", s * W * 0.36f, frontLength, front, frontLength, legThick, c.skin,
                         c.accent));
      AddChild(legs, Leg(s < 0 ? "Leg_BL" : "Leg_BR", s * W * 0.36f, legTop, back, legTop, legThick * 1.1f, c.skin,
                         c.accent));
    }
  }

  // Neck and head: the neck pivots at the shoulders, the head at the neck's end, the jaw under
  // the head.
  const float pitch = c.neckPitch * std::numbers::pi_v<float> / 180;
  const float neckBaseZ = L * 0.42f, neckBaseY = bodyY + H * 0.15f;
  const float neckThick = std::max(std::min(W, H) * 0.35f, 0.05f);
  ordered_json neck = Node("Neck", 0, neckBaseY, neckBaseZ);
  neck["rotation"] = Vec(-c.neckPitch, 0, 0);
  AddChild(neck, Part("NeckMesh", "Sphere", 0, 0, c.neckLength * 0.5f, neckThick, neckThick, c.neckLength + neckThick,
                      c.skin));
  ordered_json head = Node("Head", 0, 0, c.neckLength);
  head["rotation"] = Vec(c.neckPitch, 0, 0);  // level again
  const float hl = c.headLength, hh = c.headHeight;
  const bool bigJaw = c.extra == Creature::Extra::BigJaw;
  AddChild(head, Part("Skull", bigJaw ? "Box" : "Sphere", 0, hh * 0.1f, hl * 0.45f, hh * (bigJaw ? 0.95f : 0.8f),
                      hh * 0.7f, hl, c.skin));
  for (int s : {-1, 1})
    AddChild(head, Part(s < 0 ? "Eye_L" : "Eye_R", "Sphere", s * hh * 0.36f, hh * 0.3f, hl * 0.55f, hh * 0.14f,
                        hh * 0.14f, hh * 0.14f, {0.08f, 0.06f, 0.04f}));
  ordered_json jaw = Node("Jaw", 0, -hh * 0.15f, hl * 0.05f);
  AddChild(jaw, Part("JawMesh", bigJaw ? "Box" : "Sphere", 0, -hh * 0.08f, hl * 0.45f, hh * 0.7f, hh * 0.25f, hl * 0.9f,
                     c.belly));
  if (c.predator)
    for (int i = 0; i < 4; ++i)
      AddChild(jaw, Part("Tooth_" + std::to_string(i + 1), "Cone", (i % 2 ? 1 : -1) * hh * 0.25f, hh * 0.08f,
                         hl * (0.35f + 0.15f * static_cast<float>(i / 2)), hh * 0.06f, hh * 0.15f, hh * 0.06f,
                         {0.95f, 0.93f, 0.85f}));
  AddChild(head, jaw);
  if (c.extra == Creature::Extra::Crest)
    AddChild(head,
             Part("Crest", "Capsule", 0, hh * 0.55f, -hl * 0.35f, hh * 0.22f, hl * 1.3f, hh * 0.3f, c.accent, -60));
  AddChild(neck, head);

  // The tail: two pivots, so it can curl.
  const float tailThick = std::max(std::min(W, H) * 0.45f, 0.05f);
  ordered_json tail = Node("Tail", 0, bodyY + H * 0.05f, -L * 0.42f);
  tail["rotation"] = Vec(c.biped ? -4.f : 6.f, 0, 0);
  AddChild(tail, Part("TailBase", "Sphere", 0, 0, -c.tailLength * 0.28f, tailThick, tailThick * 0.9f,
                      c.tailLength * 0.6f, c.skin));
  ordered_json tip = Node("TailTip", 0, 0, -c.tailLength * 0.5f);
  AddChild(tip, Part("TailTipMesh", "Sphere", 0, 0, -c.tailLength * 0.25f, tailThick * 0.5f, tailThick * 0.45f,
                     c.tailLength * 0.55f, c.skin));
  if (c.extra == Creature::Extra::Plates)
    for (int s : {-1, 1})
      AddChild(tip, Part(s < 0 ? "Spike_L" : "Spike_R", "Cone", s * tailThick * 0.4f, tailThick * 0.2f,
                         -c.tailLength * 0.4f, tailThick * 0.15f, tailThick * 0.9f, tailThick * 0.15f, c.belly, 0));
  AddChild(tail, tip);

  // Plates along a stegosaurus's back.
  if (c.extra == Creature::Extra::Plates) {
    ordered_json plates = Node("Plates", 0, bodyY + H * 0.4f, 0);
    for (int i = 0; i < 9; ++i) {
      const float t = static_cast<float>(i) / 8.f;
      const float z = L * (0.4f - 0.85f * t);
      const float size = H * (0.35f + 0.35f * std::sin(t * std::numbers::pi_v<float>));
      AddChild(plates,
               Part("Plate_" + std::to_string(i + 1), "Cone", (i % 2 ? 0.12f : -0.12f) * W,
                    size * 0.35f - std::abs(t - 0.5f) * H * 0.3f, z, size * 0.15f, size, size * 0.75f, c.accent));
    }
    AddChild(model, plates);
  }
  if (c.extra == Creature::Extra::Claws)
    AddChild(body, Part("Stripes", "Sphere", 0, H * 0.12f, -L * 0.05f, W * 0.9f, H * 0.8f, L * 0.7f, c.accent));

  AddChild(model, body);
  AddChild(model, legs);
  AddChild(model, neck);
  AddChild(model, tail);

  const float headReach = c.neckLength * std::cos(pitch);
  at = {L * 0.3f,
        -L * 0.3f,
        neckBaseY,
        0,
        neckBaseY + c.neckLength * std::sin(pitch) + hh * 0.3f,
        neckBaseZ + headReach + hl * 0.5f};
  return model;
}

// A hit box: the damage-taking part of the creature, on the "HitBox" layer.
ordered_json HitBoxObject(const Creature& c, const std::string& part, float multiplier, float x, float y, float z,
                          float sx, float sy, float sz) {
  ordered_json o = Node("HitBox_" + part, x, y, z);
  o["layer"] = "HitBox";
  o["components"] = ordered_json::array(
      {{{"type", "BoxCollider"}, {"fields", {{"size", Vec(sx, sy, sz)}}}},
       {{"type", "SurfaceIdentity"}, {"fields", {{"m_Texture", "flesh"}}}},
       {{"type", "HitBox"}, {"fields", {{"m_DamageMultiplier", multiplier}, {"m_nameKey", c.name}}}}});
  return o;
}

// Replaces every placeholder of the rig by the creature's value.
json Substitute(const json& v, const Creature& c, float hitDamage, float maxAttackDistance) {
  if (v.is_array() || v.is_object()) {
    json out = v;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Substitute(*it, c, hitDamage, maxAttackDistance);
    return out;
  }
  if (!v.is_string()) return v;
  const std::string s = v.get<std::string>();
  const float agentRadius = std::max(c.bodyWidth * 0.6f, 0.15f);
  const float agentHeight = c.hip + c.bodyHeight;
  if (s == "$name") return c.name;
  if (s == "$walkSpeed") return Round(c.walkSpeed);
  if (s == "$runSpeed") return Round(c.runSpeed);
  if (s == "$viewRadius") return Round(c.viewRadius);
  if (s == "$viewAngle") return Round(c.viewAngle);
  if (s == "$hearRange") return Round(c.hearRange);
  if (s == "$agentRadius") return Round(agentRadius);
  if (s == "$agentHeight") return Round(agentHeight);
  if (s == "$maxAttackDistance") return Round(maxAttackDistance);
  if (s == "$hitDamage") return Round(hitDamage);
  if (s == "$predator") return c.predator;
  if (s == "$goals") return Goals(c);
  return v;
}

ordered_json Ordered(const json& v) { return ordered_json::parse(v.dump()); }

ordered_json Template(const Creature& c, const json& rig, float hitDamage, float maxAttackDistance) {
  Layout at{};
  ordered_json model = Model(c, at);
  ordered_json root = {{"id", "creature"}, {"name", c.name}, {"layer", "Creature"}};
  ordered_json components = ordered_json::array();
  for (const json& entry : rig) components.push_back(Ordered(Substitute(entry, c, hitDamage, maxAttackDistance)));
  components.push_back({{"type", "Animator"}, {"fields", {{"controller", "creatures/" + c.name}}}});
  const float size = c.hip + c.bodyHeight;
  components.push_back({{"type", "AudioSource"},
                        {"fields",
                         {{"spatialBlend", 1.0},
                          {"minDistance", Round(std::max(2.f, size * 2))},
                          {"maxDistance", Round(std::max(25.f, size * 20))}}}});
  components.push_back({{"type", "AIMapMarker"}, {"fields", {{"markerSprite", MARKER_SPRITE}}}});
  root["components"] = components;

  const float bodyY = c.hip + c.bodyHeight * (c.biped ? 0.2f : 0.25f);
  ordered_json eyes = Node("Eyes", at.headX, at.headY, at.headZ);
  root["children"] = ordered_json::array();
  root["children"].push_back(eyes);
  root["children"].push_back(model);
  root["children"].push_back(HitBoxObject(c, "Head", 2.0f, at.headX, at.headY - c.headHeight * 0.3f, at.headZ,
                                          c.headHeight * 0.9f, c.headHeight, c.headLength * 1.1f));
  root["children"].push_back(HitBoxObject(c, "Body", 1.0f, 0, bodyY, 0, c.bodyWidth, c.bodyHeight, c.bodyLength));
  root["children"].push_back(HitBoxObject(c, "Legs", 0.6f, 0, c.hip * 0.5f, 0, c.bodyWidth * 0.9f, c.hip,
                                          c.biped ? c.bodyLength * 0.4f : c.bodyLength * 0.8f));
  return {{"name", c.name}, {"objects", {root}}};
}

// ---------------------------------------------------------------- the clips

// A seeded source for the clips' small differences (splitmix64).
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed) {}
  float Next() {  // -1 .. 1
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ull << 53)) * 2 - 1;
  }
};

uint64_t Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  return h;
}

struct Clip {
  float length;
  bool loop;
  ordered_json curves = ordered_json::array();
  ordered_json events = ordered_json::array();

  // A curve of one Euler angle of the part at `path`, from (time, degrees) keys.
  void Rotate(const std::string& path, char axis, const std::vector<std::pair<float, float>>& keys) {
    ordered_json k = ordered_json::array();
    for (auto [t, v] : keys) k.push_back({Round(t), Round(v)});
    curves.push_back({{"path", path},
                      {"component", "Transform"},
                      {"property", std::string("localEulerAngles.") + axis},
                      {"keys", k}});
  }
  void Event(float time, const std::string& function) {
    events.push_back({{"time", Round(time)}, {"function", function}});
  }
  ordered_json Document() const {
    ordered_json doc = {{"length", Round(length)}, {"loop", loop}, {"curves", curves}};
    if (!events.empty()) doc["events"] = events;
    return doc;
  }
};

// A swing about x through a cycle of `length`: 0, +a, 0, -a, 0, starting at `phase` (0..1).
std::vector<std::pair<float, float>> Swing(float length, float amplitude, float phase, float base = 0) {
  std::vector<std::pair<float, float>> keys;
  for (int i = 0; i <= 8; ++i) {
    const float t = length * static_cast<float>(i) / 8.f;
    keys.emplace_back(
        t, base + amplitude * std::sin((static_cast<float>(i) / 8.f + phase) * 2 * std::numbers::pi_v<float>));
  }
  return keys;
}

std::vector<std::string> LegPaths(const Creature& c) {
  if (c.biped) return {"Model/Legs/Leg_L", "Model/Legs/Leg_R"};
  return {"Model/Legs/Leg_FL", "Model/Legs/Leg_BR", "Model/Legs/Leg_FR", "Model/Legs/Leg_BL"};
}

void Gait(Clip& clip, const Creature& c, float amplitude) {
  const std::vector<std::string> legs = LegPaths(c);
  for (size_t i = 0; i < legs.size(); ++i) {
    // Diagonal pairs move together on four legs; two legs swing against each other.
    const float phase = c.biped ? 0.5f * static_cast<float>(i) : (i < 2 ? 0.f : 0.5f);
    clip.Rotate(legs[i], 'x', Swing(clip.length, amplitude, phase));
  }
  clip.Rotate("Model/Tail", 'y', Swing(clip.length, amplitude * 0.3f, 0.25f));
  clip.Rotate("Model/Neck", 'x', Swing(clip.length, amplitude * 0.1f, 0.1f, -c.neckPitch));
}

std::vector<std::pair<std::string, Clip>> Clips(const Creature& c) {
  Noise noise(Hash(c.name));
  const float size = c.hip + c.bodyHeight;
  const float stride = 0.45f + 0.25f * std::sqrt(size);  // a large body steps slower
  std::vector<std::pair<std::string, Clip>> out;

  Clip idle{2.4f + 0.2f * noise.Next(), true};
  idle.Rotate("Model/Tail", 'y', Swing(idle.length, 6, 0));
  idle.Rotate("Model/Neck", 'x', Swing(idle.length, 3, 0.3f, -c.neckPitch));
  out.emplace_back("Idle", idle);

  Clip walk{stride * 2, true};
  Gait(walk, c, 24);
  out.emplace_back("Walk", walk);

  Clip run{stride * 1.1f, true};
  Gait(run, c, 40);
  out.emplace_back("Run", run);

  // Eating: the neck goes down to the ground, the jaw chews, the neck comes back.
  Clip eat{3.0f, true};
  const float down = c.neckPitch + 45;
  eat.Rotate("Model/Neck", 'x',
             {{0, -c.neckPitch}, {0.5f, down - c.neckPitch}, {2.5f, down - c.neckPitch}, {3.0f, -c.neckPitch}});
  eat.Rotate("Model/Neck/Head/Jaw", 'x', Swing(3.0f, 10, 0, 10));
  out.emplace_back("Eat", eat);

  // The bite: the head draws back, the jaw opens, then the head lunges and the jaw snaps shut;
  // the damage and the sound come at the snap.
  const float bite = 0.45f + 0.05f * noise.Next();
  Clip attack{1.0f, false};
  attack.Rotate("Model/Neck", 'x',
                {{0, -c.neckPitch}, {0.3f, -c.neckPitch - 12}, {bite, -c.neckPitch + 10}, {1.0f, -c.neckPitch}});
  attack.Rotate("Model/Neck/Head/Jaw", 'x', {{0, 0}, {0.3f, 35}, {bite, 0}, {1.0f, 0}});
  attack.Event(0.25f, "PlayAttackSounds");
  attack.Event(bite, "OnAnimationDamage");
  out.emplace_back("Attack", attack);

  // Death: the body rolls onto its side and the legs go stiff.
  Clip die{1.6f, false};
  die.Rotate("Model", 'z', {{0, 0}, {1.2f, 85}, {1.6f, 90}});
  die.Rotate("Model/Neck", 'x', {{0, -c.neckPitch}, {1.6f, 10}});
  for (const std::string& leg : LegPaths(c)) die.Rotate(leg, 'x', {{0, 0}, {1.6f, -20}});
  out.emplace_back("Die", die);

  Clip hurt{0.5f, false};
  hurt.Rotate("Model/Body", 'z', {{0, 0}, {0.1f, 8}, {0.3f, -4}, {0.5f, 0}});
  hurt.Rotate("Model/Neck", 'y', {{0, 0}, {0.1f, 15}, {0.5f, 0}});
  out.emplace_back("Hurt", hurt);
  return out;
}

ordered_json Condition(const std::string& parameter, const char* mode = "if") {
  ordered_json c = {{"parameter", parameter}};
  if (std::string(mode) != "if") c["mode"] = mode;
  return c;
}

ordered_json Transition(const std::string& from, const std::string& to, ordered_json conditions,
                        float duration = 0.2f) {
  return {{"from", from}, {"to", to}, {"conditions", std::move(conditions)}, {"duration", duration}};
}

ordered_json Controller(const Creature& c) {
  const std::string clips = "creatures/" + c.name + "/";
  auto state = [&](const std::string& name) { return ordered_json{{"name", name}, {"clip", clips + name}}; };
  ordered_json base = {{"name", "Base"}, {"defaultState", "Idle"}};
  base["states"] = {state("Idle"), state("Walk"), state("Run"), state("Eat"), state("Attack"), state("Die")};
  ordered_json t = ordered_json::array();
  t.push_back({{"from", "*"},
               {"to", "Die"},
               {"conditions", ordered_json::array({Condition("Die")})},
               {"duration", 0.1},
               {"canTransitionToSelf", false}});
  t.push_back({{"from", "*"},
               {"to", "Attack"},
               {"conditions", ordered_json::array({Condition("Attack")})},
               {"duration", 0.1},
               {"canTransitionToSelf", false}});
  t.push_back({{"from", "Attack"}, {"to", "Idle"}, {"exitTime", 1}, {"duration", 0.15}});
  t.push_back(Transition("Idle", "Run", ordered_json::array({Condition("Run")})));
  t.push_back(Transition("Walk", "Run", ordered_json::array({Condition("Run")})));
  t.push_back(Transition("Idle", "Walk", ordered_json::array({Condition("Walk")})));
  t.push_back(Transition("Run", "Walk", ordered_json::array({Condition("Run", "ifNot"), Condition("Walk")})));
  t.push_back(Transition("Run", "Idle", ordered_json::array({Condition("Run", "ifNot"), Condition("Walk", "ifNot")})));
  t.push_back(Transition("Walk", "Idle", ordered_json::array({Condition("Walk", "ifNot")})));
  t.push_back(Transition("Idle", "Eat", ordered_json::array({Condition("Eat")}), 0.3f));
  t.push_back(Transition("Eat", "Idle", ordered_json::array({Condition("Eat", "ifNot")}), 0.3f));
  base["transitions"] = t;
  // The hurt layer plays over the rest; its weight is set by the size of each hit.
  ordered_json hurt = {{"name", "Hurt"}, {"weight", 0}, {"defaultState", "None"}};
  hurt["states"] = {{{"name", "None"}}, state("Hurt")};
  hurt["transitions"] = {{{"from", "*"},
                          {"to", "Hurt"},
                          {"conditions", ordered_json::array({Condition("Get Hit")})},
                          {"duration", 0.05},
                          {"canTransitionToSelf", true}},
                         {{"from", "Hurt"}, {"to", "None"}, {"exitTime", 1}, {"duration", 0.1}}};
  ordered_json params = {{{"name", "Walk"}, {"type", "bool"}, {"default", false}},
                         {{"name", "Run"}, {"type", "bool"}, {"default", false}},
                         {{"name", "Eat"}, {"type", "bool"}, {"default", false}},
                         {{"name", "Attack"}, {"type", "trigger"}},
                         {{"name", "Die"}, {"type", "trigger"}},
                         {{"name", "Get Hit"}, {"type", "trigger"}}};
  return {{"parameters", params}, {"layers", {base, hurt}}};
}

// ---------------------------------------------------------------- the sounds

void WriteWave(const fs::path& file, const std::vector<float>& samples) {
  if (!drovanel::tools::WriteWave(file, samples, RATE)) throw std::runtime_error("can't write " + file.string());
}

// A voiced cry: a buzzing tone (a few harmonics) that glides from `from` to `to` times the
// creature's voice, with breath noise, under an envelope that swells and dies away.
std::vector<float> Cry(const Creature& c, uint64_t seed, float seconds, float from, float to, float breath,
                       float growl) {
  Noise noise(seed);
  const int n = static_cast<int>(seconds * RATE);
  std::vector<float> out(static_cast<size_t>(n));
  double phase = 0;
  float lowpassed = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float wobble = 1 + growl * std::sin(static_cast<float>(i) * 2 * std::numbers::pi_v<float> * 23.f / RATE);
    const float freq = c.voice * (from + (to - from) * t) * wobble;
    phase += freq / RATE;
    float v = 0;
    for (int h = 1; h <= 5; ++h)
      v += std::sin(static_cast<float>(phase * h) * 2 * std::numbers::pi_v<float>) / static_cast<float>(h);
    lowpassed += (noise.Next() - lowpassed) * 0.15f;
    const float envelope = std::min(t * 8, 1.f) * std::pow(1 - t, 1.5f);
    out[static_cast<size_t>(i)] = 0.5f * envelope * (v * (1 - breath) + lowpassed * breath * 3);
  }
  return out;
}

void WriteSounds(const Creature& c, const fs::path& folder) {
  const uint64_t seed = Hash(c.name);
  const float big = std::clamp((c.hip + c.bodyHeight) / 4.f, 0.2f, 1.5f);
  WriteWave(folder / "Attack_1.wav", Cry(c, seed + 1, 0.5f + 0.4f * big, 1.2f, 0.8f, 0.35f, 0.15f));
  WriteWave(folder / "Attack_2.wav", Cry(c, seed + 2, 0.45f + 0.4f * big, 1.35f, 0.9f, 0.4f, 0.2f));
  WriteWave(folder / "Hurt_1.wav", Cry(c, seed + 3, 0.35f + 0.2f * big, 1.6f, 1.1f, 0.2f, 0.05f));
  WriteWave(folder / "Death_1.wav", Cry(c, seed + 4, 1.0f + 0.6f * big, 1.0f, 0.5f, 0.3f, 0.1f));
  WriteWave(folder / "Call_1.wav", Cry(c, seed + 5, 0.8f + 0.5f * big, 0.9f, 1.1f, 0.25f, 0.08f));
}

// ---------------------------------------------------------------- reading the content

json ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("can't read " + path.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}

// The bite of each creature from the configuration ("animalsConfig"."animals").
void ReadBites(const json& gameState, const std::string& name, float& hitDamage, float& maxAttackDistance) {
  const json* animals = nullptr;
  if (gameState.contains("animalsConfig") && gameState["animalsConfig"].contains("animals"))
    animals = &gameState["animalsConfig"]["animals"];
  if (!animals || !animals->is_array()) return;
  for (const json& a : *animals) {
    if (!a.is_object() || a.value("name", "") != name) continue;
    if (a.contains("hitDamage") && a["hitDamage"].is_number()) hitDamage = a["hitDamage"].get<float>();
    if (a.contains("maxAttackDistance") && a["maxAttackDistance"].is_number())
      maxAttackDistance = a["maxAttackDistance"].get<float>();
  }
}

int Run(int argc, char** argv) {
  const fs::path content = argc > 1 ? argv[1] : "content";
  const fs::path out = argc > 2 ? argv[2] : content;
  const json gameState = ReadJson(content / "GameState.json");
  const json rig = ReadJson(content / "creatures" / "CreatureRig.json");
  if (!rig.is_array()) throw std::runtime_error("creatures/CreatureRig.json: expected an array of components");
  for (const Creature& c : Creatures()) {
    float hitDamage = c.hitDamage, maxAttackDistance = c.maxAttackDistance;
    ReadBites(gameState, c.name, hitDamage, maxAttackDistance);
    Write(out / "templates" / (c.name + ".json"), Template(c, rig, hitDamage, maxAttackDistance), 1);
    Write(out / "animation" / "controllers" / "creatures" / (c.name + ".json"), Controller(c), 2);
    for (const auto& [name, clip] : Clips(c))
      Write(out / "animation" / "creatures" / c.name / (name + ".json"), clip.Document(), 1);
    WriteSounds(c, out / "audio" / "creatures" / c.name);
  }
  for (const auto& [name, mesh] : Shapes())
    Write(out / "meshes" / SHAPE_FOLDER / (name + ".json"), drovanel::tools::MeshDocument(mesh), -1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate_creatures: %s\n", e.what());
    return 1;
  }
}
