/*
 * Runs the crafting screen inside a small inventory scene and checks what it lists, teaches,
 * crafts, refuses and resets. The fixture records learned blueprints, hooks up a fake shop and an
 * experience handler, instantiates the screen, runs a frame and only then fetches the controller.
 * Tests act through that controller and read the outcome from RpgData, the containers, the details
 * panel, the dialog and the log. Crafting takes simulated time, so a test has to step the world
 * between asking for a craft and checking its result.
 */
#include "screens/CraftingUIController.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/IShopScreen.h"
#include "platform/scene/SceneManager.h"
#include "screens/BlueprintSlot.h"
#include "screens/CraftingDetailsUIController.h"
#include "screens/CraftingDialog.h"
#include "screens/InventoryUIScene.h"
#include "items/CraftingTexts.h"
#include "testkit/LogCapture.h"

namespace drovanel::testing {
namespace {

// Stone (stack 5) and Log; Rope (level 1, 7 points) from 2 stones and a log, Spear (level 1, 8
// points) from 2 logs, Hut (level 3); two broken recipes; the coin; the backpack for the bag.
std::shared_ptr<const ItemDatabase> CraftingDatabase() {
  // "Nothing" has an empty ingredient list and "Loop" needs itself, which are the two ways a
  // recipe is broken here. Hut stands before Spear although it unlocks at level 3 and Spear at
  // level 1, so a list in database order can be told from one sorted by level.
  return DatabaseFrom(R"({"categories": [
    {"name": "Resources", "items": [{"name": "Stone", "stackSize": 5}, {"name": "Log", "stackSize": 20}, {"name": "Coin"},
      {"name": "Rope", "stackSize": 5, "isCraftable": true,
       "recipe": {"duration": 2, "requiredItems": [{"name": "Stone", "amount": 2}, {"name": "Log", "amount": 1}]},
       "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}, {"name": "Learn Points", "type": "Int", "value": 7}]},
      {"name": "Hut", "isCraftable": true, "recipe": {"duration": 2, "requiredItems": [{"name": "Log", "amount": 9}]},
       "properties": [{"name": "Unlock Level", "type": "Int", "value": 3}, {"name": "Learn Points", "type": "Int", "value": 1}]},
      {"name": "Spear", "isCraftable": true, "recipe": {"duration": 2, "requiredItems": [{"name": "Log", "amount": 2}]},
       "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}, {"name": "Learn Points", "type": "Int", "value": 8}]},
      {"name": "Nothing", "isCraftable": true, "recipe": {"duration": 2, "requiredItems": []},
       "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}, {"name": "Learn Points", "type": "Int", "value": 1}]},
      {"name": "Loop", "isCraftable": true, "recipe": {"duration": 2, "requiredItems": [{"name": "Loop", "amount": 1}]},
       "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}, {"name": "Learn Points", "type": "Int", "value": 1}]}]},
    {"name": "Backpacks", "items": [{"name": "Backpack"}]}]})");
}

class FakeShop : public Component, public IShopScreen {
 public:
  // Each request is recorded and accepted, so a test can compare the whole history; an empty list
  // means the shop was not asked.
  bool OpenShop(ShopCategory category) override {
    opened.push_back(category);
    return true;
  }
  std::vector<ShopCategory> opened;
};

// The inventory screens of the game in small, the game's crafting screen over them, a shop,
// and a player whose experience requests are recorded.
class CraftingScreenTest : public ::testing::Test {
 protected:
  // Blueprints that count as learned before the screen starts have to come in through this
  // parameter, because the screen is created further down in this same constructor. A test body
  // would be too late for them.
  explicit CraftingScreenTest(const std::vector<std::string>& learnedBefore = {}) {
    for (const std::string& name : learnedBefore) RpgData::LearnBlueprint(name);
    shop = &scene.world.Create("Shop").AddComponent<FakeShop>();
    scene.player->IncreaseXp.SetTryer([this](const int32_t& xp) {
      xpRequests.push_back(xp);
      return true;
    });
    scene.world->Scenes().Instantiate("CraftingScreen", &scene.canvas->Object());
    scene.world.Step();
    screen = CraftingUIController::I();
  }

  // Gives null when no slot shows the item. Tests use the result unchecked, so they may only ask
  // for names that the screen lists.
  BlueprintSlot* SlotOf(const std::string& name) const {
    for (BlueprintSlot* slot : screen->Slots())
      if (slot->Item()->Name() == name) return slot;
    return nullptr;
  }
  // This only starts the craft. Ingredients and product change hands later, so a test follows it
  // with Seconds.
  void CraftNow(const std::string& name) {
    screen->Select(SlotOf(name));
    screen->Craft();
  }
  // Time passes in frames of a quarter second: 1.25 becomes 5 frames and 0.5 becomes 2. Other
  // values are rounded to whole frames, so 1.1 gives 4 frames, which is 1.0 second.
  void Seconds(float seconds) { scene.world.Step(static_cast<int>(std::lround(seconds * 4)), 0.25f); }
  CraftingDetailsUIController& Details() const { return *screen->Details(); }

  // Declared ahead of the scene, so it is built first and destroyed last and can catch what the
  // scene logs while it is set up.
  LogCapture log;
  InventoryUIScene scene{InventoryUIScene::Options{}, CraftingDatabase()};
  FakeShop* shop = nullptr;
  CraftingUIController* screen = nullptr;
  std::vector<int32_t> xpRequests;
};

TEST_F(CraftingScreenTest, ListsSoundBlueprintsByUnlockLevelAndReportsEachBrokenRecipeOnce) {
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> names;
  for (const BlueprintSlot* slot : screen->Slots()) names.push_back(slot->Item()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Rope", "Spear", "Hut"}));
  EXPECT_EQ(log.CountContaining("The blueprint of Nothing is left out"), 1u);
  EXPECT_EQ(log.CountContaining("The blueprint of Loop is left out"), 1u);
  EXPECT_TRUE(SlotOf("Hut")->IsLocked());
  EXPECT_TRUE(SlotOf("Rope")->ShowsLearnSign());
  // Three blueprints are listed but only two count: Rope and Spear can be learned at level 1,
  // while Hut is still locked.
  EXPECT_EQ(screen->UnlearnedRecipesCount(), 2);
}

// Learning with 7 points: a blueprint of 7 is learned (0 left), one of 8 is not.
struct LearnCase {
  const char* item;
  bool learned;
  int32_t pointsLeft;
};
class CraftingLearnTest : public CraftingScreenTest, public ::testing::WithParamInterface<LearnCase> {};

TEST_P(CraftingLearnTest, SpendsThePointsOnlyWhenTheyCoverThePrice) {
  RpgData::LearnPoints().Set(7);
  screen->Select(SlotOf(GetParam().item));
  screen->Learn();
  EXPECT_EQ(RpgData::IsLearned(GetParam().item), GetParam().learned);
  EXPECT_EQ(RpgData::LearnPoints().Get(), GetParam().pointsLeft);
  EXPECT_EQ(Details().CraftButtonShown(), GetParam().learned);
  // The notification is checked only for the refused purchase; for Spear the 7 points are one
  // short of its price of 8.
  if (!GetParam().learned) EXPECT_EQ(Details().Notification(), CraftingText("NotEnoughLearningPointsKey"));
}
INSTANTIATE_TEST_SUITE_P(Prices, CraftingLearnTest,
                         ::testing::Values(LearnCase{"Rope", true, 0}, LearnCase{"Spear", false, 7}));

// Rope needs two stones and a log. The pocket gives its only stone and its log, and the missing
// stone comes from the bag, which goes from 4 to 3. The emptied first pocket slot then takes the
// rope.
TEST_F(CraftingScreenTest, CraftingTakesThePocketFirstThenTheBagAndAsksForExperience) {
  RpgData::LearnBlueprint("Rope");
  RpgData::IsWearingBackPack().Set(true);
  scene.Put("Pocket", 0, "Stone", 1);
  scene.Put("Pocket", 1, "Log", 1);
  scene.Put("Bag", 0, "Stone", 4);
  CraftNow("Rope");
  EXPECT_EQ(scene.Content("Pocket"), "Stone | Log | - | -");  // nothing taken before the second is up
  Seconds(1.25f);
  EXPECT_EQ(scene.Content("Pocket"), "Rope | - | - | -");
  EXPECT_EQ(scene.Content("Bag"), "Stone 3 | - | -");
  EXPECT_EQ(xpRequests, std::vector<int32_t>{CraftingUIController::XP_PER_CRAFT});
  EXPECT_EQ(Details().Notification(), CraftingText("AddedToInventoryKey"));
}

TEST_F(CraftingScreenTest, InputsDroppedDuringTheSecondAbortTheCraftAndNothingIsTaken) {
  RpgData::LearnBlueprint("Rope");
  scene.Put("Pocket", 0, "Stone", 2);
  scene.Put("Pocket", 1, "Log", 1);
  CraftNow("Rope");
  // Two frames leave the craft unfinished, so the log disappears while it is running. The full
  // second after that carries it past its end.
  Seconds(0.5f);
  scene.Holder("Pocket", 1).SetItem(nullptr);  // the log is dropped while the bar fills
  Seconds(1);
  // Both stones are still there, so the inputs are checked as a whole at the end before the first
  // one is taken.
  EXPECT_EQ(scene.Content("Pocket"), "Stone 2 | - | - | -");
  EXPECT_TRUE(xpRequests.empty());
  EXPECT_EQ(Details().Notification(), CraftingText("NotEnoughResourcesToCraftKey"));
}

// A rope stack holds 5, so the product would bring the 4 ropes to exactly 5. The other slots can't
// help: taking one log and two stones leaves 4 logs and 3 stones, which frees no slot.
TEST_F(CraftingScreenTest, AProductThatWouldOnlyFillTheLastStackExactlyIsRefusedAsAFullInventory) {
  RpgData::LearnBlueprint("Rope");
  scene.Put("Pocket", 0, "Rope", 4);
  scene.Put("Pocket", 1, "Log", 5);
  scene.Put("Pocket", 2, "Stone", 5);
  scene.Put("Pocket", 3, "Stone", 5);
  CraftNow("Rope");
  Seconds(1.5f);
  EXPECT_TRUE(screen->Dialog()->IsOpen());
  EXPECT_EQ(screen->Dialog()->Current().Title, CraftingText("InventoryIsFullTitleKey"));
  EXPECT_EQ(scene.Content("Pocket"), "Rope 4 | Log 5 | Stone 5 | Stone 5");
  EXPECT_TRUE(xpRequests.empty());
}

// Resetting 3 spent points: with exactly 3 coins the shop opens on its coins page and nothing
// changes; with 4 the points come back for 3 coins and the blueprints are forgotten.
struct ResetCase {
  int32_t coins;
  bool reset;
};
class CraftingResetTest : public CraftingScreenTest, public ::testing::WithParamInterface<ResetCase> {};

// Spent points are the total minus what is left, 10 - 7 = 3, and each costs a coin. A balance of 3
// is refused because it has to exceed the price; a balance of 4 leaves 1 coin.
TEST_P(CraftingResetTest, AnEqualBalanceIsNotEnough) {
  RpgData::TotalLearnPoints().Set(10);
  RpgData::LearnPoints().Set(7);
  RpgData::LearnBlueprint("Rope");
  RpgData::Coins().Set(GetParam().coins);
  screen->OnResetLearnPoints();
  ASSERT_TRUE(screen->Dialog()->IsOpen());
  // Asking for the reset only opens the dialog; the balance is judged and the points are changed
  // on confirmation.
  screen->Dialog()->Confirm();
  EXPECT_EQ(RpgData::IsLearned("Rope"), !GetParam().reset);
  EXPECT_EQ(RpgData::LearnPoints().Get(), GetParam().reset ? 10 : 7);
  EXPECT_EQ(RpgData::Coins().Get(), GetParam().reset ? GetParam().coins - 3 : GetParam().coins);
  EXPECT_EQ(shop->opened,
            GetParam().reset ? std::vector<ShopCategory>{} : std::vector<ShopCategory>{ShopCategory::Money});
}
INSTANTIATE_TEST_SUITE_P(Balances, CraftingResetTest, ::testing::Values(ResetCase{3, false}, ResetCase{4, true}));

class CraftingStaleBlueprintTest : public CraftingScreenTest {
 protected:
  // "Catapult" is not in the database, which makes it a blueprint learned for an item that no
  // longer exists.
  CraftingStaleBlueprintTest() : CraftingScreenTest({"Rope", "Catapult"}) {}
};

TEST_F(CraftingStaleBlueprintTest, ALearnedBlueprintOfAVanishedItemIsReportedOnceAndKept) {
  EXPECT_EQ(log.CountContaining("The learned blueprint Catapult names no craftable item"), 1u);
  EXPECT_TRUE(RpgData::IsLearned("Catapult"));
  EXPECT_TRUE(RpgData::IsLearned("Rope"));
  // The stale blueprint adds no slot; these are the three sound recipes.
  EXPECT_EQ(screen->Slots().size(), 3u);
}

}  // namespace
}  // namespace drovanel::testing
