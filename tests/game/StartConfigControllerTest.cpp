/*
 * Starts an inventory scene with a given list of starting items and compares what the containers
 * show, and what is logged, with the expected text. A table of cases covers the hand-out itself, a
 * second test carries the saved strings of one scene over into another, and a last one runs the
 * controller with no inventory screens. The stored first-time flag links them: it is cleared once
 * a start has gone through, even with an empty list, and kept when the screens are absent.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "screens/InventoryUIScene.h"
#include "game/StartConfigController.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// The first game scene of a player, with a given list of starting items.
struct StartCase {
  const char* name;
  std::vector<SimpleItemDto> startItems;
  bool firstTime;
  // The slots in order, split by " | ": "-" is an empty slot, "Stone 3" an item with its count,
  // and a bare name such as "Axe" a single item.
  const char* pocket;
  const char* mainTool;
  std::vector<const char*> errors;  // a fragment of each error expected
};

// The last entry is the one meant for the hand. With {"Axe", 3} one axe goes to the hand and the
// other two take a pocket slot each. An entry that is left out does not stop the ones after it: of
// Ghost 1, Stone -2, Log 0, Stone 2, Axe 1, the pocket gets Stone 2 and the hand the axe.
const StartCase START_CASES[] = {
    {"AllButTheLastGoToTheInventoryTheLastToTheHand",
     {{"Stone", 3}, {"WaterBottle", 2}, {"Axe", 1}},
     true,
     "Stone 3 | WaterBottle 2 | - | -",
     "Axe",
     {}},
    {"ASingleEntryGoesStraightToTheHand", {{"Knife", 1}}, true, "- | - | - | -", "Knife", {}},
    {"AnEmptyListHandsOutNothing", {}, true, "- | - | - | -", "-", {"lists no \"startItems\""}},
    {"AnUnknownLastItemLeavesTheHandEmpty",
     {{"Stone", 2}, {"Ghost", 1}},
     true,
     "Stone 2 | - | - | -",
     "-",
     {"\"Ghost\" is not in the item database"}},
    {"ALastItemThatIsNoToolGoesToTheInventory",
     {{"Stone", 3}, {"WaterBottle", 2}},
     true,
     "Stone 3 | WaterBottle 2 | - | -",
     "-",
     {}},
    {"UnknownItemsAndCountsBelowOneAreLeftOutEachWithAnError",
     {{"Ghost", 1}, {"Stone", -2}, {"Log", 0}, {"Stone", 2}, {"Axe", 1}},
     true,
     "Stone 2 | - | - | -",
     "Axe",
     {"[0] \"Ghost\" is not in the item database", "[1] \"Stone\" has the count -2",
      "[2] \"Log\" has the count 0"}},
    {"ToolsBeyondOneStackGoToTheInventory", {{"Axe", 3}}, true, "Axe | Axe | - | -", "Axe", {}},
    {"ASecondStartHandsOutNothing", {{"Stone", 3}, {"Axe", 1}}, false, "- | - | - | -", "-", {}},
};

class StartItemsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartItemsTest, AreHandedOutOnceAtTheEndOfTheFirstFrame) {
  const StartCase& c = GetParam();
  // Created before the scene, because the hand-out and its messages happen while the scene is
  // being constructed; the contents are read with no step in between.
  testing::LogCapture log;
  testing::InventoryUIScene::Options options;
  options.startItems = true;
  options.startItemList = c.startItems;
  options.firstTime = c.firstTime;
  testing::InventoryUIScene scene(options);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
  EXPECT_EQ(scene.Content("Main Tool"), c.mainTool);
  EXPECT_FALSE(RpgData::IsFirstTime());
  // The exact count makes an additional, unlisted error fail the case too, which the search for
  // fragments below would miss.
  EXPECT_EQ(log.Count(Console::Level::Error), c.errors.size());
  for (const char* error : c.errors) EXPECT_TRUE(log.Contains(Console::Level::Error, error)) << error;
  EXPECT_EQ(log.Contains(Console::Level::Info, "[StartConfigController]: Init first time items"), c.firstTime);
  // Later frames hand out nothing more.
  scene.world.Step(5);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
}

INSTANTIATE_TEST_SUITE_P(StartConfigController, StartItemsTest, ::testing::ValuesIn(START_CASES),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// What the first start hands out is saved where the next start takes it back without a word,
// whatever the last entry is.
TEST(StartConfigController, TheHandedOutItemsLoadBackAtTheNextStart) {
  for (const std::vector<SimpleItemDto>& items : std::vector<std::vector<SimpleItemDto>>{
           {{"Stone", 3}, {"WaterBottle", 2}}, {{"Log", 4}, {"Knife", 1}}, {{"Helmet", 1}}, {{"Axe", 2}}}) {
    SCOPED_TRACE(items.back().itemName);
    std::vector<std::pair<std::string, std::string>> saved;
    std::map<std::string, std::string> contents;
    {
      testing::InventoryUIScene::Options options;
      options.startItems = true;
      options.startItemList = items;
      testing::InventoryUIScene scene(options);
      // Quit comes before the storage is read, so the strings are those a closed game leaves
      // behind. They and the shown contents are copied out because this scene is gone by the time
      // the next one is built.
      scene.world->Quit();
      for (const char* key : {"pocket_inventory", "bag_inventory", "cloth_inventory", "tools_inventory"})
        saved.emplace_back(key, LocalStorage::GetString(key));
      for (const char* c : {"Pocket", "Bag", "Main Tool", "Head Equipment"}) contents[c] = scene.Content(c);
    }
    testing::LogCapture log;
    testing::InventoryUIScene::Options next;
    // Not a first start, so nothing is handed out and whatever the containers show must come from
    // the saved strings.
    next.firstTime = false;
    next.saved = saved;
    testing::InventoryUIScene scene(next);
    EXPECT_EQ(log.Count(Console::Level::Error), 0u);
    for (const auto& [container, content] : contents) EXPECT_EQ(scene.Content(container), content) << container;
  }
}

TEST(StartConfigControllerWithoutScreens, KeepsTheFlagForTheNextStart) {
  testing::TestWorld world;
  // One valid item, so that the error expected below cannot be the one about an empty list.
  AppModel::GameState().startConfig.startItems = {{"Stone", 1}};
  world.Create("Start").AddComponent<StartConfigController>();
  testing::LogCapture log;
  world.Step(2);
  EXPECT_TRUE(RpgData::IsFirstTime());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "wait for the next start"));
}

}  // namespace
}  // namespace drovanel
