// Cooking in the real game: the campfire beside where a new game wakes stands on the ground with a
// few logs in it, and the autoplay walks up, opens it, cooks two raw meat and takes the cooked
// meat, which the saved inventory then lists.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/NetworkUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "main/GameProcess.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"
#include "world/stations/Anvil.h"
#include "world/stations/BurnableItemInteractable.h"
#include "world/stations/OneItemInteractable.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

TEST(CookTest, TheCampfireStandsOnTheGroundNearTheStartWithLogsInIt) {
  NetworkUtils::SetServerOverride("http://127.0.0.1:9");
  {
    testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
    ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
    world.Step();
    GameObject* campfire = world->Find("Campfire");
    ASSERT_NE(campfire, nullptr);
    auto* fire = campfire->GetComponent<BurnableItemInteractable>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->WorkstationName(), "Campfire");
    ASSERT_TRUE(fire->FuelHolder().HasItem());
    EXPECT_EQ(fire->FuelHolder().CurrentItem()->Name(), "Log");
    EXPECT_EQ(fire->FuelHolder().CurrentItem()->CurrentInStack(), 3);
    Physics::SyncTransforms();
    const Vector3 base = campfire->GetTransform().Position();
    const auto ground = Physics::Raycast(base + Vector3(0, 50, 0), {0, -1, 0}, 100,
                                         LayerMask::GetMask({"TerrainLayer"}), QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(base.y, ground->point.y, 0.1f);
    GameObject* player = world->Find("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 away = base - player->GetTransform().Position();
    EXPECT_LT(std::hypot(away.x, away.z), 12) << "a few steps from the start";
  }
  NetworkUtils::SetServerOverride("");
}

// The buildable database places the stations by these template names.
TEST(CookTest, EveryStationTemplateBuildsItsStation) {
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  struct Case {
    const char* name;
    const char* workstation;  // empty for the anvil
  };
  for (const Case& c :
       {Case{"Campfire", "Campfire"}, Case{"Furnace", "Furnace"}, Case{"Anvil", ""}, Case{"DryingRack", "DryingRack"},
        Case{"TanningRack", "TanningRack"}, Case{"RainCollector", "RainCollector"}}) {
    GameObject* piece = world->Scenes().Instantiate(c.name);
    ASSERT_NE(piece, nullptr) << c.name;
    if (const std::string kind = c.workstation; kind.empty()) {
      EXPECT_NE(piece->GetComponent<Anvil>(), nullptr) << c.name;
    } else if (auto* fire = piece->GetComponent<BurnableItemInteractable>()) {
      EXPECT_EQ(fire->WorkstationName(), kind);
    } else {
      auto* rack = piece->GetComponent<OneItemInteractable>();
      ASSERT_NE(rack, nullptr) << c.name;
      EXPECT_EQ(rack->WorkstationName(), kind);
    }
  }
  world.Step();
  // Only the island's own campfire comes with logs: a built one starts empty.
  for (const BurnableItemInteractable* fire : world->FindObjectsOfType<BurnableItemInteractable>())
    EXPECT_FALSE(fire->FuelHolder().HasItem()) << fire->Object().Name();
}

TEST(CookTest, TheAutoplayCooksRawMeatAtTheCampfire) {
  testing::TempDir data;
  ASSERT_TRUE(testing::SkipTheOpeningScreens(data.Path()));
  const RunResult run =
      Drovanel("--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
               "' --config-server http://127.0.0.1:9 --autoplay --seconds 150");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("autoplay: cook: cooked 2 raw meat at Campfire into 2 cooked meat"), std::string::npos)
      << run.output;
  const std::string list = Drovanel("inventory --data-dir '" + data.Path() + "'").output;
  EXPECT_TRUE(std::regex_search(list, std::regex("\tCookedMeat\t2\t"))) << list;
  // Five raw meat at the start, two of them cooked; a creature's body looted on the way may add some.
  std::smatch raw;
  ASSERT_TRUE(std::regex_search(list, raw, std::regex("\tRawMeat\t(\\d+)\t"))) << list;
  int looted = 0;
  static const std::regex body(R"(looted the \w+'s body: took (\d+) items?)");
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), body), end; it != end; ++it)
    looted += std::stoi((*it)[1]);
  EXPECT_GE(std::stoi(raw[1]), 3) << list;
  EXPECT_LE(std::stoi(raw[1]), 3 + looted) << list;
}

}  // namespace
}  // namespace drovanel
