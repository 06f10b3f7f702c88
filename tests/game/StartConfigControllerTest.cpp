#include <gtest/gtest.h>

#include <string>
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
  const char* pocket;
  const char* mainTool;
  const char* error;  // a fragment of the one error expected, or null for none
};

const StartCase START_CASES[] = {
    {"AllButTheLastGoToTheInventoryTheLastToTheHand",
     {{"Stone", 3}, {"WaterBottle", 2}, {"Axe", 1}},
     true,
     "Stone 3 | WaterBottle 2 | - | -",
     "Axe",
     nullptr},
    {"ASingleEntryGoesStraightToTheHand", {{"Knife", 1}}, true, "- | - | - | -", "Knife", nullptr},
    {"AnEmptyListHandsOutNothing", {}, true, "- | - | - | -", "-", "lists no \"startItems\""},
    {"AnUnknownLastItemLeavesTheHandEmpty",
     {{"Stone", 2}, {"Ghost", 1}},
     true,
     "Stone 2 | - | - | -",
     "-",
     "\"Ghost\" is not in the item database"},
    {"ASecondStartHandsOutNothing", {{"Stone", 3}, {"Axe", 1}}, false, "- | - | - | -", "-", nullptr},
};

class StartItemsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartItemsTest, AreHandedOutOnceAtTheEndOfTheFirstFrame) {
  const StartCase& c = GetParam();
  testing::LogCapture log;
  testing::InventoryUIScene::Options options;
  options.startItems = true;
  options.startItemList = c.startItems;
  options.firstTime = c.firstTime;
  testing::InventoryUIScene scene(options);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
  EXPECT_EQ(scene.Content("Main Tool"), c.mainTool);
  EXPECT_FALSE(RpgData::IsFirstTime());
  EXPECT_EQ(log.Count(Console::Level::Error), c.error ? 1u : 0u);
  if (c.error) EXPECT_TRUE(log.Contains(Console::Level::Error, c.error));
  EXPECT_EQ(log.Contains(Console::Level::Info, "[StartConfigController]: Init first time items"), c.firstTime);
  // Later frames hand out nothing more.
  scene.world.Step(5);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
}

INSTANTIATE_TEST_SUITE_P(StartConfigController, StartItemsTest, ::testing::ValuesIn(START_CASES),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(StartConfigControllerWithoutScreens, KeepsTheFlagForTheNextStart) {
  testing::TestWorld world;
  AppModel::GameState().startConfig.startItems = {{"Stone", 1}};
  world.Create("Start").AddComponent<StartConfigController>();
  testing::LogCapture log;
  world.Step(2);
  EXPECT_TRUE(RpgData::IsFirstTime());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "wait for the next start"));
}

}  // namespace
}  // namespace drovanel
