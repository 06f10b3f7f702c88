// The executable end to end: start-up flow, the prefs tool, a bad cache, a configuration server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <chrono>
#include <thread>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class GameRunTest : public ::testing::Test {
 protected:
  // A run of the game on the test's data folder; by default against a closed port, so no real
  // service is ever asked.
  std::string Game(const std::string& extra, const std::string& server = "http://127.0.0.1:9") {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server " + server + " " + extra;
  }
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  testing::TempDir data;
};

TEST_F(GameRunTest, FirstStartLoadsTheConfigurationThenTheIntro) {
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("[AppModel]: LoadGameState")) << run.output;
  EXPECT_FALSE(run.Has("Load from")) << "no cache yet";
  EXPECT_TRUE(run.Has("Activated scene \"LoadScene\""));
  EXPECT_TRUE(run.Has("Activated scene \"Intro\"")) << run.output;
  EXPECT_TRUE(run.Has("Server [http://127.0.0.1:9/api/config/")) << "the one download failed and said so";
  EXPECT_TRUE(std::filesystem::exists(data.File("prefs.db")));
  EXPECT_TRUE(std::filesystem::exists(data.File("drovanel.log")));
}

TEST_F(GameRunTest, WithTheIntroFlagClearedTheGameSceneLoads) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  EXPECT_FALSE(run.Has("Activated scene \"Intro\""));
}

TEST_F(GameRunTest, TheFirstGameHandsOutTheStartItemsAndTheNextRestoresThemWithoutMore) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult first = Drovanel(Game("--frames 300"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(first.Has("[StartConfigController]: Init first time items")) << first.output;
  const RunResult pocket = Drovanel(Prefs("get pocket_inventory"));
  const RunResult tools = Drovanel(Prefs("get tools_inventory"));
  ASSERT_EQ(pocket.exitCode, 0) << "the quit saved the pocket";
  for (const char* record : {R"("itemName":"StoneHatchet","itemCount":1,"slotId":0,"parentContainer":"Pocket")",
                             R"("itemName":"RawMeat","itemCount":5,"slotId":1,"parentContainer":"Pocket")",
                             R"("itemName":"WaterBottle","itemCount":3,"slotId":2,"parentContainer":"Pocket")"})
    EXPECT_TRUE(pocket.Has(record)) << pocket.output;
  EXPECT_FALSE(pocket.Has("Cleaver")) << pocket.output;
  EXPECT_TRUE(tools.Has(R"("itemName":"Cleaver","itemCount":1,"slotId":0,"parentContainer":"Main Tool")")) << tools.output;

  RunResult second = Drovanel(Game("--frames 300"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_FALSE(second.Has("Init first time items")) << second.output;
  EXPECT_FALSE(second.Has("[InventoryStorage]")) << "the saved texts read back cleanly: " << second.output;
  EXPECT_EQ(Drovanel(Prefs("get pocket_inventory")).output, pocket.output);
  EXPECT_EQ(Drovanel(Prefs("get tools_inventory")).output, tools.output);
}

TEST_F(GameRunTest, AGarbageCacheIsReportedAndTheGameStillStarts) {
  std::ofstream(data.File("model")) << "this is not base64 at all!";
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("[AppModel]: Exception:")) << run.output;
  EXPECT_TRUE(run.Has("Activated scene \"Intro\""));
}

TEST_F(GameRunTest, ADocumentFromTheConfigurationServerIsCachedAndUsedAtTheNextStart) {
  httplib::Server server;
  std::string asked;
  server.Get(R"(/api/config/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.matches[1];
    res.set_content(R"({"inGameConfig": {"magicRespawnPrice": 77}})", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  // A stop() before the accept loop started would be lost: wait until the server runs.
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  RunResult first = Drovanel(Game("--frames 10", "http://127.0.0.1:" + std::to_string(port)));
  server.stop();
  serving.join();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(asked, "com.drovanel.island");
  EXPECT_TRUE(first.Has("[AppModel]: Path: " + data.Path())) << first.output;
  ASSERT_TRUE(std::filesystem::exists(data.File("model")));
  RunResult second = Drovanel(Game("--frames 10"));
  EXPECT_TRUE(second.Has("[AppModel]: Load from " + data.File("model"))) << second.output;
  EXPECT_FALSE(second.Has("Exception")) << second.output;
}

TEST_F(GameRunTest, SecondsOfGameTimeStopTheRun) {
  RunResult run = Drovanel(Game("--seconds 2.5"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("Stopped after 150 frames")) << run.output;
}

// Two minutes in the game scene: the player record shows thirst and hunger fallen at the
// configured 0.128 and 0.151 points per second. The record is written in steps of more than 0.5,
// so a stored value is up to 0.5 above the live one; the loading scene takes a few seconds.
TEST_F(GameRunTest, ThirstAndHungerFallAtTheConfiguredRatesInThePlayerRecord) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult run = Drovanel(Game("--seconds 120"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  RunResult thirst = Drovanel(Prefs("get ostrik_player_thirst"));
  RunResult hunger = Drovanel(Prefs("get ostrik_player_hunger"));
  ASSERT_EQ(thirst.exitCode, 0) << thirst.output;
  ASSERT_EQ(hunger.exitCode, 0) << hunger.output;
  const double thirstDrop = 100 - std::stod(thirst.output);
  const double hungerDrop = 100 - std::stod(hunger.output);
  // The seconds in the game scene each value speaks for: (drop, drop + 0.5] / rate.
  const double thirstFrom = thirstDrop / 0.128, thirstTo = (thirstDrop + 0.5) / 0.128;
  const double hungerFrom = hungerDrop / 0.151, hungerTo = (hungerDrop + 0.5) / 0.151;
  EXPECT_GT(thirstTo, 110) << "thirst fell " << thirstDrop;
  EXPECT_LE(thirstFrom, 120) << "thirst fell " << thirstDrop;
  EXPECT_GT(hungerTo, 110) << "hunger fell " << hungerDrop;
  EXPECT_LE(hungerFrom, 120) << "hunger fell " << hungerDrop;
  EXPECT_LT(std::max(thirstFrom, hungerFrom), std::min(thirstTo, hungerTo))
      << "both fell for the same time: thirst " << thirstDrop << ", hunger " << hungerDrop;
}

// An input script that can't be played stops the start with a message naming the file. (One that
// can is played by the pictures of the open inventory.)
TEST_F(GameRunTest, AnInputScriptThatCantBePlayedStopsTheStart) {
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* says;
  } bad[] = {{"missing.json", nullptr, "can't be read"},
             {"garbage.json", "{not json", "has no step to play"},
             {"empty.json", "[]", "has no step to play"}};
  for (const auto& c : bad) {
    const std::string file = data.File(c.name);
    if (c.text) std::ofstream(file) << c.text;
    const RunResult run = Drovanel(Game("--frames 5 --input-script '" + file + "'"));
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    EXPECT_TRUE(run.Has("The input script " + file + " " + c.says)) << run.output;
  }
}

TEST_F(GameRunTest, PrefsToolSetsGetsListsAndDeletes) {
  struct Case {
    const char* type;
    const char* value;
    const char* printed;
  };
  const Case cases[] = {
      {"int", "-42", "-42"},
      {"long", "9007199254740993", "9007199254740993"},  // beyond a double's exact range
      {"float", "0.5", "0.5"},
      {"double", "1e300", "1e+300"},
      {"bool", "true", "1"},
      {"string", "player 7", "player 7"},
  };
  for (const Case& c : cases) {
    std::string key = std::string("k_") + c.type;
    ASSERT_EQ(Drovanel(Prefs("set " + key + " " + c.type + " '" + c.value + "'")).exitCode, 0) << c.type;
    RunResult get = Drovanel(Prefs("get " + key));
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, std::string(c.printed) + "\n") << c.type;
  }
  RunResult list = Drovanel(Prefs("list"));
  EXPECT_TRUE(list.Has("k_int\tint\t-42")) << list.output;
  EXPECT_EQ(Drovanel(Prefs("delete k_int")).exitCode, 0);
  EXPECT_EQ(Drovanel(Prefs("get k_int")).exitCode, 1);
  EXPECT_EQ(Drovanel(Prefs("set k_int int 3.9")).exitCode, 2) << "a fraction is not an int";
  EXPECT_EQ(Drovanel(Prefs("set k_int colour red")).exitCode, 2);
}

}  // namespace
}  // namespace drovanel
