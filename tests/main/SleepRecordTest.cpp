// The sleeping bag as the respawn point across a restart: the record keeps where the player last
// slept, and a death in the next run brings the player back there.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

// The record says the player last slept beside a bag 10 m west of the start; the player comes
// back with 1 health and no water, so thirst kills within seconds. The autoplay's respawner
// presses the button, and the player stands at the bag, not at the start.
TEST(SleepRecord, ADeathAfterARestartRespawnsWhereThePlayerLastSlept) {
  testing::TempDir data;
  ASSERT_TRUE(testing::SkipTheOpeningScreens(data.Path()));
  const auto prefs = [&](const std::string& args) {
    const RunResult set = Drovanel("prefs --data-dir '" + data.Path() + "' set " + args);
    EXPECT_EQ(set.exitCode, 0) << args << ": " << set.output;
  };
  prefs("ostrik_player_last_sleep_position string '-10 1.5 -79.3'");
  prefs("ostrik_player_health float 1");
  prefs("ostrik_player_thirst float 0");
  const RunResult run =
      Drovanel("--headless --autoplay --seconds 14 --seed 1 --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) +
               "' --data-dir '" + data.Path() + "' --config-server http://127.0.0.1:9 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t respawned = run.output.find("autoplay: respawned");
  ASSERT_NE(respawned, std::string::npos) << run.output;
  std::smatch at;
  const std::string after = run.output.substr(respawned);
  ASSERT_TRUE(std::regex_search(after, at, std::regex(R"(pos=\(\s*(-?[0-9.]+),\s*-?[0-9.]+,\s*(-?[0-9.]+)\))")))
      << after;
  // Within the first report's second of walking from the bag; the start is 10 m away.
  EXPECT_NEAR(std::stof(at[1]), -10.f, 1.5f) << after;
  EXPECT_NEAR(std::stof(at[2]), -79.3f, 1.5f) << after;
}

}  // namespace
}  // namespace drovanel
