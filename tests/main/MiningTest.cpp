// Mining in the real game: an input script walks a new player to the rock by the beach and holds
// Interact with the stone hatchet in hand; what it gathered is read from the saved inventory.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class MiningTest : public ::testing::Test {
 protected:
  std::string Game(const std::string& extra) {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  RunResult Inventory() { return Drovanel("inventory --data-dir '" + data.Path() + "'"); }
  // The count the saved inventory lists for `item` in `container` (summed over slots).
  static int Count(const std::string& list, const std::string& container, const std::string& item) {
    const std::regex line(container + "\t[0-9]+\t" + item + "\t([0-9]+)\t");
    int total = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), line); it != std::sregex_iterator(); ++it)
      total += std::stoi((*it)[1]);
    return total;
  }
  static float Durability(const std::string& list, const std::string& item) {
    std::smatch m;
    const std::regex line("Main Tool\t0\t" + item + "\t1\t([0-9.]+)");
    return std::regex_search(list, m, line) ? std::stof(m[1]) : -1.f;
  }

  testing::TempDir data;
};

// The rock to the left of where a new game wakes gives a stone on every landed swing (its only
// loot line always wins, and the hatchet's half yield rounds up to one), and every swing wears the
// hatchet by a point. The rock has 52 health against the hatchet's 11: five swings mine it out.
TEST_F(MiningTest, HoldingInteractAtTheRockWithTheHatchetPutsStoneInThePocket) {
  const std::string script = data.File("mine.json");
  std::ofstream(script) << R"([
    {"t": 0.5, "axis": "Mouse X", "value": -0.5}, {"t": 0.9, "axis": "Mouse X"},
    {"t": 1.0, "axis": "Vertical", "value": 1}, {"t": 1.3, "axis": "Vertical"},
    {"t": 2.5, "hold": "Interact"}, {"t": 9.0, "release": "Interact"}])";
  const RunResult run = Drovanel(Game("--autoplay --seconds 12 --input-script '" + script + "'"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("target=RockFlat"), std::string::npos) << run.output;
  const RunResult list = Inventory();
  ASSERT_EQ(list.exitCode, 0) << list.output;
  const int stone = Count(list.output, "Pocket", "Stone");
  const float swings = 120 - Durability(list.output, "StoneHatchet");
  EXPECT_GE(stone, 1) << list.output;
  EXPECT_FLOAT_EQ(static_cast<float>(stone), swings) << list.output;
  EXPECT_LE(stone, 5) << "a mined-out rock gives nothing more: " << list.output;
}

}  // namespace
}  // namespace drovanel
