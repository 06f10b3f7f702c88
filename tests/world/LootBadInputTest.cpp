// Bad loot in the scene's content: each problem is reported once, naming the bundle or chest and
// what is wrong, and the rest of it still loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/LogCapture.h"
#include "world/LootObject.h"
#include "world/LootScene.h"
#include "world/ManyItemsPickup.h"

namespace drovanel {
namespace {

using testing::LootScene;

// A bundle with one bad line among good ones keeps the good ones and says which line was bad.
TEST(LootBadInputTest, ABundlesBadLootLinesAreReportedOnceEachAndLeftOut) {
  struct Case {
    const char* name;
    LootItem bad;
    const char* said;  // a fragment of the error
  };
  const Case cases[] = {
      {"unknown item", {"Unobtainium", 1, 1, 1}, "the unknown item \"Unobtainium\""},
      {"chance above 1", {"Stone", 1.5f, 1, 1}, "outside 0..1"},
      {"chance below 0", {"Stone", -0.1f, 1, 1}, "outside 0..1"},
      {"chance not a number", {"Stone", NAN, 1, 1}, "outside 0..1"},
      {"min above max", {"Stone", 1, 4, 2}, "run from 4 down to 2"},
  };
  for (const Case& c : cases) {
    LootScene scene;
    testing::LogCapture log;
    GameObject& go = scene.world.Create("Fibre heap");
    ManyItemsPickup& bundle = go.AddComponent<ManyItemsPickup>();
    bundle.m_Loot = {{"Stone", 1, 1, 1}, c.bad, {"Axe", 1, 1, 1}};
    scene.world.Step(3);
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << c.name;
    EXPECT_TRUE(log.Contains(Console::Level::Error, "Bundle \"Fibre heap\"")) << c.name;
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.said)) << c.name;
    ASSERT_EQ(bundle.m_Loot.size(), 2u) << c.name;
    EXPECT_EQ(bundle.m_Loot[0].m_ItemName, "Stone");
    EXPECT_EQ(bundle.m_Loot[1].m_ItemName, "Axe");
    EXPECT_EQ(bundle.Pickup(*scene.inventory, scene.player), 2) << c.name << ": the good lines still give";
  }
}

// A chest asking for more starting items than it has slots fills its slots and reports the rest;
// a starting item the database does not know leaves its slot empty, reported, and the others fill.
TEST(LootBadInputTest, AChestsStartingItemsBeyondItsSlotsOrUnknownAreReportedAndTheRestLoads) {
  struct Case {
    const char* name;
    int32_t capacity;
    std::vector<ItemToGenerate> items;
    const char* said;
    size_t filled;
  };
  const Case cases[] = {
      {"more items than slots",
       2,
       {{false, "Stone", 2}, {false, "Axe", 1}, {false, "Stone", 1}},
       "asks for 3 starting items and m_Capacity gives 2 slots",
       2},
      {"unknown item",
       3,
       {{false, "Stone", 2}, {false, "Unobtainium", 1}, {false, "Axe", 1}},
       "starting item 1 names the unknown item \"Unobtainium\"",
       2},
  };
  for (const Case& c : cases) {
    LootScene scene;
    testing::LogCapture log;
    GameObject& go = scene.world.Create("Beach chest");
    go.SetActive(false);
    LootObject& chest = go.AddComponent<LootObject>();
    chest.m_Capacity = c.capacity;
    chest.m_InitialItems = c.items;
    go.SetActive(true);
    scene.world.Step();
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << c.name;
    EXPECT_TRUE(log.Contains(Console::Level::Error, "Chest \"Beach chest\"")) << c.name;
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.said)) << c.name;
    size_t filled = 0;
    for (const auto& holder : chest.ItemHolders()) filled += holder->HasItem() ? 1 : 0;
    EXPECT_EQ(filled, c.filled) << c.name;
    EXPECT_EQ(chest.ItemHolders()[0]->CurrentItem()->Name(), "Stone") << c.name;
  }
}

}  // namespace
}  // namespace drovanel
