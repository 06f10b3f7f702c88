// Builds the view models: what the player holds under the camera for every item that can be
// taken in hand (the weapons of the melee, spear and firearm configuration, the tools, the torch,
// bare hands and the building plan). Writes, into the content folder:
//   meshes/ViewModels/NAME.json          one mesh per item (and the hand), vertex-coloured
//   materials/ViewModel.json             the white material the vertex colours show through
//   templates/FirstPersonView.json       one object per item under the first-person camera
//   animation/controllers/firstperson/   the state machines of melee, firearm, spear, bow, held
//   animation/firstperson/               their clips (draw, holster, idle sway, swings, recoil...)
// Usage: generate_viewmodels [CONTENT_DIR [OUT_DIR]] [--sheet] [--show ITEM]
//   reads CONTENT_DIR/items/ItemDatabase.json and CONTENT_DIR/GameState.json, writes into
//   OUT_DIR (CONTENT_DIR when not given). With --sheet it also writes scenes/ViewModelSheet.json,
//   every view model in a row in front of one camera, to look at them side by side; --show
//   leaves ITEM out in the template instead of bare hands, to see it in hand in the game.
// The shapes are made of boxes, slabs (flat outlines with a thickness), wedges and cylinders or
// cones; a seeded random source shades each face a little, so a run always writes the same bytes.
// The output is checked in; run it again only to change the view models.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <pcg_random.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/MeshKit.h"

namespace {

using namespace drovanel::tools;
using glm::vec2;
using glm::vec3;
using nlohmann::ordered_json;

constexpr uint64_t SEED = 20260611;
constexpr const char* LAYER = "FirstPerson";
constexpr const char* MESH_FOLDER = "ViewModels";
constexpr const char* MATERIAL = "ViewModel";

// ---- colours ----

constexpr Rgb WOOD{0.55f, 0.38f, 0.22f};
constexpr Rgb DARK_WOOD{0.36f, 0.23f, 0.13f};
constexpr Rgb PALE_WOOD{0.82f, 0.66f, 0.44f};
constexpr Rgb CHARRED{0.24f, 0.16f, 0.1f};
constexpr Rgb STONE{0.5f, 0.5f, 0.48f};
constexpr Rgb DARK_STONE{0.38f, 0.38f, 0.37f};
constexpr Rgb STEEL{0.6f, 0.62f, 0.66f};
constexpr Rgb DARK_STEEL{0.3f, 0.31f, 0.33f};
constexpr Rgb BLUED_STEEL{0.46f, 0.47f, 0.52f};
constexpr Rgb BLADE{0.5f, 0.52f, 0.56f};
constexpr Rgb GUN_BLACK{0.1f, 0.1f, 0.11f};
constexpr Rgb RUBBER{0.14f, 0.14f, 0.14f};
constexpr Rgb FIRE_RED{0.78f, 0.1f, 0.08f};
constexpr Rgb LASHING{0.72f, 0.62f, 0.4f};
constexpr Rgb BONE{0.88f, 0.85f, 0.74f};
constexpr Rgb LEATHER{0.38f, 0.24f, 0.13f};
constexpr Rgb CLOTH{0.46f, 0.32f, 0.18f};
constexpr Rgb FLAME{1.f, 0.62f, 0.18f};
constexpr Rgb FLAME_CORE{1.f, 0.92f, 0.55f};
constexpr Rgb BLUEPRINT{0.22f, 0.4f, 0.72f};
constexpr Rgb CHALK{0.9f, 0.94f, 1.f};
constexpr Rgb SKIN{0.86f, 0.63f, 0.49f};
constexpr Rgb SLEEVE{0.32f, 0.38f, 0.28f};
constexpr Rgb STRING{0.9f, 0.88f, 0.8f};

// Points on the pose's plane moved into place (for outlines given in a part's own frame).
vec3 Y(float y) { return {0, y, 0}; }
vec3 Z(float z) { return {0, 0, z}; }

// ---- the items ----
// Held tools and melee weapons stand along +y from the grip (at the origin), their heads and
// blades reaching toward -x (the middle of the view) with their flat sides toward the camera.
// Firearms point along +z with the line of their sights on y = 0; spears lie along +y (turned
// forward by how they are held); the bow stands along y with its limbs bending toward +z.

void Haft(Mesh& m, float bottom, float top, float radius, Rgb color) {
  Rod(m, Y(bottom), Y(top), radius, radius, color);
}

void Lashing(Mesh& m, float y, float radius) { Rod(m, Y(y - 0.008f), Y(y + 0.008f), radius, radius, LASHING, 8); }

void StoneHatchet(Mesh& m) {
  Haft(m, -0.07f, 0.32f, 0.014f, WOOD);
  Wedge(m, {{-0.045f, 0.27f, 0}, {0, 0, 6}}, {0.05f, 0.032f, 0.02f}, 0.042f, STONE);
  Box(m, {{0.012f, 0.27f, 0}, {0, 0, 6}}, {0.012f, 0.028f, 0.019f}, DARK_STONE);
  Lashing(m, 0.245f, 0.018f);
  Lashing(m, 0.297f, 0.018f);
}

void IronHatchet(Mesh& m) {
  Haft(m, -0.07f, 0.34f, 0.014f, WOOD);
  Box(m, {{0.004f, 0.3f, 0}}, {0.022f, 0.026f, 0.02f}, DARK_STEEL);
  Wedge(m, {{-0.058f, 0.3f, 0}}, {0.04f, 0.02f, 0.012f}, 0.05f, STEEL);
}

void PickaxeHead(Mesh& m, Rgb color, float reach, bool lashed) {
  const float y = 0.3f;
  Box(m, {{0, y, 0}}, {0.02f, 0.022f, 0.02f}, color);
  Rod(m, {-0.018f, y, 0}, {-reach, y - 0.035f, 0}, 0.017f, 0, color);
  Rod(m, {0.018f, y, 0}, {reach, y - 0.035f, 0}, 0.017f, 0, color);
  if (lashed) {
    Lashing(m, y - 0.032f, 0.018f);
    Lashing(m, y + 0.03f, 0.018f);
  }
}

void Pickaxe(Mesh& m) {
  Haft(m, -0.07f, 0.33f, 0.014f, WOOD);
  PickaxeHead(m, STONE, 0.11f, true);
}

void IronPickaxe(Mesh& m) {
  Haft(m, -0.07f, 0.34f, 0.014f, DARK_WOOD);
  PickaxeHead(m, STEEL, 0.15f, false);
}

void BoneClub(Mesh& m) {
  Rod(m, Y(-0.06f), Y(0.3f), 0.016f, 0.028f, BONE);
  Rod(m, Y(0.3f), Y(0.36f), 0.028f, 0.04f, BONE);
  Rod(m, {-0.02f, 0.36f, 0}, {-0.02f, 0.4f, 0}, 0.028f, 0.02f, BONE, 8);
  Rod(m, {0.02f, 0.36f, 0}, {0.02f, 0.4f, 0}, 0.028f, 0.02f, BONE, 8);
  Rod(m, Y(-0.06f), Y(0.04f), 0.018f, 0.018f, LEATHER, 8);
}

std::function<void(Mesh&)> BaseballBat(Rgb barrel, Rgb grip) {
  return [barrel, grip](Mesh& m) {
    Rod(m, Y(-0.1f), Y(-0.085f), 0.02f, 0.02f, barrel, 12);  // the knob
    Rod(m, Y(-0.085f), Y(0.06f), 0.0135f, 0.0135f, grip, 12);
    Rod(m, Y(0.06f), Y(0.36f), 0.0135f, 0.032f, barrel, 12);
    Rod(m, Y(0.36f), Y(0.52f), 0.032f, 0.034f, barrel, 12);
  };
}

void Knife(Mesh& m) {
  Box(m, {Y(0)}, {0.012f, 0.05f, 0.015f}, DARK_WOOD);
  Box(m, {Y(0.054f)}, {0.02f, 0.005f, 0.018f}, DARK_STEEL);
  Slab(m, {Y(0.059f)}, {{-0.012f, 0}, {0.012f, 0}, {0.012f, 0.1f}, {0.002f, 0.135f}, {-0.014f, 0.1f}}, 0.004f, STEEL);
}

void Cleaver(Mesh& m) {
  Rod(m, Y(-0.05f), Y(0.06f), 0.012f, 0.012f, WOOD);
  Slab(m, {Y(0.06f)}, {{0.012f, 0}, {0.012f, 0.16f}, {-0.1f, 0.16f}, {-0.1f, 0.02f}, {-0.06f, 0}}, 0.005f, BLADE);
  Box(m, {{-0.044f, 0.218f, 0}}, {0.056f, 0.003f, 0.004f}, DARK_STEEL);  // the spine
}

void Machete(Mesh& m) {
  Box(m, {Y(0)}, {0.013f, 0.06f, 0.015f}, RUBBER);
  Box(m, {Y(0.063f)}, {0.02f, 0.004f, 0.018f}, DARK_STEEL);
  Slab(m, {Y(0.067f)},
       {{0.012f, 0}, {0.014f, 0.38f}, {0.004f, 0.44f}, {-0.022f, 0.43f}, {-0.04f, 0.36f}, {-0.03f, 0.05f}, {-0.02f, 0}},
       0.004f, BLADE);
}

void FireAxe(Mesh& m) {
  Haft(m, -0.08f, 0.52f, 0.015f, PALE_WOOD);
  Box(m, {Y(0.47f)}, {0.02f, 0.035f, 0.02f}, FIRE_RED);
  Slab(m, {Y(0)}, {{-0.015f, 0.44f}, {-0.015f, 0.5f}, {-0.11f, 0.55f}, {-0.11f, 0.39f}}, 0.018f, FIRE_RED);
  Box(m, {{-0.112f, 0.47f, 0}}, {0.004f, 0.08f, 0.005f}, STEEL);
  Rod(m, {0.018f, 0.47f, 0}, {0.09f, 0.45f, 0}, 0.014f, 0, FIRE_RED, 8);
}

void Rowing(Mesh& m) {
  Haft(m, -0.2f, 0.62f, 0.016f, WOOD);
  Rod(m, Y(-0.2f), Y(-0.14f), 0.018f, 0.018f, DARK_WOOD, 8);
  Slab(m, {Y(0)}, {{-0.02f, 0.6f}, {0.02f, 0.6f}, {0.065f, 0.72f}, {0.065f, 0.98f}, {-0.065f, 0.98f}, {-0.065f, 0.72f}},
       0.01f, PALE_WOOD);
}

void Shovel(Mesh& m) {
  Haft(m, -0.08f, 0.44f, 0.014f, WOOD);
  Rod(m, Y(0.42f), Y(0.5f), 0.016f, 0.02f, DARK_STEEL, 8);
  Slab(m, {Y(0)}, {{-0.07f, 0.49f}, {0.07f, 0.49f}, {0.075f, 0.62f}, {0, 0.7f}, {-0.075f, 0.62f}}, 0.006f, DARK_STEEL);
}

void Hammer(Mesh& m) {
  Haft(m, -0.07f, 0.3f, 0.013f, WOOD);
  Box(m, {{-0.01f, 0.28f, 0}}, {0.045f, 0.017f, 0.017f}, DARK_STEEL);
  Rod(m, {-0.055f, 0.28f, 0}, {-0.075f, 0.28f, 0}, 0.02f, 0.02f, STEEL, 10);
  Wedge(m, {{0.055f, 0.285f, 0}, {0, 180, -12}}, {0.022f, 0.012f, 0.012f}, 0.008f, DARK_STEEL);
}

std::function<void(Mesh&)> Spear(bool iron) {
  return [iron](Mesh& m) {
    Haft(m, -0.55f, 0.85f, 0.013f, iron ? DARK_WOOD : WOOD);
    Rod(m, Y(-0.06f), Y(0.06f), 0.015f, 0.015f, LEATHER, 8);
    if (iron) {
      Rod(m, Y(0.83f), Y(0.9f), 0.016f, 0.014f, DARK_STEEL, 8);
      Slab(m, {Y(0), {0, 90, 0}}, {{0, 0.89f}, {0.03f, 0.95f}, {0, 1.08f}, {-0.03f, 0.95f}}, 0.007f, STEEL);
      Slab(m, {Y(0)}, {{0, 0.89f}, {0.03f, 0.95f}, {0, 1.08f}, {-0.03f, 0.95f}}, 0.007f, STEEL);
    } else {
      Rod(m, Y(0.85f), Y(1.02f), 0.013f, 0, CHARRED, 8);
      Lashing(m, 0.8f, 0.015f);
    }
  };
}

// The bow's limbs bend toward +z; its string is a part of its own (BowString) so that drawing it
// can pull it back.
constexpr float BOW_TIP = 0.44f;
constexpr float BOW_TIP_Z = 0.11f;
void WoodenBow(Mesh& m) {
  Box(m, {Y(0)}, {0.014f, 0.06f, 0.02f}, DARK_WOOD);
  Rod(m, Y(-0.05f), Y(0.05f), 0.017f, 0.017f, LEATHER, 8);
  for (float side : {1.f, -1.f}) {
    std::vector<vec3> limb;
    for (int i = 0; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6;
      limb.push_back({0, side * (0.055f + (BOW_TIP - 0.055f) * t), BOW_TIP_Z * t * t});
    }
    Bent(m, limb, 0.013f, 0.006f, WOOD, 8);
  }
}

// From each tip to the nock at z = -1 (the part's scale along z sets how far it is drawn).
void BowString(Mesh& m) {
  Rod(m, {0, BOW_TIP, 0}, {0, 0, -1}, 0.0015f, 0.0015f, STRING, 4);
  Rod(m, {0, -BOW_TIP, 0}, {0, 0, -1}, 0.0015f, 0.0015f, STRING, 4);
}

void Arrow(Mesh& m) {
  Rod(m, Z(-0.02f), Z(0.62f), 0.0035f, 0.0035f, PALE_WOOD, 6);
  Rod(m, Z(0.62f), Z(0.67f), 0.008f, 0, DARK_STEEL, 6);
  Slab(m, {Z(0), {0, -90, 0}}, {{0.0f, 0.004f}, {0.07f, 0.004f}, {0.06f, 0.016f}, {0.01f, 0.016f}}, 0.001f, FIRE_RED);
  Slab(m, {Z(0), {0, -90, 180}}, {{0.0f, 0.004f}, {0.07f, 0.004f}, {0.06f, 0.016f}, {0.01f, 0.016f}}, 0.001f, FIRE_RED);
}

void Revolver(Mesh& m) {
  Box(m, {{0, -0.02f, 0.005f}}, {0.011f, 0.018f, 0.04f}, DARK_STEEL);
  Rod(m, {0, -0.016f, -0.012f}, {0, -0.016f, 0.03f}, 0.019f, 0.019f, BLUED_STEEL, 12);
  Rod(m, {0, -0.01f, 0.03f}, {0, -0.01f, 0.15f}, 0.0075f, 0.0075f, DARK_STEEL, 10);
  Box(m, {{0, -0.002f, 0.145f}}, {0.002f, 0.005f, 0.004f}, DARK_STEEL);
  Box(m, {{0, -0.066f, -0.03f}, {-18, 0, 0}}, {0.011f, 0.038f, 0.016f}, WOOD);
  Box(m, {{0, -0.002f, -0.036f}, {30, 0, 0}}, {0.004f, 0.008f, 0.006f}, DARK_STEEL);  // the hammer
  Box(m, {{0, -0.05f, 0.01f}}, {0.003f, 0.002f, 0.02f}, DARK_STEEL);                  // the trigger guard
}

void Shotgun(Mesh& m) {
  for (float x : {-0.0095f, 0.0095f}) Rod(m, {x, -0.012f, 0.02f}, {x, -0.012f, 0.6f}, 0.0095f, 0.0095f, DARK_STEEL, 10);
  Box(m, {{0, -0.03f, 0.17f}}, {0.017f, 0.014f, 0.09f}, WOOD);
  Box(m, {{0, -0.024f, -0.02f}}, {0.019f, 0.026f, 0.045f}, DARK_STEEL);
  Box(m, {{0, -0.06f, -0.2f}, {-8, 0, 0}}, {0.018f, 0.035f, 0.14f}, WOOD);
  Box(m, {{0, -0.062f, -0.012f}}, {0.003f, 0.014f, 0.012f}, DARK_STEEL);
}

void HuntingRifle(Mesh& m) {
  Rod(m, {0, -0.045f, 0.08f}, {0, -0.045f, 0.66f}, 0.008f, 0.0065f, DARK_STEEL, 10);
  Box(m, {{0, -0.045f, 0.0f}}, {0.014f, 0.016f, 0.08f}, DARK_STEEL);
  Box(m, {{0, -0.063f, 0.2f}}, {0.016f, 0.014f, 0.16f}, WOOD);
  Box(m, {{0, -0.08f, -0.2f}, {-10, 0, 0}}, {0.017f, 0.035f, 0.13f}, WOOD);
  Rod(m, {0.016f, -0.04f, -0.03f}, {0.04f, -0.05f, -0.03f}, 0.003f, 0.003f, DARK_STEEL, 6);
  Rod(m, {0.04f, -0.05f, -0.03f}, {0.045f, -0.052f, -0.03f}, 0.006f, 0.006f, DARK_STEEL, 6);
  // The scope: its axis is the line of sight.
  Rod(m, Z(-0.09f), Z(-0.05f), 0.02f, 0.014f, GUN_BLACK, 12);
  Rod(m, Z(-0.05f), Z(0.1f), 0.014f, 0.014f, GUN_BLACK, 12);
  Rod(m, Z(0.1f), Z(0.15f), 0.014f, 0.022f, GUN_BLACK, 12);
  for (float z : {-0.03f, 0.07f}) Box(m, {{0, -0.025f, z}}, {0.006f, 0.01f, 0.007f}, GUN_BLACK);
}

void AssaultRifle(Mesh& m) {
  Box(m, {{0, -0.04f, 0.02f}}, {0.017f, 0.026f, 0.1f}, GUN_BLACK);
  Box(m, {{0, -0.035f, 0.2f}}, {0.02f, 0.02f, 0.09f}, RUBBER);
  Rod(m, {0, -0.032f, 0.28f}, {0, -0.032f, 0.44f}, 0.007f, 0.007f, GUN_BLACK, 10);
  Box(m, {{0, -0.004f, 0.39f}}, {0.003f, 0.015f, 0.004f}, GUN_BLACK);  // front sight
  Box(m, {{0, -0.006f, -0.03f}}, {0.008f, 0.01f, 0.03f}, GUN_BLACK);   // rear sight
  Slab(m, {{0, -0.062f, 0.05f}, {0, 90, 0}}, {{0.02f, 0}, {-0.02f, 0}, {-0.03f, -0.11f}, {0.008f, -0.12f}}, 0.016f,
       DARK_STEEL);                                                                  // the magazine
  Box(m, {{0, -0.085f, -0.055f}, {-15, 0, 0}}, {0.012f, 0.03f, 0.014f}, GUN_BLACK);  // pistol grip
  Box(m, {{0, -0.05f, -0.2f}}, {0.015f, 0.028f, 0.09f}, GUN_BLACK);
}

void Torch(Mesh& m) {
  Rod(m, Y(-0.09f), Y(0.27f), 0.014f, 0.018f, DARK_WOOD, 8);
  Rod(m, Y(0.24f), Y(0.33f), 0.026f, 0.03f, CLOTH, 10);
  Rod(m, Y(0.33f), Y(0.46f), 0.028f, 0, FLAME, 10);
  Rod(m, Y(0.32f), Y(0.4f), 0.02f, 0, FLAME_CORE, 8);
}

// The building plan: a board with a blueprint clipped to it, its face toward the camera (-z).
void BuildingPlan(Mesh& m) {
  Box(m, {Y(0.1f)}, {0.085f, 0.115f, 0.004f}, WOOD);
  Box(m, {{0, 0.095f, -0.005f}}, {0.075f, 0.1f, 0.0012f}, BLUEPRINT);
  Box(m, {{0, 0.205f, -0.006f}}, {0.03f, 0.01f, 0.003f}, STEEL);
  // Chalk lines of a hut: walls, a roof, a door.
  const Rgb c = CHALK;
  auto line = [&](vec2 a, vec2 b) {
    const vec2 mid = (a + b) / 2.f, d = b - a;
    const float angle = std::atan2(d.y, d.x) * 180 / PI;
    Box(m, {{mid.x, mid.y, -0.0068f}, {0, 0, angle}}, {glm::length(d) / 2, 0.0018f, 0.0005f}, c);
  };
  line({-0.045f, 0.03f}, {0.045f, 0.03f});
  line({-0.045f, 0.03f}, {-0.045f, 0.1f});
  line({0.045f, 0.03f}, {0.045f, 0.1f});
  line({-0.055f, 0.1f}, {0, 0.15f});
  line({0.055f, 0.1f}, {0, 0.15f});
  line({-0.012f, 0.03f}, {-0.012f, 0.07f});
  line({0.012f, 0.03f}, {0.012f, 0.07f});
  line({-0.012f, 0.07f}, {0.012f, 0.07f});
}

// The right hand and its sleeve, the fist at the origin (the look of the hands before there
// were view models of every item).
void Hand(Mesh& m) {
  const Pose sleeve{{0.04f, -0.09f, -0.12f}, {60, -8, 0}};
  const glm::mat3 r = sleeve.Matrix();
  Rod(m, sleeve.position + r * Y(-0.11f), sleeve.position + r * Y(0.11f), 0.05f, 0.045f, SLEEVE, 10);
  Box(m, {{0, 0, 0}, {20, -8, 0}}, {0.035f, 0.035f, 0.045f}, SKIN);
  Box(m, {{-0.03f, 0.012f, 0.012f}, {20, -8, 25}}, {0.01f, 0.022f, 0.012f}, SKIN);  // the thumb
}

// ---- the document of each item ----

enum class Kind { Melee, Tool, Hitscan, Spear, Bow, Torch, Held };

struct ViewModel {
  std::string name;
  Kind kind = Kind::Held;
  std::function<void(Mesh&)> build;
  Pose item;                 // the item's mesh in the model
  std::optional<Pose> hand;  // where the hand holds it (none: no hand)
  vec3 root{0.17f, -0.15f, 0.42f};
  std::string soundType = "Hit";
  std::vector<std::string> purposes;
  float efficiency = 0.5f;
  std::string fireMode = "SemiAuto";
  int rayCount = 1;
  vec3 muzzle{0};
  vec3 shellPort{0};
  std::string projectile;
};

// Held in the right hand as the hatchet always was: tilted forward and in.
const Pose SWING_HOLD{{0, 0, 0.02f}, {25, -8, -10}};
const Pose HAND_AT_GRIP{};
// Firearms at the hip: the hand on the grip, the line of sight `FIREARM_ROOT` away from the eye.
const vec3 FIREARM_ROOT{0.09f, -0.075f, 0.26f};
// Turned a little toward the middle at the hip, so that their sides show; raised to the eye they
// look straight ahead.
constexpr float FIREARM_YAW = -7;
// Spears lie forward over the hand, their point a little down into the view.
const Pose SPEAR_HOLD{{0, 0.01f, 0}, {84, -4, 0}};
// The bow stands canted and turned a little, so that the bend of its limbs shows.
const Pose BOW_HOLD{{0, 0, 0}, {0, -35, -14}};

ViewModel Make(std::string name, Kind kind, std::function<void(Mesh&)> build, Pose item, std::optional<Pose> hand) {
  ViewModel vm;
  vm.name = std::move(name);
  vm.kind = kind;
  vm.build = std::move(build);
  vm.item = item;
  vm.hand = hand;
  return vm;
}

std::vector<ViewModel> ViewModels() {
  std::vector<ViewModel> v;
  // Long ones are held further up, so that their heads stay in view.
  auto melee = [&](std::string name, std::function<void(Mesh&)> build, std::string sound, float reach = 0) {
    Pose hold = SWING_HOLD;
    hold.position -= hold.Matrix() * Y(reach);
    ViewModel vm = Make(std::move(name), Kind::Melee, std::move(build), hold, HAND_AT_GRIP);
    vm.soundType = std::move(sound);
    v.push_back(vm);
  };
  auto tool = [&](std::string name, std::function<void(Mesh&)> build, std::string sound,
                  std::vector<std::string> purposes, float efficiency) {
    ViewModel vm = Make(std::move(name), Kind::Tool, std::move(build), SWING_HOLD, HAND_AT_GRIP);
    vm.soundType = std::move(sound);
    vm.purposes = std::move(purposes);
    vm.efficiency = efficiency;
    v.push_back(vm);
  };
  ViewModel hands = Make("BareHands", Kind::Melee, nullptr, {}, HAND_AT_GRIP);
  v.push_back(hands);
  // The stone hatchet a new game starts with chops wood and knocks stone off rocks (at half the
  // yield): without it the first pickaxe, made of stone, could never be made.
  tool("StoneHatchet", StoneHatchet, "Chop", {"CutWood", "BreakRocks"}, 0.5f);
  tool("Pickaxe", Pickaxe, "Hit", {"BreakRocks"}, 0.5f);
  tool("IronHatchet", IronHatchet, "Chop", {"CutWood"}, 1.f);
  tool("IronPickaxe", IronPickaxe, "Hit", {"BreakRocks"}, 1.f);
  melee("BoneClub", BoneClub, "Hit", 0.04f);
  melee("BaseballBat1", BaseballBat(PALE_WOOD, RUBBER), "Hit", 0.12f);
  melee("BaseballBat2", BaseballBat(DARK_WOOD, LEATHER), "Hit", 0.12f);
  melee("BaseballBat3", BaseballBat(STEEL, RUBBER), "Hit", 0.12f);
  melee("Knife", Knife, "Chop");
  melee("Rowing", Rowing, "Hit", 0.52f);
  melee("FireAxe", FireAxe, "Chop", 0.18f);
  melee("Cleaver", Cleaver, "Chop");
  melee("Shovel", Shovel, "Hit", 0.24f);
  melee("Hammer", Hammer, "Hit");
  melee("Machete", Machete, "Chop", 0.1f);

  for (bool iron : {false, true}) {
    ViewModel vm = Make(iron ? "IronSpear" : "WoodenSpear", Kind::Spear, Spear(iron), SPEAR_HOLD, HAND_AT_GRIP);
    vm.root = {0.15f, -0.13f, 0.34f};
    vm.projectile = iron ? "IronSpearProjectile" : "SpearProjectile";
    v.push_back(vm);
  }
  ViewModel bow = Make("WoodenBow", Kind::Bow, WoodenBow, BOW_HOLD, Pose{{0.005f, -0.005f, -0.02f}, BOW_HOLD.rotation});
  bow.root = {0.1f, -0.06f, 0.6f};
  bow.projectile = "ArrowProjectile";
  v.push_back(bow);

  auto firearm = [&](std::string name, std::function<void(Mesh&)> build, vec3 grip, vec3 muzzle, vec3 port,
                     std::string mode, int rays) {
    const Pose turn{{0, 0, 0}, {0, FIREARM_YAW, 0}};
    ViewModel vm =
        Make(std::move(name), Kind::Hitscan, std::move(build), turn, Pose{turn.Matrix() * grip, {-12, FIREARM_YAW, 0}});
    vm.root = FIREARM_ROOT;
    vm.fireMode = std::move(mode);
    vm.rayCount = rays;
    vm.muzzle = muzzle;
    vm.shellPort = port;
    v.push_back(vm);
  };
  firearm("Revolver", Revolver, {0.004f, -0.075f, -0.03f}, {0, -0.01f, 0.155f}, {0.02f, -0.016f, 0.01f}, "SemiAuto", 1);
  firearm("Shotgun", Shotgun, {0.004f, -0.085f, -0.06f}, {0, -0.012f, 0.61f}, {0.02f, -0.02f, -0.01f}, "SemiAuto", 8);
  firearm("HuntingRifle", HuntingRifle, {0.004f, -0.1f, -0.09f}, {0, -0.045f, 0.67f}, {0.02f, -0.04f, 0.0f}, "SemiAuto",
          1);
  firearm("AssaultRifle", AssaultRifle, {0.004f, -0.1f, -0.06f}, {0, -0.032f, 0.45f}, {0.02f, -0.035f, 0.03f},
          "FullAuto", 1);

  ViewModel torch = Make("Torch", Kind::Torch, Torch, SWING_HOLD, HAND_AT_GRIP);
  v.push_back(torch);
  ViewModel plan = Make("BuildingPlan", Kind::Held, BuildingPlan, {{-0.1f, -0.03f, 0.0f}, {35, 10, 4}}, HAND_AT_GRIP);
  plan.root = {0.15f, -0.16f, 0.48f};
  v.push_back(plan);
  return v;
}

// ---- writing ----

void Write(const std::filesystem::path& path, const ordered_json& doc, int indent) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << doc.dump(indent) << "\n";
  if (!out) {
    std::fprintf(stderr, "can't write %s\n", path.string().c_str());
    std::exit(1);
  }
}

std::string MeshName(const std::string& item) { return std::string(MESH_FOLDER) + "/" + item; }

// An object of the view models (always on their layer).
ordered_json Object(const std::string& id, const std::string& name) {
  ordered_json o = {{"id", id}, {"name", name}, {"layer", LAYER}};
  return o;
}

// A part of the model: its mesh drawn with the white material under its vertex colours. View
// models neither cast shadows into the world nor take them (they hang in front of the eye).
ordered_json Part(const std::string& id, const std::string& name, const std::string& mesh, const Pose& pose) {
  ordered_json o = Object(id, name);
  o["position"] = Vec(pose.position);
  o["rotation"] = Vec(pose.rotation, 100.0);
  o["components"] =
      ordered_json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                           {{"type", "MeshRenderer"},
                            {"fields", {{"material", MATERIAL}, {"castShadows", false}, {"receiveShadows", false}}}}});
  return o;
}

std::string Id(const std::string& item, const std::string& part) {
  std::string id = item;
  id[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(id[0])));
  return part.empty() ? id : id + part;
}

const char* Controller(Kind k) {
  switch (k) {
    case Kind::Melee:
    case Kind::Tool:
      return "firstperson/Melee";
    case Kind::Hitscan:
      return "firstperson/Hitscan";
    case Kind::Spear:
      return "firstperson/Spear";
    case Kind::Bow:
      return "firstperson/Bow";
    case Kind::Torch:
    case Kind::Held:
      return "firstperson/Held";
  }
  return "firstperson/Held";
}

// The first-person component of the item's kind, then its animator, then its relays.
ordered_json Components(const ViewModel& vm) {
  ordered_json fields = {{"m_ObjectName", vm.name}, {"m_TargetFOV", 45}};
  std::string type = "FPObject";
  std::vector<std::string> relays;
  switch (vm.kind) {
    case Kind::Melee:
    case Kind::Tool:
      type = vm.kind == Kind::Tool ? "FPTool" : "FPMelee";
      fields["m_SoundType"] = vm.soundType;
      if (vm.kind == Kind::Tool) {
        fields["m_ToolPurposes"] = vm.purposes;
        fields["m_Efficiency"] = Round(vm.efficiency, 100.0);
      }
      relays = {"FPMeleeEventHandler", "FPMeleeAnimator"};
      break;
    case Kind::Hitscan:
      type = "FPHitscan";
      fields["m_FireMode"] = vm.fireMode;
      fields["m_RayCount"] = vm.rayCount;
      fields["m_MuzzleFlash"] = {{"ref", Id(vm.name, "Muzzle")}};
      fields["m_WeaponRoot"] = {{"ref", Id(vm.name, "WeaponRoot")}};
      fields["m_ShellTemplate"] = "Shell";
      fields["m_ShellSpawnMethod"] = "Auto";
      relays = {"FPHitscanEventHandler", "FPHitscanAnimator"};
      break;
    case Kind::Spear:
      type = "FPSpear";
      fields["m_SpearTemplate"] = vm.projectile;
      relays = {"FPSpearAnimator"};
      break;
    case Kind::Bow:
      type = "FPBow";
      fields["m_ArrowTemplate"] = vm.projectile;
      relays = {"FPBowAnimator"};
      break;
    case Kind::Torch:
      type = "FPTorch";
      break;
    case Kind::Held:
      break;
  }
  ordered_json list = ordered_json::array();
  list.push_back({{"type", type}, {"fields", fields}});
  list.push_back({{"type", "Animator"}, {"fields", {{"controller", Controller(vm.kind)}}}});
  for (const std::string& r : relays) list.push_back({{"type", r}});
  return list;
}

ordered_json ItemObject(const ViewModel& vm, bool active) {
  ordered_json o = Object(Id(vm.name, ""), vm.name);
  o["active"] = active;
  o["position"] = Vec(vm.root);
  o["components"] = Components(vm);
  ordered_json model = Object(Id(vm.name, "Model"), "model");
  ordered_json parts = ordered_json::array();
  if (vm.hand) parts.push_back(Part(Id(vm.name, "Hand"), "Hand", MeshName("Hand"), *vm.hand));
  if (vm.build) parts.push_back(Part(Id(vm.name, "Mesh"), vm.name, MeshName(vm.name), vm.item));
  if (vm.kind == Kind::Bow) {
    const glm::mat3 bowTurn = vm.item.Matrix();
    ordered_json string =
        Part(Id(vm.name, "String"), "String", MeshName("BowString"), {bowTurn * Z(BOW_TIP_Z), vm.item.rotation});
    string["scale"] = Vec({1, 1, 0.02f});
    parts.push_back(string);
    ordered_json arrow = Part(Id(vm.name, "Arrow"), "Arrow", MeshName("Arrow"),
                              {bowTurn * vec3(0.012f, 0.004f, BOW_TIP_Z - 0.3f + 0.02f), vm.item.rotation});
    arrow["active"] = false;
    parts.push_back(arrow);
  }
  if (vm.kind == Kind::Torch) {
    // The flame lights what is around the one who carries it.
    ordered_json flame = Object(Id(vm.name, "Flame"), "Flame");
    flame["position"] = Vec(vm.item.position + vm.item.Matrix() * Y(0.36f));
    flame["components"] = ordered_json::array({{{"type", "Light"},
                                                {"fields",
                                                 {{"type", "Point"},
                                                  {"color", {1.0, 0.68, 0.32, 1.0}},
                                                  {"intensity", 1.4},
                                                  {"range", 9},
                                                  {"shadows", "None"}}}}});
    parts.push_back(flame);
  }
  model["children"] = parts;
  ordered_json children = ordered_json::array({model});
  if (vm.kind == Kind::Hitscan) {
    ordered_json muzzle = Object(Id(vm.name, "Muzzle"), "muzzle");
    muzzle["position"] = Vec(vm.item.Matrix() * vm.muzzle);
    // A short warm flash at the muzzle, played by each shot (never on its own).
    ordered_json flash = {{"m_Lifetime", 0.07},
                          {"m_StartSpeed", 1.5},
                          {"m_Spread", 30},
                          {"m_StartColor", {1.0, 0.85, 0.45, 1.0}},
                          {"m_EndColor", {1.0, 0.35, 0.05, 0.0}},
                          {"m_StartSize", 0.05},
                          {"m_EndSize", 0.11},
                          {"m_Burst", 6},
                          {"m_Rate", 0},
                          {"m_Duration", 0.05},
                          {"m_Loop", false},
                          {"m_PlayOnAwake", false},
                          {"m_MaxParticles", 24},
                          {"m_SimulationSpace", "Local"},
                          {"m_BlendMode", "Additive"}};
    muzzle["components"] = ordered_json::array({{{"type", "ParticleEmitter"}, {"fields", flash}}});
    children.push_back(muzzle);
    ordered_json root = Object(Id(vm.name, "WeaponRoot"), "weaponRoot");
    root["position"] = Vec(vm.item.Matrix() * vm.shellPort);
    children.push_back(root);
  }
  o["children"] = children;
  return o;
}

// ---- animation ----

// One pose of the model in a clip: where it is and how it is turned, relative to where it rests.
struct Key {
  float time;
  vec3 position;
  vec3 rotation;
};

struct Extra {  // another animated value (a part's scale, its being shown)
  std::string path, component, property;
  std::vector<std::pair<float, float>> keys;
};

struct Event {
  float time;
  std::string function;
  std::string text;
  bool hasInt = false;
  int value = 0;
};

ordered_json Clip(float length, bool loop, const std::vector<Key>& keys, const std::vector<Event>& events = {},
                  const std::vector<Extra>& extras = {}) {
  ordered_json curves = ordered_json::array();
  const char* axes[] = {"x", "y", "z"};
  for (int which = 0; which < 2; ++which) {
    for (int a = 0; a < 3; ++a) {
      ordered_json k = ordered_json::array();
      for (const Key& key : keys) {
        const float value = which == 0 ? key.position[a] : key.rotation[a];
        k.push_back({Round(key.time, 1000.0), Round(value, which == 0 ? 10000.0 : 100.0)});
      }
      curves.push_back({{"path", "model"},
                        {"component", "Transform"},
                        {"property", std::string(which == 0 ? "localPosition." : "localEulerAngles.") + axes[a]},
                        {"keys", k}});
    }
  }
  for (const Extra& e : extras) {
    ordered_json k = ordered_json::array();
    for (auto [t, value] : e.keys) k.push_back({Round(t, 1000.0), Round(value, 1000.0)});
    curves.push_back({{"path", e.path}, {"component", e.component}, {"property", e.property}, {"keys", k}});
  }
  ordered_json doc = {{"length", Round(length, 1000.0)}, {"loop", loop}, {"curves", curves}};
  if (!events.empty()) {
    ordered_json list = ordered_json::array();
    for (const Event& e : events) {
      ordered_json j = {{"time", Round(e.time, 1000.0)}, {"function", e.function}};
      if (!e.text.empty()) j["string"] = e.text;
      if (e.hasInt) j["int"] = e.value;
      list.push_back(j);
    }
    doc["events"] = list;
  }
  return doc;
}

const vec3 REST{0};
const vec3 LOWERED{0.02f, -0.3f, -0.06f};
const vec3 LOWERED_TURN{40, 0, 10};

std::vector<Key> DrawKeys() {
  return {{0, LOWERED, LOWERED_TURN}, {0.3f, {0, 0.012f, 0}, {-4, 0, 0}}, {0.45f, REST, REST}};
}
std::vector<Key> HolsterKeys() { return {{0, REST, REST}, {0.35f, LOWERED, LOWERED_TURN}}; }
// A slow breath: a few millimetres up and down, a little roll, once every three seconds.
std::vector<Key> IdleKeys(vec3 at = REST, vec3 turn = REST) {
  std::vector<Key> k;
  for (int i = 0; i <= 8; ++i) {
    const float t = 3.f * static_cast<float>(i) / 8, a = 2 * PI * static_cast<float>(i) / 8;
    k.push_back({t, at + vec3(0.003f * std::sin(a), 0.004f * std::sin(2 * a + 0.5f) - 0.002f, 0),
                 turn + vec3(0.5f * std::sin(a), 0, 0.6f * std::sin(a))});
  }
  // Both ends the same, so the loop has no seam.
  k.back().position = k.front().position;
  k.back().rotation = k.front().rotation;
  return k;
}
// A swing from up and back over the shoulder, down and across; the blow lands at 0.35 s.
std::vector<Key> SwingKeys(float follow) {
  return {{0, REST, REST},
          {0.18f, {0.05f, 0.06f, -0.04f}, {-40, 15, -25}},
          {0.3f, {-0.06f, 0.0f, 0.08f}, {25, -10, 20}},
          {0.35f, {-0.1f, -0.03f, 0.1f}, {40 * follow, -15, 30}},
          {0.5f, {-0.12f, -0.1f, 0.05f}, {55 * follow, -20, 35}},
          {0.7f, REST, REST}};
}

constexpr float HIT_TIME = 0.35f;
constexpr float WOOSH_TIME = 0.28f;

// The firearm raised to the eye: the line of sight just under the middle of the view.
const vec3 HOLD_POSE{-FIREARM_ROOT.x, -FIREARM_ROOT.y - 0.035f, -0.04f};

const vec3 HOLD_TURN{0, -FIREARM_YAW, 0};

std::vector<Key> RecoilKeys(vec3 at, vec3 turn) {
  return {{0, at, turn}, {0.04f, at + vec3(0, 0.008f, -0.045f), turn + vec3(-9, 0, 1)}, {0.25f, at, turn}};
}

// The bow's string drawn or slack, its arrow shown or not, from `t`.
std::vector<Extra> BowState(float drawn, bool arrow, float t = 0) {
  return {{"model/String", "Transform", "localScale.z", {{t, drawn}}},
          {"model/Arrow", "GameObject", "active", {{t, arrow ? 1.f : 0.f}}}};
}

void WriteClips(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / "animation" / "firstperson";
  Write(dir / "Draw.json", Clip(0.45f, false, DrawKeys()), 2);
  Write(dir / "Holster.json", Clip(0.35f, false, HolsterKeys()), 2);
  Write(dir / "Idle.json", Clip(3, true, IdleKeys()), 2);
  Write(dir / "MeleeHit.json", Clip(0.7f, false, SwingKeys(1.f), {{HIT_TIME, "On_Hit", ""}}), 2);
  Write(dir / "MeleeMiss.json", Clip(0.7f, false, SwingKeys(1.3f), {{WOOSH_TIME, "On_Woosh", ""}}), 2);
  const std::vector<Event> shot = {{0, "PlaySound", "", true, 0}, {0.02f, "SpawnObject", "Shell", false, 0}};
  Write(dir / "HitscanFire.json", Clip(0.25f, false, RecoilKeys(REST, REST), shot), 2);
  Write(dir / "HitscanAimFire.json", Clip(0.25f, false, RecoilKeys(HOLD_POSE, HOLD_TURN), shot), 2);
  Write(dir / "HitscanHoldPose.json", Clip(3, true, IdleKeys(HOLD_POSE, HOLD_TURN)), 2);
  // The spear: drawn back and up to throw, then thrust away; a new one comes up from below.
  const vec3 ready{0.02f, 0.07f, -0.14f};
  const vec3 readyTurn{-8, 0, 0};
  Write(dir / "SpearReady.json", Clip(3, true, IdleKeys(ready, readyTurn)), 2);
  Write(dir / "SpearThrow.json",
        Clip(0.7f, false,
             {{0, ready, readyTurn},
              {0.08f, {-0.04f, 0.04f, 0.35f}, {4, 0, 0}},
              {0.14f, {-0.02f, -0.4f, 0.3f}, {40, 0, 0}},
              {0.4f, LOWERED, LOWERED_TURN},
              {0.7f, REST, REST}}),
        2);
  // The bow: raised to the middle and its string drawn with an arrow on it; let go, the string
  // snaps back and the arrow is gone.
  const vec3 aim{-0.05f, 0.06f, -0.06f};
  const vec3 aimTurn = -BOW_HOLD.rotation * vec3(0, 1, 0.4f);  // turned to shoot straight
  const float slack = 0.02f, drawn = 0.3f;
  Write(dir / "BowIdle.json", Clip(3, true, IdleKeys(), {}, BowState(slack, false)), 2);
  Write(dir / "BowDraw.json", Clip(0.45f, false, DrawKeys(), {}, BowState(slack, false)), 2);
  Write(dir / "BowHolster.json", Clip(0.35f, false, HolsterKeys(), {}, BowState(slack, false)), 2);
  std::vector<Extra> pull = BowState(slack, true);
  pull[0].keys.push_back({0.5f, drawn});
  std::vector<Key> aimKeys = {{0, REST, REST}, {0.5f, aim, aimTurn}};
  Write(dir / "BowAim.json", Clip(0.5f, false, aimKeys, {}, pull), 2);
  Write(dir / "BowAimHold.json", Clip(3, true, IdleKeys(aim, aimTurn), {}, BowState(drawn, true)), 2);
  std::vector<Extra> loose = BowState(slack, false);
  Write(dir / "BowRelease.json",
        Clip(0.4f, false,
             {{0, aim, aimTurn}, {0.05f, aim + vec3(0, 0.01f, 0.02f), aimTurn + vec3(-5, 0, 0)}, {0.4f, aim, aimTurn}},
             {}, loose),
        2);
  Write(dir / "BowLower.json", Clip(0.3f, false, {{0, aim, aimTurn}, {0.3f, REST, REST}}, {}, BowState(slack, false)),
        2);
}

// ---- controllers ----

ordered_json Parameter(const std::string& name, const std::string& type) {
  ordered_json p = {{"name", name}, {"type", type}};
  if (type == "float") p["default"] = 1;
  if (type == "bool") p["default"] = false;
  return p;
}

ordered_json State(const std::string& name, const std::string& clip) {
  return {{"name", name}, {"clip", "firstperson/" + clip}};
}

ordered_json OnTrigger(const std::string& from, const std::string& to, const std::string& trigger, bool self) {
  return {{"from", from}, {"to", to}, {"conditions", {{{"parameter", trigger}}}}, {"canTransitionToSelf", self}};
}

ordered_json AtEnd(const std::string& from, const std::string& to) {
  return {{"from", from}, {"to", to}, {"exitTime", 1}, {"duration", 0.08}};
}

ordered_json When(const std::string& from, const std::string& to, ordered_json conditions) {
  return {{"from", from}, {"to", to}, {"conditions", std::move(conditions)}, {"duration", 0.1}};
}

// Draw and Holster from anywhere; a drawn item settles into Idle, a holstered one stays down.
void Common(ordered_json& parameters, ordered_json& states, ordered_json& transitions, const std::string& prefix) {
  parameters.push_back(Parameter("Draw", "trigger"));
  parameters.push_back(Parameter("Holster", "trigger"));
  states.push_back(State("Idle", prefix + "Idle"));
  states.push_back(State("Draw", prefix + "Draw"));
  states.push_back(State("Holster", prefix + "Holster"));
  transitions.push_back(OnTrigger("*", "Draw", "Draw", true));
  transitions.push_back(OnTrigger("*", "Holster", "Holster", false));
  transitions.push_back(AtEnd("Draw", "Idle"));
}

ordered_json ControllerDocument(ordered_json parameters, ordered_json states, ordered_json transitions) {
  return {{"parameters", std::move(parameters)},
          {"layers", ordered_json::array({{{"name", "Base"},
                                           {"weight", 1},
                                           {"defaultState", "Idle"},
                                           {"states", std::move(states)},
                                           {"transitions", std::move(transitions)}}})}};
}

void WriteControllers(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / "animation" / "controllers" / "firstperson";
  {
    ordered_json p = ordered_json::array(), s = ordered_json::array(), t = ordered_json::array();
    Common(p, s, t, "");
    p.push_back(Parameter("Hit", "trigger"));
    p.push_back(Parameter("Miss", "trigger"));
    p.push_back(Parameter("Hit Speed", "float"));
    p.push_back(Parameter("Miss Speed", "float"));
    s.push_back(State("Hit", "MeleeHit"));
    s.push_back(State("Miss", "MeleeMiss"));
    t.push_back(OnTrigger("*", "Hit", "Hit", true));
    t.push_back(OnTrigger("*", "Miss", "Miss", true));
    t.push_back(AtEnd("Hit", "Idle"));
    t.push_back(AtEnd("Miss", "Idle"));
    Write(dir / "Melee.json", ControllerDocument(p, s, t), 2);
  }
  {
    // "Fire Type" tells a shot from the hip (below 0.5) from one with the sights raised.
    ordered_json p = ordered_json::array(), s = ordered_json::array(), t = ordered_json::array();
    Common(p, s, t, "");
    p.push_back(Parameter("Fire", "trigger"));
    p.push_back(Parameter("Fire Type", "float"));
    p[p.size() - 1]["default"] = 0;
    p.push_back(Parameter("Fire Speed", "float"));
    s.push_back(State("Fire", "HitscanFire"));
    s.push_back(State("Aim Fire", "HitscanAimFire"));
    s.push_back(State("Hold Pose", "HitscanHoldPose"));
    t.push_back(
        {{"from", "*"},
         {"to", "Fire"},
         {"conditions", {{{"parameter", "Fire"}}, {{"parameter", "Fire Type"}, {"mode", "less"}, {"threshold", 0.5}}}},
         {"canTransitionToSelf", true}});
    t.push_back({{"from", "*"},
                 {"to", "Aim Fire"},
                 {"conditions",
                  {{{"parameter", "Fire"}}, {{"parameter", "Fire Type"}, {"mode", "greater"}, {"threshold", 0.5}}}},
                 {"canTransitionToSelf", true}});
    t.push_back(AtEnd("Fire", "Idle"));
    t.push_back(AtEnd("Aim Fire", "Hold Pose"));
    Write(dir / "Hitscan.json", ControllerDocument(p, s, t), 2);
  }
  {
    ordered_json p = ordered_json::array(), s = ordered_json::array(), t = ordered_json::array();
    Common(p, s, t, "");
    p.push_back(Parameter("Ready", "bool"));
    p.push_back(Parameter("Throw", "trigger"));
    p.push_back(Parameter("Throw Speed", "float"));
    s.push_back(State("Ready", "SpearReady"));
    s.push_back(State("Throw", "SpearThrow"));
    t.push_back(OnTrigger("*", "Throw", "Throw", false));
    t.push_back(When("Idle", "Ready", {{{"parameter", "Ready"}}}));
    t.push_back(When("Ready", "Idle", {{{"parameter", "Ready"}, {"mode", "ifNot"}}}));
    t.push_back(AtEnd("Throw", "Idle"));
    Write(dir / "Spear.json", ControllerDocument(p, s, t), 2);
  }
  {
    ordered_json p = ordered_json::array(), s = ordered_json::array(), t = ordered_json::array();
    Common(p, s, t, "Bow");
    p.push_back(Parameter("Aim", "bool"));
    p.push_back(Parameter("Release", "trigger"));
    p.push_back(Parameter("Release Speed", "float"));
    s.push_back(State("Aim", "BowAim"));
    s.push_back(State("Aim Hold", "BowAimHold"));
    s.push_back(State("Release", "BowRelease"));
    s.push_back(State("Lower", "BowLower"));
    t.push_back(OnTrigger("*", "Release", "Release", false));
    t.push_back(When("Idle", "Aim", {{{"parameter", "Aim"}}}));
    t.push_back(AtEnd("Aim", "Aim Hold"));
    t.push_back(When("Aim", "Lower", {{{"parameter", "Aim"}, {"mode", "ifNot"}}}));
    t.push_back(When("Aim Hold", "Lower", {{{"parameter", "Aim"}, {"mode", "ifNot"}}}));
    t.push_back({{"from", "Release"}, {"to", "Aim"}, {"conditions", {{{"parameter", "Aim"}}}}, {"exitTime", 1}});
    t.push_back(AtEnd("Release", "Lower"));
    t.push_back(AtEnd("Lower", "Idle"));
    Write(dir / "Bow.json", ControllerDocument(p, s, t), 2);
  }
  {
    ordered_json p = ordered_json::array(), s = ordered_json::array(), t = ordered_json::array();
    Common(p, s, t, "");
    Write(dir / "Held.json", ControllerDocument(p, s, t), 2);
  }
}

// ---- input ----

nlohmann::json Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "can't read %s\n", path.string().c_str());
    std::exit(1);
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s is not JSON: %s\n", path.string().c_str(), e.what());
    std::exit(1);
  }
}

// The names of the weapons of the configuration (melees, spears and the bow, firearms).
std::set<std::string> ConfiguredWeapons(const nlohmann::json& state) {
  std::set<std::string> names;
  const std::pair<const char*, const char*> lists[] = {
      {"meleeConfig", "melees"}, {"spearsConfig", "spears"}, {"hitscanConfig", "hitscans"}};
  for (auto [config, list] : lists) {
    const auto c = state.find(config);
    if (c == state.end() || !c->contains(list) || !(*c)[list].is_array()) {
      std::fprintf(stderr, "GameState.json has no \"%s\".\"%s\" list\n", config, list);
      std::exit(1);
    }
    for (const auto& entry : (*c)[list])
      if (entry.contains("name") && entry["name"].is_string()) names.insert(entry["name"].get<std::string>());
  }
  return names;
}

// Every item that can be taken in hand: the configured weapons, the Tools category, the torch.
std::set<std::string> EquippableItems(const nlohmann::json& database, const std::set<std::string>& weapons) {
  std::set<std::string> items, known;
  for (const auto& category : database.at("categories")) {
    for (const auto& item : category.at("items")) {
      const std::string name = item.at("name").get<std::string>();
      known.insert(name);
      if (category.at("name") == "Tools" || weapons.count(name) || name == "Torch") items.insert(name);
    }
  }
  for (const std::string& w : weapons)
    if (!known.count(w))
      std::fprintf(stderr, "warning: the weapon %s is in no category of the item database\n", w.c_str());
  return items;
}

// Every view model in a row in front of a camera, three rows deep, to be looked at together.
ordered_json SheetScene(const std::vector<ViewModel>& models) {
  ordered_json objects = ordered_json::array();
  objects.push_back({{"name", "Sun"},
                     {"rotation", Vec({40, -30, 0})},
                     {"components",
                      {{{"type", "Light"}, {"fields", {{"type", "Directional"}, {"intensity", 1.1}}}},
                       {{"type", "RenderSettings"},
                        {"fields",
                         {{"ambientSkyColor", {0.6, 0.65, 0.75, 1}},
                          {"ambientEquatorColor", {0.5, 0.5, 0.5, 1}},
                          {"ambientGroundColor", {0.3, 0.3, 0.3, 1}}}}}}}});
  objects.push_back({{"name", "Camera"},
                     {"tag", "MainCamera"},
                     {"position", Vec({0, 0, -1.9f})},
                     {"components",
                      {{{"type", "Camera"},
                        {"fields",
                         {{"fieldOfView", 45},
                          {"nearClipPlane", 0.01},
                          {"clearFlags", "SolidColor"},
                          {"backgroundColor", {0.55, 0.6, 0.65, 1}}}}}}}});
  const int perRow = 9;
  for (size_t i = 0; i < models.size(); ++i) {
    const ViewModel& vm = models[i];
    const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    ordered_json slot = {
        {"name", vm.name},
        {"position", Vec({(static_cast<float>(col) - 4.f) * 0.3f, 0.55f - static_cast<float>(row) * 0.55f, 0})}};
    ordered_json parts = ordered_json::array();
    if (vm.hand) parts.push_back(Part(Id(vm.name, "Hand"), "Hand", MeshName("Hand"), *vm.hand));
    if (vm.build) parts.push_back(Part(Id(vm.name, "Mesh"), vm.name, MeshName(vm.name), vm.item));
    // Long things shown smaller, so that each fits its place.
    const bool longOne = vm.kind == Kind::Spear || vm.name == "Rowing";
    slot["scale"] = Vec(vec3(longOne ? 0.22f : 0.45f));
    // What points ahead is shown from the side.
    if (vm.kind == Kind::Hitscan || vm.kind == Kind::Spear || vm.kind == Kind::Bow) slot["rotation"] = Vec({0, -90, 0});
    for (ordered_json& p : parts) p.erase("layer");
    slot["children"] = parts;
    objects.push_back(slot);
  }
  return {{"objects", objects}};
}

int Run(int argc, char** argv) {
  std::vector<std::string> paths;
  bool sheet = false;
  std::string shown = "BareHands";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sheet")
      sheet = true;
    else if (a == "--show" && i + 1 < argc)
      shown = argv[++i];
    else
      paths.push_back(a);
  }
  const std::filesystem::path content =
      paths.empty() ? std::filesystem::path("content") : std::filesystem::path(paths[0]);
  const std::filesystem::path out = paths.size() > 1 ? std::filesystem::path(paths[1]) : content;

  const std::set<std::string> weapons = ConfiguredWeapons(Read(content / "GameState.json"));
  const std::set<std::string> equippable = EquippableItems(Read(content / "items" / "ItemDatabase.json"), weapons);

  std::vector<ViewModel> models;
  std::set<std::string> built;
  for (ViewModel& vm : ViewModels()) {
    built.insert(vm.name);
    if (equippable.count(vm.name)) models.push_back(std::move(vm));
  }
  bool missing = false;
  for (const std::string& name : equippable) {
    if (!built.count(name)) {
      std::fprintf(stderr, "no view model is made for the item %s\n", name.c_str());
      missing = true;
    }
  }
  if (missing) return 1;

  Random random(SEED);
  auto writeMesh = [&](const std::string& name, const std::function<void(Mesh&)>& build) {
    Mesh m;
    m.random = &random;
    build(m);
    Write(out / "meshes" / MESH_FOLDER / (name + ".json"), MeshDocument(m), -1);
    std::printf("%-14s %4zu triangles\n", name.c_str(), m.TriangleCount());
  };
  writeMesh("Hand", Hand);
  writeMesh("BowString", BowString);
  writeMesh("Arrow", Arrow);
  for (const ViewModel& vm : models)
    if (vm.build) writeMesh(vm.name, vm.build);
  Write(out / "materials" / (std::string(MATERIAL) + ".json"),
        {{"name", MATERIAL}, {"color", {1, 1, 1, 1}}, {"flatShading", false}}, 2);

  // One root under the camera; bare hands are out until the first-person manager draws the item
  // in hand, everything else is put away.
  ordered_json children = ordered_json::array();
  for (const ViewModel& vm : models) children.push_back(ItemObject(vm, vm.name == shown));
  ordered_json root = Object("firstPersonView", "FirstPersonView");
  root["children"] = children;
  Write(out / "templates" / "FirstPersonView.json", {{"name", "FirstPersonView"}, {"objects", {root}}}, 1);

  WriteClips(out);
  WriteControllers(out);
  if (sheet) Write(out / "scenes" / "ViewModelSheet.json", SheetScene(models), 1);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate_viewmodels: %s\n", e.what());
    return 1;
  }
}
