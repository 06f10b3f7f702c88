/*
 * Holds the generated default game state against the checked-in GameState.json and against
 * expected values. The state is built from a seed that affects only the item counts of some packs,
 * so the tests check those counts by range over several seeds and the rest by exact value. The
 * provider names in the state are also looked up in the registries of built-in providers, which
 * ties the data to the code that must serve it.
 */
#include "config/DefaultGameState.h"

#include <gtest/gtest.h>

#include "services/IAdProvider.h"
#include "services/IAnalyticsProvider.h"

#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <string>

#include "app/AppModel.h"
#include "config/GameStateJson.h"
#include "platform/system/AppInfo.h"

namespace drovanel {
namespace {

// Binary mode keeps line endings as they are, since the text is compared byte for byte. A file
// that cannot be opened gives an empty string, which the caller has to check for.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DefaultGameStateTest, CheckedInDocumentIsWhatTheGeneratorWrites) {
  const std::string shipped = ReadFile(std::string(DROVANEL_GAME_CONTENT_DIR) + "/GameState.json");
  ASSERT_FALSE(shipped.empty()) << "content/GameState.json is missing";
  EXPECT_EQ(shipped, AppModel::GenerateJson())
      << "regenerate it: build and run the generate_gamestate tool";
}

TEST(DefaultGameStateTest, SameSeedSameDocument) {
  EXPECT_EQ(ToJsonText(BuildDefaultGameState(7)), ToJsonText(BuildDefaultGameState(7)));
}

TEST(DefaultGameStateTest, RangedPackCountsStayInTheirRangesAndOnlyTheyDependOnTheSeed) {
  // Ranges include the lower and exclude the upper bound.
  struct Range {
    int32_t lower, upper;
  };
  // A pack that is not listed here must hold exactly one of each item, whatever the seed. A new
  // pack with random counts therefore needs a row, or its first count above 1 fails the test.
  const std::map<std::string, Range> ranged = {{"SimplePack", {1, 9}},    {"InventoryPack", {1, 9}},
                                               {"SomeFoodPack", {1, 9}},  {"LotOfFoodPack", {10, 19}},
                                               {"GunsPack", {1, 4}},      {"ToolsPack", {1, 9}}};
  std::set<int32_t> seen;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const GameStateDto state = BuildDefaultGameState(seed);
    for (const PackDto& pack : state.packsConfig.packs) {
      auto it = ranged.find(pack.Name);
      for (const SimpleItemDto& item : pack.commonItems) {
        if (it == ranged.end()) {
          EXPECT_EQ(item.itemCount, 1) << pack.Name << " " << item.itemName;
          continue;
        }
        EXPECT_GE(item.itemCount, it->second.lower) << pack.Name << " " << item.itemName;
        EXPECT_LT(item.itemCount, it->second.upper) << pack.Name << " " << item.itemName;
        // Only the packs drawing from 1 to 8 are gathered. The 10 to 18 of LotOfFoodPack would add
        // values the final set does not have, and GunsPack reaches only 3.
        if (it->second.lower == 1 && it->second.upper == 9) seen.insert(item.itemCount);
      }
    }
    // With the packs blanked on both sides, the states of two seeds, such as 1 and 101, must be
    // equal. Any other table that started to depend on the seed would show up here.
    GameStateDto withoutPacks = state;
    withoutPacks.packsConfig = {};
    GameStateDto other = BuildDefaultGameState(seed + 100);
    other.packsConfig = {};
    EXPECT_EQ(withoutPacks, other);
  }
  // Hundreds of draws of 1..8 cover the whole range.
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(DefaultGameStateTest, TablesHaveEveryRowInOrder) {
  const GameStateDto state = BuildDefaultGameState(DEFAULT_GAMESTATE_SEED);
  ASSERT_EQ(state.meleeConfig.melees.size(), 16u);
  EXPECT_EQ(state.meleeConfig.melees.front().name, "BareHands");
  EXPECT_EQ(state.meleeConfig.melees.back().name, "Machete");
  ASSERT_EQ(state.spearsConfig.spears.size(), 3u);
  ASSERT_EQ(state.hitscanConfig.hitscans.size(), 4u);
  ASSERT_EQ(state.animalsConfig.animals.size(), 6u);
  ASSERT_EQ(state.mineableConfig.mineables.size(), 15u);
  EXPECT_EQ(state.mineableConfig.mineables.back().name, "PlantFiber");
  ASSERT_EQ(state.packsConfig.packs.size(), 9u);
  EXPECT_EQ(state.packsConfig.packs.back().Name, "ClothAndWeaponPack");
  EXPECT_EQ(state.packsConfig.packs.back().commonItems.size(), 15u);
  for (const PackDto& pack : state.packsConfig.packs) {
    // The f suffix matters: these are exact comparisons, and 0.3f is not equal to the double 0.3.
    EXPECT_EQ(pack.rareChance, 0.3f);
    EXPECT_EQ(pack.veryRareChance, 0.1f);
    EXPECT_EQ(pack.extremelyRareChance, 0.05f);
  }
  EXPECT_EQ(state.startConfig.startItems,
            (std::vector<SimpleItemDto>{{"Cleaver", 1}, {"RawMeat", 5}, {"WaterBottle", 3}, {"StoneHatchet", 1}}));
  EXPECT_EQ(state.inGameConfig.xpPerLevel, (std::vector<int32_t>{149, 249, 379, 529, 849, 1099, 1999}));
  // Stops the test here if the value is absent, because reading through an empty optional is
  // undefined.
  ASSERT_TRUE(state.playerConfig.hungerDepletion.has_value());
  EXPECT_EQ(state.playerConfig.hungerDepletion->depletionRate, 0.151f);
}

TEST(DefaultGameStateTest, ServiceRecordsNameTheSceneLoadedOccasionAndProvidersThatExist) {
  const GameStateDto state = BuildDefaultGameState(DEFAULT_GAMESTATE_SEED);
  bool sceneLoaded = false;
  // The && binds before the |=, so one and the same tag must have both the name and a time above
  // zero; the result then stays true for the rest of the loop.
  for (const TagDto& tag : state.adConfig.enabledAdsTags) sceneLoaded |= tag.name == "SceneLoaded" && tag.time > 0;
  EXPECT_TRUE(sceneLoaded);
  ASSERT_TRUE(state.adConfig.providersManager.has_value());
  EXPECT_EQ(state.adConfig.providersManager->currentProviderAndroid, "LocalAdsProvider");
  // Comparing the name alone would still pass if the provider were renamed or dropped from the
  // registry, so it is looked up there too.
  EXPECT_TRUE(BuiltInAdProviders().Has(state.adConfig.providersManager->currentProviderAndroid));
  ASSERT_TRUE(state.analyticsConfig.providersManager.has_value());
  EXPECT_EQ(state.analyticsConfig.providersManager->currentProviderAndroid, "LocalAnalyticsProvider");
  EXPECT_TRUE(BuiltInAnalyticsProviders().Has(state.analyticsConfig.providersManager->currentProviderAndroid));
  EXPECT_FALSE(state.store.storeProducts.empty());
  EXPECT_EQ(state.outGameConfig.bundleId, AppInfo::Identifier());
  EXPECT_EQ(state.outGameConfig.appleId, "123456789");
  EXPECT_EQ(state.outGameConfig.apiServer.back() == '/', false);
}

}  // namespace
}  // namespace drovanel
