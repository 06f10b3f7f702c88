/*
 * Builds a small game scene for the screen tests, with helpers to fill it, touch it and read it
 * back. The constructor prepares the stored state, builds the objects from a JSON text between
 * BeginBuild and EndBuild, and then looks up the controllers that the tests use. Put writes
 * straight into holders, while Tap and DragSlot go through the event system at screen positions,
 * as a finger would. Content turns a container into one line of text for comparison. The pointers
 * in the scene belong to its world and are good only as long as the scene lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/TestItems.h"
#include "app/AppModel.h"
#include "entities/PlayerEventHandler.h"
#include "screens/CharacterUIController.h"
#include "items/InventoryController.h"
#include "screens/InventoryUIController.h"
#include "items/ItemContainer.h"
#include "screens/ItemDragHandler.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "items/InventoryStorage.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// Items for the screens: a stackable resource, a drink that gives its bottle back, tools and
// weapons with durability, a helmet, the backpack and a placeable torch.
inline std::shared_ptr<const ItemDatabase> ScreenDatabase() {
  // Tests compute with these numbers, so a changed stack size or category shifts their expected
  // texts. With stacks of 5, for instance, 3 and 4 WaterBottles merge into 5 with 2 left over. The
  // raw string ends at the first closing parenthesis followed by a quote, so that pair must not
  // occur inside the JSON.
  return DatabaseFrom(R"({"categories": [
    {"name": "Resources", "items": [{"name": "Stone", "stackSize": 5}, {"name": "Log", "stackSize": 20}]},
    {"name": "Food", "items": [
      {"name": "WaterBottle", "stackSize": 5, "displayName": "Water",
       "properties": [{"name": "Can Consume", "type": "None"}, {"name": "ConsumeResult", "type": "String", "value": "EmptyBottle"}]},
      {"name": "EmptyBottle", "stackSize": 5}]},
    {"name": "Tools", "items": [
      {"name": "BareHands"}, {"name": "BuildingPlan"},
      {"name": "Axe", "properties": [{"name": "Durability", "type": "Float", "value": 10}]}]},
    {"name": "Weapons", "items": [{"name": "Knife", "properties": [{"name": "Durability", "type": "Float", "value": 8}]}]},
    {"name": "Headwear", "items": [{"name": "Helmet", "properties": [{"name": "Durability", "type": "Float", "value": 2}]}]},
    {"name": "Backpacks", "items": [{"name": "Backpack"}]},
    {"name": "Furniture", "items": [
      {"name": "Torch", "stackSize": 10, "properties": [{"name": "Is Placeable", "type": "None"},
        {"name": "Durability", "type": "Float", "value": 50}, {"name": "Burn Time", "type": "Float", "value": 30},
        {"name": "Fuel Time", "type": "Float", "value": 20}]}]}]})");
}

// The inventory and character screens as the game scene lays them out, in small: "Pocket"
// (4 slots in a row) and "Bag" (3) on the inventory screen, the eight one-slot equipment
// containers on the character screen with a preview that knows the helmet and the backpack,
// built from the game's slot template and woken together like a loaded scene. 1280 x 720
// canvas at scale 1, an event system, the player, the inventory service with the screen
// database, and the inventory storage. The screens are windows that start open (and stay where
// they are when closed).
class InventoryUIScene {
 public:
  struct Options {
    bool startItems = false;                                  // with the first-start hand-out
    // Unset leaves the configured list alone. An empty list counts as set and replaces it with
    // nothing.
    std::optional<std::vector<SimpleItemDto>> startItemList;  // in place of the configured one
    bool firstTime = true;                                    // the player record's first-time flag
    // Saved inventory texts in the store before the scene starts (key, text).
    std::vector<std::pair<std::string, std::string>> saved;
  };

  // A separate constructor, because common compilers reject `Options{}` as a default argument
  // inside the class when the nested struct has default member values.
  InventoryUIScene() : InventoryUIScene(Options{}) {}
  // The default argument is evaluated on each call, so scenes built without a database of their
  // own don't share one.
  explicit InventoryUIScene(Options options, std::shared_ptr<const ItemDatabase> database = ScreenDatabase())
      : db(std::move(database)) {
    // The start list, the first-time flag and the saved texts are set before any object exists, so
    // that components find them when they wake.
    if (options.startItemList) AppModel::GameState().startConfig.startItems = *options.startItemList;
    RpgData::SetIsFirstTime(options.firstTime);
    for (const auto& [key, text] : options.saved) LocalStorage::SetString(key, text);
    world->BeginBuild();
    GameObject& controllers = world.Create("GameControllers");
    controller = &controllers.AddComponent<InventoryController>();
    // The database has to be in place before EndBuild wakes the components, because the containers
    // and screens are woken together with this controller.
    controller->SetDatabase(db);
    world->Scenes().BuildFromText(SceneText(options), "the inventory test scene");
    world->EndBuild(world->Objects());
    // Comes after the build, when the containers from the text exist. Container() later finds them
    // by name through this controller.
    controller->RefreshCollections();
    // These lookups need the objects made by the build, so they can't move above EndBuild.
    inventory = InventoryUIController::I();
    character = CharacterUIController::I();
    drag = ItemDragHandler::Instance();
    storage = InventoryStorage::I();
    events = EventSystem::Current();
    canvas = world->FindObjectOfType<Canvas>();
    player = world->FindObjectOfType<PlayerEventHandler>();
    world.Step();
  }

  // Joins JSON fragments into the scene description. Each helper returns one complete object
  // without a trailing comma, and the caller puts the commas between them. It reads nothing from
  // the options but `startItems`; the other options take effect in the constructor.
  static std::string SceneText(const Options& options) {
    // One equipment container, whose name serves as both object name and collection name.
    // `categories` is pasted into a JSON array as it is, so the caller passes it with its quotes,
    // such as "Tools", "Weapons".
    auto container = [](std::string_view name, std::string_view categories) {
      return std::string(R"({ "name": ")") + std::string(name) +
             R"(", "components": [ { "type": "RectTransform" },
                { "type": "ItemContainer", "fields": { "_Name": ")" +
             std::string(name) + R"(", "m_RequiredCategories": [)" + std::string(categories) + R"(] } },
                { "type": "SlotView", "fields": { "m_SlotTemplate": "InventorySlot" } } ] })";
    };
    // A row of ready-made containers, placed from the lower left corner of its parent. Four cells
    // of 64 with three gaps of 8 take 280 units, which fits the width of 400.
    auto grid = [](std::string_view name, float x, float y, int columns, const std::string& children) {
      return std::string(R"({ "name": ")") + std::string(name) +
             R"(", "components": [
                { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                    "anchoredPosition": [)" +
             std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [400, 100] } },
                { "type": "GridLayoutGroup", "fields": { "cellSize": [64, 64], "spacing": [8, 8], "constraint": 1, "constraintCount": )" +
             std::to_string(columns) + R"( } } ], "children": [ )" + children + " ] }";
    };
    // Unlike an equipment row, the container itself carries the grid, so its own slots are laid
    // out as cells. It names no required categories and no size: the 4 and 3 slots come from
    // `_pocketSize` and `_bagSize` on the inventory screen.
    auto pocketLike = [](std::string_view name, float y) {
      return std::string(R"({ "name": ")") + std::string(name) + R"(", "components": [
                { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                    "anchoredPosition": [100, )" +
             std::to_string(y) + R"(], "sizeDelta": [400, 64] } },
                { "type": "GridLayoutGroup", "fields": { "cellSize": [64, 64], "spacing": [8, 8], "constraint": 1, "constraintCount": 4 } },
                { "type": "ItemContainer", "fields": { "_Name": ")" +
             std::string(name) + R"(" } },
                { "type": "SlotView", "fields": { "m_SlotTemplate": "InventorySlot" } } ] })";
    };
    // Stone belongs to Resources, which none of these lists, and the drag tests count on its
    // refusal by the Main Tool.
    const std::string tools =
        container("Main Tool", R"("Tools", "Weapons")") + "," + container("Second Tool", R"("Tools", "Weapons")") +
        "," + container("Bag Tool", R"("Backpacks")") + "," + container("Pocket Tool", R"("Tools", "Weapons")");
    // Of these four categories, the default database has items for Headwear only.
    const std::string cloth =
        container("Head Equipment", R"("Headwear")") + "," + container("Torso Equipment", R"("Bodywear")") + "," +
        container("Legs Equipment", R"("Legwear")") + "," + container("Feet Equipment", R"("Footwear")");
    // Both screens fill the canvas and lie over each other, so the rows need heights of their own
    // for a pointer to hit the right slot: Pocket at 500, Bag at 400, Clothing at 200 and Tools at
    // 100. A "ref" names the "id" of an object in this same text. The optional start component
    // brings its own leading comma, which keeps the list valid with and without it.
    std::string text = R"({ "objects": [
      { "name": "Player", "components": [ { "type": "PlayerEventHandler" } ] },
      { "name": "Game", "components": [ { "type": "GameController" }, { "type": "InventoryStorage" } )" +
                       std::string(options.startItems ? R"(, { "type": "StartConfigController" })" : "") + R"( ] },
      { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" }, { "type": "GUIController" },
                                         { "type": "ItemDragHandler" } ],
        "children": [
          { "id": "inventory", "name": "InventoryScreen", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
              { "type": "UIWindow", "fields": { "isOpen": true, "deactivateWhenClosed": false } },
              { "type": "InventoryUIController", "fields": { "_pocketSize": 4, "_bagSize": 3, "_window": { "ref": "inventory" } } } ],
            "children": [ )" +
                       pocketLike("Pocket", 500) + "," + pocketLike("Bag", 400) + R"( ] },
          { "id": "character", "name": "CharacterScreen", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
              { "type": "UIWindow", "fields": { "isOpen": true, "deactivateWhenClosed": false } },
              { "type": "CharacterUIController", "fields": { "_window": { "ref": "character" } } },
              { "type": "CharacterEquipmentHandler" } ],
            "children": [ )" +
                       grid("Clothing", 100, 200, 4, cloth) + "," + grid("Tools", 100, 100, 4, tools) + R"(,
              { "name": "CharacterPreview", "components": [ { "type": "CharacterEquipment" } ], "children": [
                { "name": "Headwear", "components": [ { "type": "EquipmentUIHolder", "fields": { "m_requiredCategories": ["Headwear"] } } ],
                  "children": [ { "name": "HelmetPiece", "active": false, "components": [
                    { "type": "EquipmentUIPreviewElement", "fields": { "m_itemName": "Helmet" } } ] } ] },
                { "name": "Backpacks", "components": [ { "type": "BackpackUIHolder", "fields": { "m_requiredCategories": ["Backpacks"] } } ],
                  "children": [ { "name": "BackpackPiece", "active": false, "components": [
                    { "type": "EquipmentUIPreviewElement", "fields": { "m_itemName": "Backpack" } } ] } ] } ] } ] } ] } ] })";
    return text;
  }

  ItemContainer* Container(std::string_view name) const { return controller->FindCollection(name); }
  // Dereferences the container without a check, so the name must be one from the scene text.
  ItemHolder& Holder(std::string_view container, size_t i) const { return *Container(container)->ItemHolders().at(i); }
  // Matches the parent container as well as the index, since the index repeats from one container
  // to the next. A null result must not go to Tap or Center, which dereference it. As the target
  // of DragSlot it would read as a release over nothing.
  Slot* SlotOf(std::string_view container, size_t i) const {
    for (Slot* slot : Container(container)->Object().GetComponentsInChildren<Slot>(true))
      if (slot->Parent() == Container(container) && slot->Id() == static_cast<int32_t>(i)) return slot;
    return nullptr;
  }
  // Puts `count` units of `name` into a holder (with default values).
  void Put(std::string_view container, size_t i, std::string_view name, int32_t count = 1) const {
    // The result of TryAddItem is dropped, so a refused or partly placed amount shows only in a
    // later Content check. The name must exist in the database, as the lookup is dereferenced.
    Holder(container, i).TryAddItem(*db->FindItemByName(name), count);
  }
  // "Stone 3 | - | Axe" for the holders of a container.
  std::string Content(std::string_view container) const {
    std::string out;
    for (const auto& holder : Container(container)->ItemHolders()) {
      if (!out.empty()) out += " | ";
      const auto& item = holder->CurrentItem();
      if (!item) {
        out += "-";
        continue;
      }
      out += item->Name();
      // A count of 1 is left out, so a lone Stone reads "Stone" and not "Stone 1". Expected texts
      // have to follow this.
      if (item->CurrentInStack() != 1) out += " " + std::to_string(item->CurrentInStack());
    }
    return out;
  }

  Vector2 Center(const Slot* slot) const {
    // The grid decides where a slot lies, so the layout is brought up to date before its rectangle
    // is read.
    canvas->UpdateLayouts();
    return slot->GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // A finger press on `from`, a drag, and a release over `to` (over nothing when null).
  void DragSlot(const Slot* from, const Slot* to) const {
    const Vector2 start = Center(from);
    // Both ends are computed before the press, because lifting an item can change the scene, as
    // with the backpack that hides the bag. The point (1200, 20) lies to the right of and below
    // the slot rows, which start at x 100 and y 100 and are 400 wide.
    const Vector2 end = to ? Center(to) : Vector2(1200, 20);
    events->PointerDown(start);
    // A short first move starts the drag. At 20 units from the center of a 64-unit cell the
    // pointer is still on the pressed slot.
    events->PointerMove(start + Vector2(20, 0));
    events->PointerMove(end);
    events->PointerUp(end);
  }
  void Tap(const Slot* slot) const {
    // Press and release without a move in between, so no drag starts.
    events->PointerDown(Center(slot));
    events->PointerUp(Center(slot));
  }

  // Declared first, so it is built before the other members and destroyed after them.
  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  std::shared_ptr<const ItemDatabase> db;
  // Not owned. The constructor body fills these in after the build, and they stay null until then.
  InventoryController* controller = nullptr;
  InventoryUIController* inventory = nullptr;
  CharacterUIController* character = nullptr;
  ItemDragHandler* drag = nullptr;
  InventoryStorage* storage = nullptr;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  PlayerEventHandler* player = nullptr;
};

}  // namespace drovanel::testing
