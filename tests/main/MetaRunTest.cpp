// The meta-game as the executable plays it: the first start's sign-in, and the daily reward
// claimed through the calendar's own button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class MetaRunTest : public ::testing::Test {
 protected:
  std::string Game(const std::string& contentDir, const std::string& extra) {
    return "--headless --content-dir '" + contentDir + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  testing::TempDir data;
};

// A first start whose account service cannot be used still reaches the island, and the device is
// left to sign in at a later start.
TEST_F(MetaRunTest, AFirstStartWithoutTheAccountServiceGoesOnOffline) {
  testing::TempDir content;
  std::filesystem::copy(DROVANEL_GAME_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  std::ofstream(content.Path() + "/AuthSettings.json")
      << R"({"localService": {"answerSeconds": 0, "dependencyStatus": "UnavailableOther"}})";
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);

  const RunResult run = Drovanel(Game(content.Path(), "--seconds 20"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("[AuthContext]: Could not resolve all Firebase dependencies: UnavailableOther")) << run.output;
  EXPECT_TRUE(run.Has("[AuthContext]: Playing offline")) << run.output;
  EXPECT_FALSE(run.Has("Auth ok")) << run.output;
  EXPECT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  const RunResult verified = Drovanel(Prefs("get auth_verified"));
  EXPECT_FALSE(verified.Has("true")) << verified.output;
}

// On a fresh data folder the autoplay declines the tutorial, the calendar opens once its video has
// loaded in the game's time, and the claim is clicked on the calendar; the next start offers nothing.
TEST_F(MetaRunTest, TheAutoplayClaimsTheDailyRewardThroughTheCalendarOncePerDay) {
  const RunResult first = Drovanel(Game(DROVANEL_GAME_CONTENT_DIR, "--autoplay --seed 1 --seconds 16"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(first.Has("autoplay: meta over: declined the tutorial; claimed day 1 of 7 with the calendar's button"))
      << first.output;
  EXPECT_TRUE(first.Has("Saved (daily reward claimed)")) << first.output;

  const RunResult second = Drovanel(Game(DROVANEL_GAME_CONTENT_DIR, "--autoplay --seed 1 --seconds 16"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_FALSE(second.Has("claimed day")) << second.output;
  EXPECT_TRUE(second.Has("autoplay: meta over: the calendar stayed shut")) << second.output;
}

}  // namespace
}  // namespace drovanel
