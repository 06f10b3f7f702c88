// Building in the real game: the autoplay's building chapter opens the building plan and lays a
// foundation, walls and a roof through the named input; the game saves them when it quits, and a
// second start with no input rebuilds them from the store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class BuildingTest : public ::testing::Test {
 protected:
  std::string Game(const std::string& extra) {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  RunResult Saved() { return Drovanel("prefs get Ostrik_Survival_Buildable --data-dir '" + data.Path() + "'"); }
  static int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
  }

  testing::TempDir data;
};

// A script turns a little left of the training target, looks down at open ground, opens the
// plan, places a foundation, chooses the wall and places it on the foundation's near edge.
TEST_F(BuildingTest, AFoundationAndAWallBuiltByScriptStandAgainAfterARestart) {
  ASSERT_EQ(Drovanel(Game("--seconds 10 --seed 1")).exitCode, 0);
  ASSERT_EQ(Drovanel("give Stone 6 --data-dir '" + data.Path() + "'").exitCode, 0);
  ASSERT_EQ(Drovanel("give Log 5 --data-dir '" + data.Path() + "'").exitCode, 0);
  const std::string script = data.File("build.json");
  std::ofstream(script) << R"([
    {"t": 0.5, "axis": "Mouse X", "value": -0.5}, {"t": 0.6, "axis": "Mouse X"},
    {"t": 1.0, "axis": "Mouse Y", "value": -0.3}, {"t": 1.23, "axis": "Mouse Y"},
    {"t": 2.0, "tap": "Open Build Plan"},
    {"t": 3.0, "tap": "Place Object", "duration": 0.1},
    {"t": 3.6, "tap": "Next Buildable", "duration": 0.1},
    {"t": 4.4, "tap": "Place Object", "duration": 0.1}])";
  const RunResult built = Drovanel(Game("--autoplay --seconds 12 --seed 1 --input-script '" + script + "'"));
  ASSERT_EQ(built.exitCode, 0) << built.output;
  const RunResult first = Saved();
  // The camp of a new game has one foundation, two walls and a doorway.
  EXPECT_EQ(Count(first.output, "\"objName\":\"Foundation\""), 2) << first.output;
  EXPECT_EQ(Count(first.output, "\"objName\":\"Wall\""), 3) << first.output;

  const RunResult again = Drovanel(Game("--seconds 8 --seed 1"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const RunResult second = Saved();
  EXPECT_EQ(Count(second.output, "\"objName\":\"Foundation\""), 2) << second.output;
  EXPECT_EQ(Count(second.output, "\"objName\":\"Wall\""), 3) << second.output;
}

TEST_F(BuildingTest, WhatTheAutoplayBuiltStandsAgainAfterARestart) {
  const RunResult built = Drovanel(Game("--autoplay --seconds 95 --seed 1"));
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_NE(built.output.find("autoplay: build: placed Foundation, Wall"), std::string::npos) << built.output;
  const RunResult first = Saved();
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // The camp of a new game has one foundation, two walls and a doorway; the shelter adds a
  // foundation, three walls, a doorway and a roof.
  EXPECT_EQ(Count(first.output, "\"objName\":\"Foundation\""), 2) << first.output;
  EXPECT_EQ(Count(first.output, "\"objName\":\"Wall\""), 5) << first.output;
  EXPECT_EQ(Count(first.output, "\"objName\":\"Roof\""), 1) << first.output;

  const RunResult again = Drovanel(Game("--seconds 8 --seed 1"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("not a saved-buildings document"), std::string::npos) << again.output;
  const RunResult second = Saved();
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Count(second.output, "\"objName\":\"Foundation\""), 2) << second.output;
  EXPECT_EQ(Count(second.output, "\"objName\":\"Wall\""), 5) << second.output;
  EXPECT_EQ(Count(second.output, "\"objName\":\"Roof\""), 1) << second.output;
}

// A stored document that cannot be read is kept aside, and nothing overwrites it before the game
// has rebuilt (here: nothing) and saved again.
TEST_F(BuildingTest, AnUnreadableDocumentIsCopiedAside) {
  // Straight to the island, past the intro.
  ASSERT_EQ(Drovanel("prefs set ostrik_show_intro bool false --data-dir '" + data.Path() + "'").exitCode, 0);
  const RunResult seeded = Drovanel(Game("--seconds 8 --seed 1"));
  ASSERT_EQ(seeded.exitCode, 0) << seeded.output;
  ASSERT_EQ(Drovanel("prefs set Ostrik_Survival_Buildable string 'garbage{' --data-dir '" + data.Path() + "'").exitCode,
            0);
  const RunResult run = Drovanel(Game("--seconds 8 --seed 1"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("not a saved-buildings document"), std::string::npos) << run.output;
  const RunResult copy = Drovanel("prefs get Ostrik_Survival_Buildable_unreadable --data-dir '" + data.Path() + "'");
  EXPECT_NE(copy.output.find("garbage{"), std::string::npos) << copy.output;
}

}  // namespace
}  // namespace drovanel
