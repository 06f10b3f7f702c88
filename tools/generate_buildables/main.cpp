// Builds what the player can build: one template per piece (foundation, pillar, wall, floor,
// roof, stairs, door, window) and per piece of furniture this generator owns (storage box, torch
// stand, placeable lamp), the buildable database, the scene object that carries the player's
// builder, and the initial buildings of a new game (a small ruined camp east of the landing).
// Writes, into the content folder:
//   templates/<Piece>.json               the pieces, made of blocks (a collider each) and sockets
//   meshes/Buildables/*.json             what the blocks look like: stone courses and flags, planks
//                                        with battens, squared posts, thatch (one mesh per kind
//                                        and size, made to the block's size, so no stretching)
//   buildables/BuildableDatabase.json    every buildable in the order the plan screen lists them
//   templates/PlayerBuilding.json        the player's builder and the buildable catalog
//   templates/BuildingPlanScreen.json    the building plan screen (placed under the canvas)
//   InitialBuildings.json                the saved-buildings document a new game starts from
// Usage: generate_buildables [CONTENT_DIR]
// The shading of the boards and the stones come from seeded random sources, so a run always
// writes the same bytes. The output is checked in; run it again only to change the pieces.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/MeshKit.h"

namespace {

using Json = nlohmann::ordered_json;

// Turns piece descriptions held in code into JSON documents. Pieces() fills a list of Piece values
// whose children come from Block and Socket, and a styled Block asks MeshFor for a mesh, which
// adds a new one to the global g_meshes as a side effect. main therefore writes the piece
// templates first and the meshes last. Template wraps a Piece in its component list; the database,
// the player's builder, the plan screen and the starting camp don't depend on the pieces having
// been built. Tints and mesh shading draw from two shared random streams, so the order in which
// blocks are made decides the values they get.
constexpr float GRID = 3;    // foundation side, wall width
constexpr float HEIGHT = 3;  // wall height
constexpr float FOUNDATION = 0.6f;
constexpr float THICK = 0.2f;  // walls, floors, roofs
constexpr float SOCKET_RADIUS = 0.4f;

// Tints have a stream apart from the meshes' one, so a change in how a mesh is built leaves them
// alone. Adding or removing a Block shifts the tints of the blocks made after it.
pcg32 g_random(20261225u);

// A shade of 1 ± 6 %, so that neighbouring boards are told apart.
Json Shade() {
  // The modulo gives 0 to 999, so s runs from 0.94 to just under 1.06; a draw of 500 gives 0.94 +
  // 0.12 * 0.5 = 1. One factor serves red, green and blue, which changes the brightness but not
  // the hue.
  const float s = 0.94f + 0.12f * static_cast<float>(g_random() % 1000) / 1000.f;
  const auto r = [](float v) { return std::round(v * 1000.f) / 1000.f; };
  return Json::array({r(s), r(s), r(s), 1});
}

Json Vec(float x, float y, float z) {
  // Adding 0.f turns a rounded -0 into plain 0. EdgeSockets needs this: the float cosine of a
  // quarter turn is a tiny nonzero number, which may round to zero from below.
  const auto r = [](float v) { return std::round(v * 1000.f) / 1000.f + 0.f; };
  return Json::array({r(x), r(y), r(z)});
}

// ---- the blocks' meshes ----

namespace mk = drovanel::tools;
using glm::vec3;

constexpr mk::Rgb STONE{0.58f, 0.56f, 0.52f};
constexpr mk::Rgb STONE_DARK{0.42f, 0.41f, 0.38f};
// The colour of Masonry's core, seen in the joints between the stones and the flags.
constexpr mk::Rgb MORTAR{0.3f, 0.28f, 0.25f};
constexpr mk::Rgb PLANK{0.6f, 0.44f, 0.27f};
constexpr mk::Rgb PLANK_DARK{0.42f, 0.3f, 0.18f};
// The backing behind upright planks, seen through the slits between them.
constexpr mk::Rgb GAP{0.22f, 0.15f, 0.09f};
constexpr mk::Rgb ROPE{0.72f, 0.62f, 0.4f};
constexpr mk::Rgb STRAW{0.74f, 0.64f, 0.36f};
constexpr mk::Rgb STRAW_DARK{0.5f, 0.42f, 0.24f};

// What a block looks like, by the material it used to be drawn with.
enum class Look { Stone, Wood, Thatch };

// The mesh builders draw colours and jitter from this and also hand it to each mesh, where every
// face takes one more draw for its shade. A new face or draw in one mesh thus changes the meshes
// built after it. Meshes keep a pointer to this object, so it must outlive their building.
mk::Random g_meshRandom(20261227u);
// The meshes the blocks use, by name, in the order first asked for.
std::vector<std::pair<std::string, mk::Mesh>> g_meshes;

// Stones in courses round a dark core, flags over its top.
mk::Mesh Masonry(vec3 size) {
  mk::Mesh m;
  m.random = &g_meshRandom;
  const vec3 half = size / 2.f;
  // The core stops 2 cm short of the block on each side, so it shows only as the bottom of the
  // joints.
  mk::Box(m, {}, half - vec3(0.02f), MORTAR);
  // At least one course, however low the block. The foundation, 0.6 high, gets round(0.6 / 0.3) =
  // 2 courses of 0.3 each; dividing the height by the count again makes the courses fill it
  // exactly.
  const int courses = std::max(1, static_cast<int>(std::round(size.y / 0.3f)));
  const float course = size.y / static_cast<float>(courses);
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 2 run along x, at +z and -z; sides 1 and 3 run along z, at +x and -x.
    const bool alongX = side % 2 == 0;
    // Stones are 0.12 deep and centred 4 cm inside the block's side. On a foundation 3 wide they
    // reach from 1.40 to 1.52: sunk into the core, whose face is at 1.48, and 2 cm proud of the
    // block's nominal size and its collider.
    const float length = alongX ? size.x : size.z, out = (alongX ? half.z : half.x) - 0.04f;
    for (int c = 0; c < courses; ++c) {
      const float y = -half.y + course * (static_cast<float>(c) + 0.5f);
      // Even courses start 0.2 in and odd ones at the corner, so the upright joints of
      // neighbouring courses don't start in line.
      float from = -length / 2 + (c % 2 ? 0.f : 0.2f);
      // Fills the 0.2 left at the start of an even course with one short stone. On a side 3 long
      // it is centred at -1.5 + 0.1 = -1.4.
      if (from > -length / 2) {
        const float first = from + length / 2;
        const float at = -length / 2 + first / 2;
        const vec3 p = alongX ? vec3(at, y, side == 0 ? out : -out) : vec3(side == 1 ? out : -out, y, at);
        // Taking 0.012 off each end leaves joints of 2.4 cm between stones, and 0.015 off top and
        // bottom leaves 3 cm between courses.
        const vec3 h = alongX ? vec3(first / 2 - 0.012f, course / 2 - 0.015f, 0.06f)
                              : vec3(0.06f, course / 2 - 0.015f, first / 2 - 0.012f);
        mk::Box(m, {p, vec3(0)}, h, mk::Mix(STONE, STONE_DARK, g_meshRandom.Range(0.f, 0.6f)));
      }
      // The centimetre of slack ends the course even when the summed float widths stop just short
      // of the corner.
      while (from < length / 2 - 0.01f) {
        // The last stone is cut to what remains, so a course never runs past the end of its side.
        // With 0.3 left, a draw of 0.6 becomes 0.3.
        const float stone = std::min(g_meshRandom.Range(0.45f, 0.75f), length / 2 - from);
        const float at = from + stone / 2;
        // Up to 1.5 cm further out, away from the core on whichever side the stone sits, so the
        // wall's face is uneven.
        const float proud = g_meshRandom.Range(0.f, 0.015f);
        const vec3 p = alongX ? vec3(at, y, side == 0 ? out + proud : -out - proud)
                              : vec3(side == 1 ? out + proud : -out - proud, y, at);
        const vec3 h = alongX ? vec3(stone / 2 - 0.012f, course / 2 - 0.015f, 0.06f)
                              : vec3(0.06f, course / 2 - 0.015f, stone / 2 - 0.012f);
        mk::Box(m, {p, vec3(0, g_meshRandom.Range(-1.5f, 1.5f), 0)}, h,
                mk::Mix(STONE, STONE_DARK, g_meshRandom.Range(0.f, 0.6f)));
        from += stone;
      }
    }
  }
  // Flags are about a metre square, with at least one each way: a foundation of 3 by 3 gets nine.
  // As with the courses, the size is divided by the rounded count so that they cover the whole
  // top.
  const int flagsX = std::max(1, static_cast<int>(std::round(size.x / 1.f)));
  const int flagsZ = std::max(1, static_cast<int>(std::round(size.z / 1.f)));
  for (int i = 0; i < flagsX; ++i)
    for (int j = 0; j < flagsZ; ++j) {
      const float fx = size.x / static_cast<float>(flagsX), fz = size.z / static_cast<float>(flagsZ);
      // Centred half a flag's thickness below the top, so the upper faces lie exactly at the
      // block's height, where sockets and standing pieces expect the surface. The core ends 2 cm
      // lower and shows in the 5 cm joints.
      const vec3 p(-half.x + fx * (static_cast<float>(i) + 0.5f), half.y - 0.025f,
                   -half.z + fz * (static_cast<float>(j) + 0.5f));
      mk::Box(m, {p, vec3(0, g_meshRandom.Range(-2.f, 2.f), 0)}, vec3(fx / 2 - 0.025f, 0.025f, fz / 2 - 0.025f),
              mk::Mix(STONE, STONE_DARK, g_meshRandom.Range(0.f, 0.4f)));
    }
  return m;
}

// Timber: a post (narrow both ways) is a squared beam with two lashings; an upright panel is
// planks side by side over a dark backing, with battens across both faces when it is tall; a flat
// one (a floor, a step) is planks across its top over a darker frame.
mk::Mesh Timber(vec3 size) {
  mk::Mesh m;
  m.random = &g_meshRandom;
  const vec3 half = size / 2.f;
  auto shade = [] { return mk::Mix(PLANK, PLANK_DARK, g_meshRandom.Range(0.f, 0.45f)); };
  // This has to come before the height test below, or a pillar of 0.3 by 3 by 0.3 would be taken
  // for an upright panel.
  if (size.x <= 0.4f && size.z <= 0.4f) {
    // The beam is 2 cm slimmer on each side than the block, while the lashings have the full
    // width. The rope therefore stands out from the wood and ends flush with the block's size.
    mk::Box(m, {}, half - vec3(0.02f, 0, 0.02f), shade());
    for (float y : {-half.y + 0.35f, half.y - 0.35f})
      mk::Box(m, {vec3(0, y, 0), vec3(0)}, vec3(half.x, 0.05f, half.z), ROPE);
    return m;
  }
  // A panel is taken to be thin along z, with its planks counted along x, so an upright block has
  // to be described that way and turned by its piece's yaw.
  if (size.y >= 0.5f) {
    mk::Box(m, {}, vec3(half.x - 0.02f, half.y - 0.01f, half.z * 0.6f), GAP);
    // A wall 3 wide gets ten planks of 0.3; a window jamb 0.7 wide gets round(2.33) = 2 of 0.35.
    // Each loses 0.012 per side, which opens the slits onto the backing.
    const int planks = std::max(1, static_cast<int>(std::round(size.x / 0.3f)));
    const float width = size.x / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i)
      mk::Box(m, {vec3(-half.x + width * (static_cast<float>(i) + 0.5f), 0, 0), vec3(0)},
              vec3(width / 2 - 0.012f, half.y, half.z * 0.85f), shade());
    // Only full-height panels get battens; the sill, head, jambs and lintel are lower than 1.5. On
    // a wall 3 high they sit at -0.9 and 0.9 from the middle, resting against the planks' faces on
    // both sides.
    if (size.y > 1.5f)
      for (float y : {-size.y * 0.3f, size.y * 0.3f})
        for (float z : {-1.f, 1.f})
          mk::Box(m, {vec3(0, y, z * (half.z * 0.85f + 0.02f)), vec3(0)}, vec3(half.x - 0.06f, 0.07f, 0.02f),
                  PLANK_DARK);
    return m;
  }
  constexpr float TOP = 0.05f;
  // The frame fills the block from its underside up to the bottom of the top boards. For a floor
  // 0.2 thick it spans -0.1 to 0.05 and the boards 0.05 to 0.1, so the two meet without sharing
  // any space.
  mk::Box(m, {vec3(0, -TOP / 2, 0), vec3(0)}, vec3(half.x - 0.02f, half.y - TOP / 2, half.z - 0.02f), PLANK_DARK);
  // Boards here lie along x and are counted along z, unlike the upright planks above. A floor 3
  // deep gets ten.
  const int planks = std::max(1, static_cast<int>(std::round(size.z / 0.3f)));
  const float width = size.z / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i)
    mk::Box(m, {vec3(0, half.y - TOP / 2, -half.z + width * (static_cast<float>(i) + 0.5f)), vec3(0)},
            vec3(half.x, TOP / 2, width / 2 - 0.01f), shade());
  return m;
}

// Thatch: rows of straw bundles laid overlapping over a dark mat, each row tipped a little.
mk::Mesh Thatch(vec3 size) {
  mk::Mesh m;
  m.random = &g_meshRandom;
  const vec3 half = size / 2.f;
  // The mat takes the lower 60 % of the thickness: for a roof 0.2 thick it spans -0.1 to 0.02.
  mk::Box(m, {vec3(0, -half.y * 0.4f, 0), vec3(0)}, vec3(half.x - 0.02f, half.y * 0.6f, half.z - 0.02f), STRAW_DARK);
  constexpr int ROWS = 7;
  const float row = size.z / ROWS;
  for (int r = 0; r < ROWS; ++r) {
    const float z = -half.z + row * (static_cast<float>(r) + 0.5f);
    // Each row is 3 cm longer at both ends than its share, so neighbours overlap by 6 cm. The turn
    // of -6 degrees about x lifts a row's +z edge and lowers its -z edge, which lays it over the
    // low edge of the next row.
    mk::Box(m, {vec3(0, half.y * 0.45f, z), vec3(-6.f, 0, 0)}, vec3(half.x, half.y * 0.45f, row / 2 + 0.03f),
            mk::Mix(STRAW, STRAW_DARK, g_meshRandom.Range(0.f, 0.35f)));
  }
  return m;
}

// The name of the mesh of a block of `look` and `size` (made the first time it is asked for).
std::string MeshFor(Look look, vec3 size) {
  // The look and the size in whole centimetres make up the key: a foundation's block is
  // "Stone_300x60x300". Blocks whose sizes round to the same centimetres share the mesh built for
  // the first of them.
  const char* kind = look == Look::Stone ? "Stone" : look == Look::Wood ? "Timber" : "Thatch";
  auto cm = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100.f))); };
  const std::string name = std::string(kind) + "_" + cm(size.x) + "x" + cm(size.y) + "x" + cm(size.z);
  // Returning early keeps a repeated size from drawing random numbers again, so reusing a block
  // leaves the later meshes unchanged. The returned path has to match the folder main writes the
  // meshes into.
  for (const auto& [known, mesh] : g_meshes)
    if (known == name) return "Buildables/" + name;
  g_meshes.emplace_back(name, look == Look::Stone ? Masonry(size) : look == Look::Wood ? Timber(size) : Thatch(size));
  return "Buildables/" + name;
}

// A visible box with its own collider on the building layer. Boxes of stone, timber or thatch are
// drawn with a mesh of their size; anything else (a round post) with the primitive as before.
Json Block(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
           const std::string& material, const char* primitive = "Box") {
  // The test on the primitive keeps the torch's Cylinder post on the plain path, though its
  // material is PalmTrunk.
  const bool styled =
      std::string(primitive) == "Box" && (material == "Rock" || material == "PalmTrunk" || material == "PalmLeaves");
  Json model;
  if (styled) {
    const Look look = material == "Rock" ? Look::Stone : material == "PalmTrunk" ? Look::Wood : Look::Thatch;
    // No scale is given, since the mesh was already built at the block's full size. The named
    // material only picks the look; the mesh brings its own vertex colours and is drawn with
    // "Props".
    model = {{"name", name + "Model"},
             {"position", Vec(0, 0, 0)},
             {"components",
              Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", MeshFor(look, vec3(sx, sy, sz))}}}},
                           {{"type", "MeshRenderer"}, {"fields", {{"material", "Props"}, {"tint", Shade()}}}}})}};
  } else {
    // The size goes on the model child alone. The collider sits on the unscaled parent with a size
    // of its own, so that size isn't multiplied by the scale a second time.
    model = {{"name", name + "Model"},
             {"position", Vec(0, 0, 0)},
             {"scale", Vec(sx, sy, sz)},
             {"components",
              Json::array({{{"type", "MeshFilter"}, {"fields", {{"primitive", primitive}}}},
                           {{"type", "MeshRenderer"}, {"fields", {{"material", material}, {"tint", Shade()}}}}})}};
  }
  // Json::array is spelled out here and below because nlohmann reads a brace list made up only of
  // pairs that start with a string as an object, not as a list. x, y and z are the block's centre
  // within the piece.
  return {{"name", name},
          {"layer", "Buildable"},
          {"position", Vec(x, y, z)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", Vec(sx, sy, sz)}}}}})},
          {"children", Json::array({model})}};
}

// A piece that fits a socket, and where it goes from there. Giving only the name leaves the rest
// at zero, which puts the piece right on the socket with the socket's own direction.
struct Offset {
  std::string piece;
  float x = 0, y = 0, z = 0, yaw = 0;
};

// The piece names in the offsets have to match Piece::name, which Template writes as m_PieceName.
Json Socket(const std::string& name, float x, float y, float z, float yaw, const std::vector<Offset>& offsets) {
  Json list = Json::array();
  for (const Offset& o : offsets)
    list.push_back(
        {{"m_Piece", o.piece}, {"m_PositionOffset", Vec(o.x, o.y, o.z)}, {"m_RotationOffset", Vec(0, o.yaw, 0)}});
  return {{"name", name},
          {"position", Vec(x, y, z)},
          {"rotation", Vec(0, yaw, 0)},
          {"components",
           Json::array({{{"type", "Socket"}, {"fields", {{"m_Radius", SOCKET_RADIUS}, {"m_PieceOffsets", list}}}}})}};
}

// Four sockets on the edges of a square of side GRID at height y, each facing outwards.
void EdgeSockets(Json& children, float y, const std::vector<Offset>& offsets) {
  const float yaws[4] = {0, 90, 180, 270};
  for (int i = 0; i < 4; ++i) {
    // Yaw 0 lies at +z and yaw 90 at +x, so the sine gives x and the cosine z. With GRID 3, socket
    // 0 is at (0, y, 1.5) and socket 1 at (1.5, y, 0); the socket's own +z points away from the
    // middle.
    const float a = yaws[i] * 3.14159265f / 180.f;
    children.push_back(
        Socket("EdgeSocket" + std::to_string(i), std::sin(a) * GRID / 2, y, std::cos(a) * GRID / 2, yaws[i], offsets));
  }
}

// What Template needs to write one piece. Heights count from the piece's underside, so a block
// resting on the ground is placed at half its height.
struct Piece {
  std::string name;
  Json requiredItems = Json::array();
  std::string neededSpace = "None";
  std::vector<std::string> occupies;
  bool requiresSockets = false;
  bool checkStability = false;
  bool terrainProtection = false;
  float health = 300;
  // Null until set, and Template writes it as it is, so every piece has to fill it in.
  Json bounds;           // {"m_Center", "m_Size"}
  // Null means none: Template then leaves m_TPBox out of the document.
  Json tpBox = nullptr;  // terrain protection box
  Json stabilityBoxes = Json::array();
  // Added after the four components that Template gives to every piece.
  Json extraComponents = Json::array();
  Json children = Json::array();
  std::string rootLayer = "Buildable";
};

// Takes a centre and full sizes and returns a document, unlike mk::Box, which takes half sizes and
// adds faces to a mesh.
Json Box(float cx, float cy, float cz, float sx, float sy, float sz) {
  return {{"m_Center", Vec(cx, cy, cz)}, {"m_Size", Vec(sx, sy, sz)}};
}

Json Required(std::initializer_list<std::pair<const char*, int>> items) {
  Json out = Json::array();
  for (const auto& [name, amount] : items) out.push_back({{"m_Name", name}, {"m_Amount", amount}});
  return out;
}

// The name at the top is provisional: main replaces it with the template's file name. The piece's
// own name stays in m_PieceName and on the object.
Json Template(const Piece& p) {
  Json piece = {{"m_PieceName", p.name},
                {"m_RequiredItems", p.requiredItems},
                {"m_Bounds", p.bounds},
                {"m_NeededSpace", p.neededSpace},
                {"m_SpacesToOccupy", p.occupies},
                {"m_RequiresSockets", p.requiresSockets},
                {"m_CheckStability", p.checkStability},
                {"m_StabilityBoxes", p.stabilityBoxes},
                {"m_EnableTP", p.terrainProtection}};
  if (!p.tpBox.is_null()) piece["m_TPBox"] = p.tpBox;
  Json components =
      Json::array({{{"type", "EntityEventHandler"}},
                   {{"type", "GenericVitals"}, {"fields", {{"m_MaxHealth", p.health}, {"m_Resistance", 0}}}},
                   {{"type", "BuildingPiece"}, {"fields", piece}},
                   {{"type", "BuildableOverlap"}}});
  for (const Json& c : p.extraComponents) components.push_back(c);
  return {{"name", p.name},
          {"objects", Json::array({{{"id", "piece"},
                                    {"name", p.name},
                                    {"layer", p.rootLayer},
                                    {"components", components},
                                    {"children", p.children}}})}};
}

// What goes onto a foundation's edge: walls, doorways and windows stand on it, another
// foundation lies beside it, stairs lead up to it.
std::vector<Offset> FoundationEdge() {
  // Offsets read in the socket's frame, with +z outwards. A foundation goes down by its own height
  // and out by 1.5, so from the socket at (0, 0.6, 1.5) it lands at (0, 0, 3), level with the
  // first. Stairs rise toward their +z, so they are turned by 180 to bring the highest step
  // against the edge.
  return {{"Wall"},
          {"Doorway"},
          {"WindowWall"},
          {"Foundation", 0, -FOUNDATION, GRID / 2},
          {"Stairs", 0, -FOUNDATION, GRID / 2, 180}};
}
// What goes onto the top of a wall: a roof or a floor over the room, another wall.
std::vector<Offset> WallTop() { return {{"Roof", 0, 0, -GRID / 2}, {"Floor", 0, 0, -GRID / 2}, {"Wall"}}; }

// The order matters twice: it sets the sequence of random draws for tints and meshes, and the
// order in which the meshes are written.
std::vector<Piece> Pieces() {
  std::vector<Piece> out;
  {
    Piece p;
    p.name = "Foundation";
    p.requiredItems = Required({{"Stone", 6}, {"Log", 2}});
    p.neededSpace = "Foundation";
    p.occupies = {"Foundation"};
    p.terrainProtection = true;
    p.health = 800;
    // Bounds are 5 cm smaller than the slab on each side. Foundations side by side, 3 apart, end
    // at 1.45 and begin at 1.55, so their bounds don't touch although their blocks do.
    p.bounds = Box(0, FOUNDATION / 2, 0, GRID - 0.1f, FOUNDATION - 0.1f, GRID - 0.1f);
    // A thin layer just below the top surface, from 0.51 to 0.59 high.
    p.tpBox = Box(0, FOUNDATION - 0.05f, 0, GRID - 0.2f, 0.08f, GRID - 0.2f);
    p.children.push_back(Block("Slab", 0, FOUNDATION / 2, 0, GRID, FOUNDATION, GRID, "Rock"));
    EdgeSockets(p.children, FOUNDATION, FoundationEdge());
    // Bit 0 of i picks the side in x and bit 1 the side in z, which gives the four corners: i = 2
    // is at (-1.5, 0.6, 1.5).
    for (int i = 0; i < 4; ++i)
      p.children.push_back(Socket("CornerSocket" + std::to_string(i), (i & 1 ? 1 : -1) * GRID / 2, FOUNDATION,
                                  (i & 2 ? 1 : -1) * GRID / 2, 0, {{"Pillar"}}));
    out.push_back(p);
  }
  // The parts that the wall, the doorway and the window wall share. Callers add the required items
  // and the blocks; a second occupied space is added only when its name isn't empty.
  const auto wallLike = [](const std::string& name, const std::string& occupiesExtra) {
    Piece p;
    p.name = name;
    p.neededSpace = "Wall";
    p.occupies = {"Wall"};
    if (!occupiesExtra.empty()) p.occupies.push_back(occupiesExtra);
    p.requiresSockets = true;
    p.checkStability = true;
    // The bounds keep 10 cm clear at the ends, top and bottom, running from 0.1 to 2.9 high, so
    // they don't reach into the foundation below or the wall above.
    p.bounds = Box(0, HEIGHT / 2, 0, GRID - 0.2f, HEIGHT - 0.2f, THICK * 0.75f);
    // Lies wholly under the wall's foot, from 9 cm to 1 cm below it, where the foundation, floor
    // or wall that carries it would be.
    p.stabilityBoxes.push_back(Box(0, -0.05f, 0, GRID - 0.4f, 0.08f, THICK * 0.5f));
    p.children.push_back(Socket("TopSocket", 0, HEIGHT, 0, 0, WallTop()));
    return p;
  };
  {
    Piece p = wallLike("Wall", "");
    p.requiredItems = Required({{"Log", 3}});
    p.children.push_back(Block("Boards", 0, HEIGHT / 2, 0, GRID, HEIGHT, THICK, "PalmTrunk"));
    out.push_back(p);
  }
  {
    Piece p = wallLike("Doorway", "Door");
    p.requiredItems = Required({{"Log", 3}, {"Rope", 1}});
    // Each post is 0.6 wide and covers 0.9 to 1.5 from the middle. The lintel fills the 1.8
    // between them from 2.2 up to 3, which leaves an opening 1.8 wide and 2.2 high.
    p.children.push_back(Block("LeftPost", -1.2f, HEIGHT / 2, 0, 0.6f, HEIGHT, THICK, "PalmTrunk"));
    p.children.push_back(Block("RightPost", 1.2f, HEIGHT / 2, 0, 0.6f, HEIGHT, THICK, "PalmTrunk"));
    p.children.push_back(Block("Lintel", 0, HEIGHT - 0.4f, 0, 1.8f, 0.8f, THICK, "PalmTrunk"));
    out.push_back(p);
  }
  {
    Piece p = wallLike("WindowWall", "Window");
    p.requiredItems = Required({{"Log", 3}});
    // The sill ends at 1.2 and the head begins at 3 - 0.9 = 2.1; the jambs fill that height from
    // 0.8 outwards. The opening is 1.6 wide and 0.9 high, so a change to one block has to be
    // carried over to the others.
    p.children.push_back(Block("Sill", 0, 0.6f, 0, GRID, 1.2f, THICK, "PalmTrunk"));
    p.children.push_back(Block("Head", 0, HEIGHT - 0.45f, 0, GRID, 0.9f, THICK, "PalmTrunk"));
    p.children.push_back(Block("LeftJamb", -1.15f, 1.65f, 0, 0.7f, 0.9f, THICK, "PalmTrunk"));
    p.children.push_back(Block("RightJamb", 1.15f, 1.65f, 0, 0.7f, 0.9f, THICK, "PalmTrunk"));
    out.push_back(p);
  }
  {
    Piece p;
    p.name = "Pillar";
    p.requiredItems = Required({{"Log", 1}});
    p.neededSpace = "Pillar";
    p.occupies = {"Pillar"};
    p.requiresSockets = true;
    p.checkStability = true;
    p.bounds = Box(0, HEIGHT / 2, 0, 0.25f, HEIGHT - 0.2f, 0.25f);
    p.children.push_back(Block("Post", 0, HEIGHT / 2, 0, 0.3f, HEIGHT, 0.3f, "PalmTrunk"));
    // Sits at the post's top with no offset, so another pillar continues it straight up.
    p.children.push_back(Socket("TopSocket", 0, HEIGHT, 0, 0, {{"Pillar"}}));
    out.push_back(p);
  }
  // Shared by the floor and the roof. `side` sizes only the block; the bounds stay tied to GRID.
  const auto slab = [](const std::string& name, float side, const std::string& space, const char* material) {
    Piece p;
    p.name = name;
    p.neededSpace = space;
    p.occupies = {space};
    p.requiresSockets = true;
    p.checkStability = true;
    p.bounds = Box(0, THICK / 2, 0, GRID - 0.2f, THICK * 0.75f, GRID - 0.2f);
    p.children.push_back(Block("Slab", 0, THICK / 2, 0, side, THICK, side, material));
    return p;
  };
  {
    Piece p = slab("Floor", GRID, "Floor", "PalmTrunk");
    p.requiredItems = Required({{"Log", 3}});
    // The sockets are on the upper surface, where walls stand. A neighbouring floor goes back down
    // by its thickness, so both lie at the same level, 3 apart.
    EdgeSockets(p.children, THICK, {{"Wall"}, {"Doorway"}, {"WindowWall"}, {"Floor", 0, -THICK, GRID / 2}});
    out.push_back(p);
  }
  {
    // The block is 3.3 wide, a 15 cm overhang on each side. Its sockets stay on the 3 m grid, so
    // neighbouring roofs overlap by 30 cm while their bounds, 2.8 wide, stay apart.
    Piece p = slab("Roof", GRID + 0.3f, "Roof", "PalmLeaves");
    p.requiredItems = Required({{"Log", 2}, {"PlantFiber", 4}});
    EdgeSockets(p.children, THICK, {{"Roof", 0, -THICK, GRID / 2}});
    out.push_back(p);
  }
  {
    Piece p;
    p.name = "Stairs";
    p.requiredItems = Required({{"Log", 2}});
    p.neededSpace = "OuterStairs";
    p.occupies = {"OuterStairs"};
    p.requiresSockets = true;
    p.checkStability = true;
    p.bounds = Box(0, FOUNDATION / 2, 0.75f, 1.4f, FOUNDATION * 0.6f, 1.3f);
    for (int i = 0; i < 3; ++i) {
      // Each step is a block from the ground up, so nothing is hollow below it. The heights are
      // 0.2, 0.4 and 0.6, and the last one equals the foundation's top; in z the steps fill 0 to
      // 1.5.
      const float h = FOUNDATION * static_cast<float>(i + 1) / 3.f;
      p.children.push_back(Block("Step" + std::to_string(i), 0, h / 2, 0.25f + 0.5f * static_cast<float>(i), 1.5f, h,
                                 0.5f, "PalmTrunk"));
    }
    out.push_back(p);
  }
  // Furniture: made as an item, placed from the inventory, standing on its own.
  {
    Piece p;
    p.name = "StorageBox";
    p.bounds = Box(0, 0.35f, 0, 0.85f, 0.5f, 0.55f);
    p.rootLayer = "Interactable";
    // The collider is on the root here, since the model below isn't made by Block and brings none.
    // Both have the same centre and size and should be changed together.
    p.extraComponents.push_back(
        {{"type", "BoxCollider"}, {"fields", {{"center", Vec(0, 0.3f, 0)}, {"size", Vec(0.9f, 0.6f, 0.6f)}}}});
    p.extraComponents.push_back(
        {{"type", "LootObject"}, {"fields", {{"_name", "StorageBoxNameKey"}, {"m_Capacity", 12}}}});
    p.children.push_back(
        {{"name", "Model"},
         {"position", Vec(0, 0.3f, 0)},
         {"scale", Vec(0.9f, 0.6f, 0.6f)},
         {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", "Island/Crate_0"}}}},
                                     {{"type", "MeshRenderer"}, {"fields", {{"material", "Props"}}}}})}});
    out.push_back(p);
  }
  {
    Piece p;
    p.name = "Torch";
    p.bounds = Box(0, 0.8f, 0, 0.25f, 1.4f, 0.25f);
    // The post ends at 1.4, just inside the flame, which is 0.3 high and centred at 1.5.
    p.children.push_back(Block("Post", 0, 0.7f, 0, 0.12f, 1.4f, 0.12f, "PalmTrunk", "Cylinder"));
    p.children.push_back(
        {{"name", "Flame"},
         {"position", Vec(0, 1.5f, 0)},
         {"scale", Vec(0.22f, 0.3f, 0.22f)},
         {"components",
          Json::array(
              {{{"type", "MeshFilter"}, {"fields", {{"primitive", "Sphere"}}}},
               {{"type", "MeshRenderer"}, {"fields", {{"material", "Berry"}, {"tint", Json::array({1, 0.6, 0.2, 1})}}}},
               {{"type", "Light"},
                {"fields",
                 {{"type", "Point"}, {"range", 6}, {"intensity", 1.2}, {"color", Json::array({1, 0.7, 0.4, 1})}}}}})}});
    out.push_back(p);
  }
  {
    Piece p;
    p.name = "Lamp";
    p.bounds = Box(0, 0.9f, 0, 0.3f, 1.7f, 0.3f);
    // Refers to the template "Lamp", while this piece is written as PlaceableLamp.json. Under the
    // name Lamp.json it would overwrite the template it refers to.
    p.children.push_back({{"template", "Lamp"}, {"name", "Lamp"}, {"position", Vec(0, 0, 0)}});
    out.push_back(p);
  }
  return out;
}

// `name` is the piece's name and also the icon's file name; `templ` is the template's file name,
// which may differ, as for Torch and TorchStand.
struct Entry {
  const char* name;
  bool craftable;
  const char* templ;
  const char* iconFolder;
};

// The plan screen's order: structural pieces, then furniture and stations. Stations and the
// sleeping bag are made by their own generators; the database names their templates all the same.
constexpr Entry ENTRIES[] = {
    {"Foundation", false, "Foundation", "Building"},
    {"Wall", false, "Wall", "Building"},
    {"Doorway", false, "Doorway", "Building"},
    {"WindowWall", false, "WindowWall", "Building"},
    {"Floor", false, "Floor", "Building"},
    {"Roof", false, "Roof", "Building"},
    {"Pillar", false, "Pillar", "Building"},
    {"Stairs", false, "Stairs", "Building"},
    {"StorageBox", true, "StorageBox", "Furniture"},
    {"Torch", true, "TorchStand", "Furniture"},
    {"Lamp", true, "PlaceableLamp", "Furniture"},
    {"SleepingBag", true, "SleepingBag", "Furniture"},
    {"Campfire", true, "Campfire", "Stations"},
    {"Furnace", true, "Furnace", "Stations"},
    {"Anvil", true, "Anvil", "Stations"},
    {"DryingRack", true, "DryingRack", "Stations"},
    {"TanningRack", true, "TanningRack", "Stations"},
    {"RainCollector", true, "RainCollector", "Stations"},
};

std::string TemplateFileOf(const std::string& pieceName) {
  // A piece without an entry gets a template file named after itself, but the database won't list
  // it.
  for (const Entry& e : ENTRIES)
    if (pieceName == e.name) return e.templ;
  return pieceName;
}

// The saved-buildings document holds vectors as objects with X, Y and Z, while the templates hold
// them as arrays (see Vec).
Json Vector3Dto(float x, float y, float z) {
  const auto r = [](float v) { return std::round(v * 1000.f) / 1000.f + 0.f; };
  return {{"X", r(x)}, {"Y", r(y)}, {"Z", r(z)}};
}

Json Record(const std::string& name, float x, float y, float z, float yaw) {
  return {{"objName", name}, {"position", Vector3Dto(x, y, z)}, {"rotation", Vector3Dto(0, yaw, 0)}};
}

// A ruined camp east of the landing, clear of the beach props: one foundation with two walls and
// a doorway still standing, a storage box inside, a campfire before it.
Json InitialBuildings() {
  constexpr float X = 12, Z = -73, GROUND = 1.5f;
  Json plain = Json::array();
  plain.push_back(Record("Foundation", X, GROUND - 0.2f, Z, 0));
  // The foundation is sunk 0.2 into ground taken to be at 1.5, so its top is at 1.5 - 0.2 + 0.6 =
  // 1.9. Everything standing on it uses this height.
  const float top = GROUND - 0.2f + FOUNDATION;
  // Positions and yaws repeat what EdgeSockets gives: yaw 0 at +z, 90 at +x, 270 at -x. The side
  // at -z stays open.
  plain.push_back(Record("Wall", X, top, Z + GRID / 2, 0));
  plain.push_back(Record("Wall", X + GRID / 2, top, Z, 90));
  plain.push_back(Record("Doorway", X - GRID / 2, top, Z, 270));
  Json box = Record("StorageBox", X + 0.6f, top, Z + 0.8f, 0);
  // The slot numbers have to be distinct and below the box's m_Capacity of 12.
  box["storedItems"] = Json::array({{{"itemName", "Log"}, {"itemCount", 4}, {"slotId", 0}},
                                    {{"itemName", "Rope"}, {"itemCount", 2}, {"slotId", 1}}});
  Json fire = Record("Campfire", X - 3.2f, GROUND, Z - 1.5f, 0);
  // The campfire starts empty, with the four keys written as null instead of being left out.
  fire["FuelItem"] = nullptr;
  fire["InputItem"] = nullptr;
  fire["LootItem"] = nullptr;
  fire["BackupTime"] = nullptr;
  const auto list = [](Json records) { return Json{{"dataList", std::move(records)}}; };
  // Records are sorted by holder according to their kind. Holders with nothing in them are still
  // written, with an empty dataList.
  Json building = {{"BuildingsHolder", list(plain)},
                   {"StorageBoxesHolder", list(Json::array({box}))},
                   {"OneItemInteractableHolder", list(Json::array())},
                   {"BurnableItemInteractableHolder", list(Json::array({fire}))},
                   {"ConstructableItemInteractableHolder", list(Json::array())},
                   {"AnvilHolder", list(Json::array())}};
  return {{"version", 2}, {"dataList", Json::array({building})}};
}

Json PlayerBuilding() {
  return {
      {"name", "PlayerBuilding"},
      {"objects",
       Json::array({{{"id", "building"},
                     {"name", "PlayerBuilding"},
                     {"components", Json::array({{{"type", "BuildableCatalog"}},
                                                 {{"type", "PlayerBuilder"},
                                                  {"fields", {{"m_RotationSpeed", 120}, {"m_BuildRange", 5}}}}})}}})}};
}

// The anchors are fractions of the parent's rectangle. With width and height left at 0, as all
// callers here do, the anchors alone set the size.
Json Rect(float minX, float minY, float maxX, float maxY, float width = 0, float height = 0) {
  return {{"type", "RectTransform"},
          {"fields",
           {{"anchorMin", Json::array({minX, minY})},
            {"anchorMax", Json::array({maxX, maxY})},
            {"sizeDelta", Json::array({width, height})}}}};
}

// raycastTarget is off so that a label lying over a button doesn't take the pointer from it.
Json Text(const std::string& id, float minX, float minY, float maxX, float maxY, const std::string& key, int size,
          const char* alignment) {
  return {{"id", id},
          {"name", id},
          {"layer", "UI"},
          {"components",
           Json::array({Rect(minX, minY, maxX, maxY),
                        {{"type", "Label"},
                         {"fields",
                          {{"text", key}, {"fontSize", size}, {"alignment", alignment}, {"raycastTarget", false}}}}})}};
}

// The label is a child that fills the whole button, with the button's id plus "Label", so ids stay
// distinct as long as the buttons' own are.
Json UiButton(const std::string& id, float minX, float minY, float maxX, float maxY, const std::string& key) {
  return {{"id", id},
          {"name", id},
          {"layer", "UI"},
          {"components", Json::array({Rect(minX, minY, maxX, maxY),
                                      {{"type", "Image"},
                                       {"fields", {{"sprite", "ui/button"}, {"type", "Sliced"}, {"spriteBorder", 14}}}},
                                      {{"type", "Button"}}})},
          {"children", Json::array({Text(id + "Label", 0, 0, 1, 1, key, 20, "MiddleCenter")})}};
}

// The plan screen: a panel on the right with the three tabs, the list of the open tab, the aimed
// piece while demolishing, what the place and demolish inputs do, and the close button.
Json BuildingPlanScreen() {
  // The window starts closed. planList and demolishTarget overlap, and the two hints share one
  // rectangle, so each pair is meant to be shown one at a time; the controller gets references to
  // all four.
  Json window = {
      {"id", "planWindow"},
      {"name", "PlanWindow"},
      {"layer", "UI"},
      {"components",
       Json::array({Rect(0.70f, 0.18f, 0.98f, 0.9f),
                    {{"type", "Image"}, {"fields", {{"color", Json::array({0, 0, 0, 0.55})}}}},
                    {{"type", "CanvasGroup"}},
                    {{"type", "UIWindow"}, {"fields", {{"isOpen", false}, {"deactivateWhenClosed", true}}}}})},
      {"children", Json::array({UiButton("buildingTab", 0.02f, 0.9f, 0.32f, 0.98f, "BuildingTabKey"),
                                UiButton("furnitureTab", 0.35f, 0.9f, 0.65f, 0.98f, "FurnitureTabKey"),
                                UiButton("destroyTab", 0.68f, 0.9f, 0.98f, 0.98f, "DemolishTabKey"),
                                Text("planTitle", 0.04f, 0.82f, 0.96f, 0.89f, "BuildingTabKey", 24, "MiddleLeft"),
                                Text("planList", 0.04f, 0.2f, 0.96f, 0.81f, "", 20, "UpperLeft"),
                                Text("demolishTarget", 0.04f, 0.5f, 0.96f, 0.6f, "", 24, "MiddleCenter"),
                                Text("buildHint", 0.04f, 0.1f, 0.96f, 0.18f, "PlaceHintKey", 18, "MiddleLeft"),
                                Text("demolishHint", 0.04f, 0.1f, 0.96f, 0.18f, "DemolishHintKey", 18, "MiddleLeft"),
                                UiButton("closePlan", 0.6f, 0.01f, 0.98f, 0.08f, "CloseKey")})}};
  // Each ref has to equal an id given above, so rename the two together.
  Json controller = {{"type", "BuildingPlanUIController"},
                     {"fields",
                      {{"m_Window", {{"ref", "planWindow"}}},
                       {"m_List", {{"ref", "planList"}}},
                       {"m_Title", {{"ref", "planTitle"}}},
                       {"m_DemolishTarget", {{"ref", "demolishTarget"}}},
                       {"_closeBtn", {{"ref", "closePlan"}}},
                       {"_buildingTab", {{"ref", "buildingTab"}}},
                       {"_funitureTab", {{"ref", "furnitureTab"}}},
                       {"_destroyTab", {{"ref", "destroyTab"}}},
                       {"_Build", {{"ref", "buildHint"}}},
                       {"_Demolish", {{"ref", "demolishHint"}}}}}};
  // The controller sits on the outer object and the window is its child. The window deactivates
  // when closed, and the controller stays outside of that.
  return {{"name", "BuildingPlanScreen"},
          {"objects", Json::array({{{"id", "buildingPlanScreen"},
                                    {"name", "BuildingPlanScreen"},
                                    {"layer", "UI"},
                                    {"components", Json::array({Rect(0, 0, 1, 1), controller})},
                                    {"children", Json::array({window})}}})}};
}

bool Write(const std::filesystem::path& path, const Json& document) {
  // Without an error code argument this throws when the folder can't be made, which ends the run
  // instead of returning false.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends as a bare '\n' on every platform, so the bytes don't depend on
  // where the generator runs.
  std::ofstream out(path, std::ios::binary);
  out << document.dump(1) << '\n';
  if (!out) {
    std::fprintf(stderr, "could not write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  bool ok = true;
  // Pieces() also fills g_meshes, so this loop has to run before the one that writes the meshes.
  // `&=` doesn't short-circuit: after a failed file the others are still attempted.
  for (const Piece& piece : Pieces())
    ok &= Write(content / "templates" / (TemplateFileOf(piece.name) + ".json"), [&] {
      Json t = Template(piece);
      // Replaces the name Template gave, so a template is called what its file is: "TorchStand"
      // for the piece "Torch".
      t["name"] = TemplateFileOf(piece.name);
      return t;
    }());
  Json entries = Json::array();
  for (const Entry& e : ENTRIES)
    entries.push_back({{"name", e.name},
                       {"isCraftable", e.craftable},
                       {"icon", std::string("icons/") + e.iconFolder + "/" + e.name},
                       {"template", e.templ}});
  ok &= Write(content / "buildables" / "BuildableDatabase.json", {{"buildables", entries}});
  ok &= Write(content / "templates" / "PlayerBuilding.json", PlayerBuilding());
  ok &= Write(content / "templates" / "BuildingPlanScreen.json", BuildingPlanScreen());
  ok &= Write(content / "InitialBuildings.json", InitialBuildings());
  // Each mesh is written once, however many blocks use it, in the order first asked for.
  for (const auto& [name, mesh] : g_meshes) {
    const std::filesystem::path path = content / "meshes" / "Buildables" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Meshes are dumped on a single line, as their long number lists would otherwise take one line
    // per number.
    out << mk::MeshDocument(mesh).dump(-1) << "\n";
    if (!out) {
      std::fprintf(stderr, "can't write %s\n", path.string().c_str());
      ok = false;
    }
  }
  // One failed file is enough for exit code 1, even when the rest were written.
  return ok ? 0 : 1;
}
