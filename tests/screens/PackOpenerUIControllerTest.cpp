#include "screens/PackOpenerUIController.h"

#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "config/GameStateDto.h"
#include "core/RandomBits.h"
#include "items/GameController.h"
#include "items/ShopController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/PackSlot.h"
#include "screens/RewardItemsController.h"
#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// A pack window of six common slots, the three rarer ones and a strip of four rewards, on an
// inbox that holds `packs` of the pack "Crate".
class PackOpenerTest : public ::testing::Test {
 protected:
  void Build(int32_t packs, PackDto crate) {
    LocalStorage::SetBackend(nullptr);
    AppModel::ResetForTests();
    crate.Name = "Crate";
    AppModel::GameState().PackConfig().packs = {crate};
    SeedGameRandom(world.GetWorld(), 11);
    LocalStorage::SetBool(ShopController::IS_INBOX_INITED, true);
    LocalStorage::SetString(ShopController::INBOX_INVENTORY, R"([{"Id":3,"itemName":"Crate","itemCount":)" +
                                                                 std::to_string(packs) + R"(,"gameSku":""}])");
    LocalStorage::SetInt(ShopController::INBOX_ITEM_ORDER, 4);
    game = &world.Create("Game").AddComponent<GameController>();
    world->Services().Provide<GameController>(game);
    shop = &world.Create("Shop").AddComponent<ShopController>();
    GameObject& root = world.Create("PackWindow");
    GameObject& common = world.Create("Common", &root);
    for (int i = 0; i < 6; ++i) world.Create("Slot", &common).AddComponent<PackSlot>();
    GameObject& strip = world.Create("Rewards", &root);
    for (int i = 0; i < 4; ++i) world.Create("Reward", &strip).AddComponent<PackSlot>();
    rewards = &strip.AddComponent<RewardItemsController>();
    window = &root.AddComponent<PackOpenerUIController>();
    PackSlot& rare = world.Create("Rare", &root).AddComponent<PackSlot>();
    PackSlot& veryRare = world.Create("VeryRare", &root).AddComponent<PackSlot>();
    PackSlot& extremelyRare = world.Create("ExtremelyRare", &root).AddComponent<PackSlot>();
    window->SetSlots(&common, &rare, &veryRare, &extremelyRare, rewards);
    world.Step();
    ASSERT_TRUE(shop->Take(shop->InboxItems().front()));
    world.Step(2);
    ASSERT_TRUE(window->CanOpen());
  }
  void TearDown() override {
    AppModel::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }
  // The inbox a restarted game would read from the store now.
  std::vector<InboxItemDto> Reloaded() {
    return ReadInboxText(LocalStorage::GetString(ShopController::INBOX_INVENTORY, ""), 0).items;
  }

  static PackDto Crate(float rare = 0, float veryRare = 0, float extremelyRare = 0) {
    PackDto p;
    p.commonItems = {{"Stone", 2}, {"Meat", 1}, {"Log", 3}, {"Plank", 1}, {"Rope", 2}, {"Coal", 4}};
    p.rareItems = {{"Axe", 1}};
    p.veryRareItems = {{"Bow", 1}};
    p.extremelyRareItems = {{"Gun", 1}};
    p.rareChance = rare;
    p.veryRareChance = veryRare;
    p.extremelyRareChance = extremelyRare;
    return p;
  }

  testing::TestWorld world;
  GameController* game = nullptr;
  ShopController* shop = nullptr;
  PackOpenerUIController* window = nullptr;
  RewardItemsController* rewards = nullptr;
};

// The fix this window exists around: the rewards and the used pack are stored together before the
// first slot turns, so a game that ends anywhere in the reveal has the rewards and not the pack.
TEST_F(PackOpenerTest, TheRewardsAndTheUsedPackAreCommittedBeforeTheReveal) {
  Build(1, Crate(1.5f));
  const int32_t commits = game->Commits();
  ASSERT_TRUE(window->OnOpen());
  EXPECT_EQ(game->Commits(), commits + 1);
  EXPECT_TRUE(window->IsRevealing());
  const std::vector<InboxItemDto> stored = Reloaded();
  ASSERT_EQ(stored.size(), 2u) << "one common item and the rare one, which a chance of 1.5 always gives";
  EXPECT_EQ(stored[1], InboxItemDto(5, "Axe", 1, ""));
  for (const InboxItemDto& e : stored) EXPECT_NE(e.ItemName, "Crate");
  // Quitting halfway through the show stores nothing more.
  world.Step(60);
  window->Close();
  world.Step(300);
  EXPECT_EQ(Reloaded(), stored);
  EXPECT_EQ(game->Commits(), commits + 1);
}

// Six common slots: five lose (0.5 s each) and one wins (1 s); the rarer three lose at a chance
// of 0: 5 * 0.5 + 1 + 3 * 0.5 = 5 s of reveal.
TEST_F(PackOpenerTest, EachOpeningWinsOneCommonSlotAndTheRevealTakesItsTime) {
  Build(2, Crate());
  ASSERT_TRUE(window->OnOpen());
  EXPECT_FALSE(window->OnOpen()) << "no second opening during the reveal";
  world.Step(static_cast<int>(4.9f / testing::TestWorld::FRAME));
  EXPECT_TRUE(window->IsRevealing());
  world.Step(12);
  EXPECT_FALSE(window->IsRevealing());
  EXPECT_EQ(rewards->Counter(), 1);
  EXPECT_EQ(window->ItemCount(), 1);
  EXPECT_EQ(shop->FindEntry(3)->ItemCount, 1);
  // The next pack is dealt after 2 s; the last one leaves the inbox and the window offers more.
  ASSERT_TRUE(world.StepUntil([&] { return window->CanOpen(); }, 200));
  ASSERT_TRUE(window->OnOpen());
  EXPECT_EQ(shop->FindEntry(3), nullptr);
  world.Step(400);
  EXPECT_EQ(window->ItemCount(), 0);
  EXPECT_FALSE(window->CanOpen());
  EXPECT_EQ(shop->InboxItems().size(), 2u);
}

TEST_F(PackOpenerTest, ChancesAreClampedAndZeroNeverWins) {
  const struct {
    float chance;
    float draw;
    bool wins;
  } cases[] = {{0, 0, false}, {0.3f, 0.3f, true}, {0.3f, 0.31f, false}, {1.5f, 0.999f, true}, {-1, 0, false}};
  const SimpleItemDto axe{"Axe", 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    EXPECT_EQ(PackOpenerUIController::GetWithChance(axe, PackDto::ClampedChance(c.chance), c.draw).has_value(), c.wins);
  }
  EXPECT_FALSE(PackOpenerUIController::GetWithChance(std::nullopt, 1, 0).has_value());
}

// A pack that can yield nothing would be used up for nothing: it is refused (reported once) and
// stays in the inbox.
TEST_F(PackOpenerTest, APackThatCanYieldNothingIsNotOpened) {
  PackDto empty;
  empty.Name = "Empty";
  PackDto zero = Crate();
  zero.commonItems.clear();
  const struct {
    const char* name;
    PackDto pack;
    bool yields;
  } cases[] = {{"no items", empty, false}, {"rare chances of 0", zero, false}, {"a rare chance", Crate(0.1f), true}};
  for (const auto& c : cases) EXPECT_EQ(PackOpenerUIController::CanYield(c.pack, 6), c.yields) << c.name;

  Build(1, Crate());
  window->Close();
  AppModel::GameState().PackConfig().packs[0] = empty;
  AppModel::GameState().PackConfig().packs[0].Name = "Crate";
  testing::LogCapture log;
  EXPECT_FALSE(shop->Take(shop->InboxItems().front()));
  EXPECT_FALSE(shop->Take(shop->InboxItems().front()));
  EXPECT_EQ(log.CountContaining("can yield nothing"), 1u);
  EXPECT_EQ(shop->FindEntry(3)->ItemCount, 1);
}

TEST_F(PackOpenerTest, TheRewardStripWrapsAroundAfterItsLastSlot) {
  Build(1, Crate());
  rewards->Close();
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    const SimpleItemDto item{name, 1};
    rewards->Show(&item);
  }
  rewards->Show(nullptr);
  EXPECT_EQ(rewards->Counter(), 5);
  const std::vector<PackSlot*> slots = rewards->Object().GetComponentsInChildren<PackSlot>(true);
  EXPECT_EQ(slots[0]->Item()->itemName, "E");
  EXPECT_EQ(slots[1]->Item()->itemName, "B");
}

}  // namespace
}  // namespace drovanel
