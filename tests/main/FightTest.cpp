// Fighting at the training target in the real game: an input script that swings the hatchet in
// hand, and the autoplay's fight with the hatchet, a spear and a revolver, then its mining. What the blows did is
// read where a player would see it: the run's report, the saved inventory, the stored record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class FightTest : public ::testing::Test {
 protected:
  std::string Game(const std::string& extra) {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  RunResult Prefs(const std::string& args) { return Drovanel("prefs --data-dir '" + data.Path() + "' " + args); }
  RunResult Inventory() { return Drovanel("inventory --data-dir '" + data.Path() + "'"); }
  float StoredFloat(const std::string& key) {
    const RunResult value = Prefs("get " + key);
    EXPECT_EQ(value.exitCode, 0) << key << ": " << value.output;
    return value.exitCode == 0 ? std::stof(value.output) : -1.f;
  }
  // The least health the run's report says the training target fell to; -1 when it says none.
  static float TargetFellTo(const std::string& output) {
    std::smatch m;
    static const std::regex fell(R"(the training target fell to ([0-9.]+) of 300 health)");
    return std::regex_search(output, m, fell) ? std::stof(m[1]) : -1.f;
  }
  // The durability the saved inventory lists for the item in hand; -1 when it lists none.
  float DurabilityInHand(const std::string& item) {
    const RunResult list = Inventory();
    std::smatch m;
    const std::regex line("Main Tool\t0\t" + item + "\t1\t([0-9.]+)");
    return std::regex_search(list.output, m, line) ? std::stof(m[1]) : -1.f;
  }

  testing::TempDir data;
};

// A new game starts with the stone hatchet in hand and the training target ahead: turning a
// little right, stepping up and pressing Attack three times lands three blows, each taking the
// hatchet's damage off the target and a point off the hatchet.
TEST_F(FightTest, AnInputScriptSwingsTheHatchetAtTheTrainingTarget) {
  const std::string script = data.File("fight.json");
  std::ofstream(script) << R"([
    {"t": 0.5, "axis": "Mouse X", "value": 0.2}, {"t": 0.7, "axis": "Mouse X"},
    {"t": 1.0, "axis": "Vertical", "value": 1}, {"t": 1.6, "axis": "Vertical"},
    {"t": 2.5, "tap": "Attack", "duration": 0.05}, {"t": 3.8, "tap": "Attack", "duration": 0.05},
    {"t": 5.1, "tap": "Attack", "duration": 0.05}])";
  const RunResult run = Drovanel(Game("--autoplay --seconds 12 --input-script '" + script + "'"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Three blows of the hatchet's 11 (the target refills only 4 s after the last one).
  EXPECT_NEAR(TargetFellTo(run.output), 300 - 3 * 11, 0.01f) << run.output;
  EXPECT_FLOAT_EQ(DurabilityInHand("StoneHatchet"), 117) << Inventory().output;
}

// The autoplay's fight lands blows with each weapon, and the thrown spear and the shots raise the
// player's projectile and firearm mastery in the stored record.
TEST_F(FightTest, TheAutoplayFightsWithTheHatchetASpearAndARevolver) {
  const RunResult run = Drovanel(Game("--autoplay --seconds 45"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::smatch m;
  const std::regex summary(R"(autoplay: fight: melee (\d+) hits?, spear (\d+) hits?, firearm (\d+) hits?)");
  ASSERT_TRUE(std::regex_search(run.output, m, summary)) << run.output;
  EXPECT_GE(std::stoi(m[1]), 3) << "melee";
  EXPECT_GE(std::stoi(m[2]), 1) << "spear";
  EXPECT_GE(std::stoi(m[3]), 2) << "firearm";
  EXPECT_LT(TargetFellTo(run.output), 150) << run.output;
  EXPECT_GT(StoredFloat("ostrik_player_projectile_masterity"), 0);
  EXPECT_GT(StoredFloat("ostrik_player_hitscan_masterity"), 0);
  // Then it mined the rock beside the spawn point: the stone is in the pocket, and every weapon
  // is there exactly once, the hatchet back in hand (mining swaps tools in and out of the hand).
  ASSERT_TRUE(std::regex_search(run.output, m, std::regex(R"(gathered (\d+) stone from)"))) << run.output;
  EXPECT_GE(std::stoi(m[1]), 1);
  const std::string list = Inventory().output;
  for (const char* item : {"StoneHatchet", "Revolver", "WoodenSpear", "Cleaver"}) {
    const std::regex line(std::string("\t") + item + "\t");
    EXPECT_EQ(std::distance(std::sregex_iterator(list.begin(), list.end(), line), std::sregex_iterator()), 1)
        << item << " in\n"
        << list;
  }
  EXPECT_GT(DurabilityInHand("StoneHatchet"), 0) << list;
}

}  // namespace
}  // namespace drovanel
