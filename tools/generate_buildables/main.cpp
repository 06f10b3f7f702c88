// Builds what the player can build: one template per piece (foundation, pillar, wall, floor,
// roof, stairs, door, window) and per piece of furniture this generator owns (storage box, torch
// stand, placeable lamp), the buildable database, the scene object that carries the player's
// builder, and the initial buildings of a new game (a small ruined camp east of the landing).
// Writes, into the content folder:
//   templates/<Piece>.json               the pieces, made of boxes and cylinders, with sockets
//   buildables/BuildableDatabase.json    every buildable in the order the plan screen lists them
//   templates/PlayerBuilding.json        the player's builder and the buildable catalog
//   templates/BuildingPlanScreen.json    the building plan screen (placed under the canvas)
//   InitialBuildings.json                the saved-buildings document a new game starts from
// Usage: generate_buildables [CONTENT_DIR]
// The shading of the boards comes from a seeded random source, so a run always writes the same
// bytes. The output is checked in; run it again only to change the pieces.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr float GRID = 3;    // foundation side, wall width
constexpr float HEIGHT = 3;  // wall height
constexpr float FOUNDATION = 0.6f;
constexpr float THICK = 0.2f;  // walls, floors, roofs
constexpr float SOCKET_RADIUS = 0.4f;

pcg32 g_random(20261225u);

// A shade of 1 ± 6 %, so that neighbouring boards are told apart.
Json Shade() {
  const float s = 0.94f + 0.12f * static_cast<float>(g_random() % 1000) / 1000.f;
  const auto r = [](float v) { return std::round(v * 1000.f) / 1000.f; };
  return Json::array({r(s), r(s), r(s), 1});
}

Json Vec(float x, float y, float z) {
  const auto r = [](float v) { return std::round(v * 1000.f) / 1000.f + 0.f; };
  return Json::array({r(x), r(y), r(z)});
}

// A visible box with its own collider on the building layer.
Json Block(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
           const std::string& material, const char* primitive = "Box") {
  Json model = {{"name", name + "Model"},
                {"position", Vec(0, 0, 0)},
                {"scale", Vec(sx, sy, sz)},
                {"components",
                 Json::array({{{"type", "MeshFilter"}, {"fields", {{"primitive", primitive}}}},
                              {{"type", "MeshRenderer"}, {"fields", {{"material", material}, {"tint", Shade()}}}}})}};
  return {{"name", name},
          {"layer", "Buildable"},
          {"position", Vec(x, y, z)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", Vec(sx, sy, sz)}}}}})},
          {"children", Json::array({model})}};
}

struct Offset {
  std::string piece;
  float x = 0, y = 0, z = 0, yaw = 0;
};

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
    const float a = yaws[i] * 3.14159265f / 180.f;
    children.push_back(
        Socket("EdgeSocket" + std::to_string(i), std::sin(a) * GRID / 2, y, std::cos(a) * GRID / 2, yaws[i], offsets));
  }
}

struct Piece {
  std::string name;
  Json requiredItems = Json::array();
  std::string neededSpace = "None";
  std::vector<std::string> occupies;
  bool requiresSockets = false;
  bool checkStability = false;
  bool terrainProtection = false;
  float health = 300;
  Json bounds;           // {"m_Center", "m_Size"}
  Json tpBox = nullptr;  // terrain protection box
  Json stabilityBoxes = Json::array();
  Json extraComponents = Json::array();
  Json children = Json::array();
  std::string rootLayer = "Buildable";
};

Json Box(float cx, float cy, float cz, float sx, float sy, float sz) {
  return {{"m_Center", Vec(cx, cy, cz)}, {"m_Size", Vec(sx, sy, sz)}};
}

Json Required(std::initializer_list<std::pair<const char*, int>> items) {
  Json out = Json::array();
  for (const auto& [name, amount] : items) out.push_back({{"m_Name", name}, {"m_Amount", amount}});
  return out;
}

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
  return {{"Wall"},
          {"Doorway"},
          {"WindowWall"},
          {"Foundation", 0, -FOUNDATION, GRID / 2},
          {"Stairs", 0, -FOUNDATION, GRID / 2, 180}};
}
// What goes onto the top of a wall: a roof or a floor over the room, another wall.
std::vector<Offset> WallTop() { return {{"Roof", 0, 0, -GRID / 2}, {"Floor", 0, 0, -GRID / 2}, {"Wall"}}; }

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
    p.bounds = Box(0, FOUNDATION / 2, 0, GRID - 0.1f, FOUNDATION - 0.1f, GRID - 0.1f);
    p.tpBox = Box(0, FOUNDATION - 0.05f, 0, GRID - 0.2f, 0.08f, GRID - 0.2f);
    p.children.push_back(Block("Slab", 0, FOUNDATION / 2, 0, GRID, FOUNDATION, GRID, "Rock"));
    EdgeSockets(p.children, FOUNDATION, FoundationEdge());
    for (int i = 0; i < 4; ++i)
      p.children.push_back(Socket("CornerSocket" + std::to_string(i), (i & 1 ? 1 : -1) * GRID / 2, FOUNDATION,
                                  (i & 2 ? 1 : -1) * GRID / 2, 0, {{"Pillar"}}));
    out.push_back(p);
  }
  const auto wallLike = [](const std::string& name, const std::string& occupiesExtra) {
    Piece p;
    p.name = name;
    p.neededSpace = "Wall";
    p.occupies = {"Wall"};
    if (!occupiesExtra.empty()) p.occupies.push_back(occupiesExtra);
    p.requiresSockets = true;
    p.checkStability = true;
    p.bounds = Box(0, HEIGHT / 2, 0, GRID - 0.2f, HEIGHT - 0.2f, THICK * 0.75f);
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
    p.children.push_back(Block("LeftPost", -1.2f, HEIGHT / 2, 0, 0.6f, HEIGHT, THICK, "PalmTrunk"));
    p.children.push_back(Block("RightPost", 1.2f, HEIGHT / 2, 0, 0.6f, HEIGHT, THICK, "PalmTrunk"));
    p.children.push_back(Block("Lintel", 0, HEIGHT - 0.4f, 0, 1.8f, 0.8f, THICK, "PalmTrunk"));
    out.push_back(p);
  }
  {
    Piece p = wallLike("WindowWall", "Window");
    p.requiredItems = Required({{"Log", 3}});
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
    p.children.push_back(Socket("TopSocket", 0, HEIGHT, 0, 0, {{"Pillar"}}));
    out.push_back(p);
  }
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
    EdgeSockets(p.children, THICK, {{"Wall"}, {"Doorway"}, {"WindowWall"}, {"Floor", 0, -THICK, GRID / 2}});
    out.push_back(p);
  }
  {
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
    p.extraComponents.push_back(
        {{"type", "BoxCollider"}, {"fields", {{"center", Vec(0, 0.3f, 0)}, {"size", Vec(0.9f, 0.6f, 0.6f)}}}});
    p.extraComponents.push_back(
        {{"type", "LootObject"}, {"fields", {{"_name", "StorageBoxNameKey"}, {"m_Capacity", 12}}}});
    p.children.push_back(
        {{"name", "Model"},
         {"position", Vec(0, 0.3f, 0)},
         {"scale", Vec(0.9f, 0.6f, 0.6f)},
         {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"primitive", "Box"}}}},
                                     {{"type", "MeshRenderer"}, {"fields", {{"material", "Crate"}}}}})}});
    out.push_back(p);
  }
  {
    Piece p;
    p.name = "Torch";
    p.bounds = Box(0, 0.8f, 0, 0.25f, 1.4f, 0.25f);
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
    p.children.push_back({{"template", "Lamp"}, {"name", "Lamp"}, {"position", Vec(0, 0, 0)}});
    out.push_back(p);
  }
  return out;
}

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
  for (const Entry& e : ENTRIES)
    if (pieceName == e.name) return e.templ;
  return pieceName;
}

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
  const float top = GROUND - 0.2f + FOUNDATION;
  plain.push_back(Record("Wall", X, top, Z + GRID / 2, 0));
  plain.push_back(Record("Wall", X + GRID / 2, top, Z, 90));
  plain.push_back(Record("Doorway", X - GRID / 2, top, Z, 270));
  Json box = Record("StorageBox", X + 0.6f, top, Z + 0.8f, 0);
  box["storedItems"] = Json::array({{{"itemName", "Log"}, {"itemCount", 4}, {"slotId", 0}},
                                    {{"itemName", "Rope"}, {"itemCount", 2}, {"slotId", 1}}});
  Json fire = Record("Campfire", X - 3.2f, GROUND, Z - 1.5f, 0);
  fire["FuelItem"] = nullptr;
  fire["InputItem"] = nullptr;
  fire["LootItem"] = nullptr;
  fire["BackupTime"] = nullptr;
  const auto list = [](Json records) { return Json{{"dataList", std::move(records)}}; };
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

Json Rect(float minX, float minY, float maxX, float maxY, float width = 0, float height = 0) {
  return {{"type", "RectTransform"},
          {"fields",
           {{"anchorMin", Json::array({minX, minY})},
            {"anchorMax", Json::array({maxX, maxY})},
            {"sizeDelta", Json::array({width, height})}}}};
}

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
  return {{"name", "BuildingPlanScreen"},
          {"objects", Json::array({{{"id", "buildingPlanScreen"},
                                    {"name", "BuildingPlanScreen"},
                                    {"layer", "UI"},
                                    {"components", Json::array({Rect(0, 0, 1, 1), controller})},
                                    {"children", Json::array({window})}}})}};
}

bool Write(const std::filesystem::path& path, const Json& document) {
  std::filesystem::create_directories(path.parent_path());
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
  for (const Piece& piece : Pieces())
    ok &= Write(content / "templates" / (TemplateFileOf(piece.name) + ".json"), [&] {
      Json t = Template(piece);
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
  return ok ? 0 : 1;
}
