// The whole autoplay played by the game itself: the scripted chapters, then the survival loop
// deciding from the player's needs. Over ten minutes on some seeds and thirty on others, the
// player keeps to the island, gathers and crafts, and over thirty minutes it also builds, sleeps
// through the nights and is alive at the end (or respawned and alive again).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::Lines;
using testing::RunResult;

class AutoplayRunBase : public ::testing::Test {
 protected:
  // A run of the game on the test's data folder, against a closed port so no real service is asked.
  RunResult Play(int seconds, int seed) {
    return Drovanel("--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" +
                    data.Path() + "' --config-server http://127.0.0.1:9 --autoplay --seconds " +
                    std::to_string(seconds) + " --seed " + std::to_string(seed));
  }
  RunResult Prefs(const std::string& extra) { return Drovanel("prefs --data-dir '" + data.Path() + "' " + extra); }

  // What every run shows: at each of its reports (one a second) the player stands on the island
  // (its feet above the sea's surface at height 0, and within the 110 m of the middle that the
  // land reaches along x and z), never brought back from the edge of the world; it walks about
  // rather than stand still somewhere safe; and on the way it gathered: a palm and a rock mined,
  // a bundle picked up, a chest emptied, a blueprint learned and a tool crafted, which the saved
  // pocket or bag holds unless a death took what was carried.
  // `reportsAtLeast`: the run's seconds less those the loading takes.
  void ExpectKeptToTheIslandAndGathered(const RunResult& run, int reportsAtLeast) {
    static const std::regex report(R"(t=\s*[0-9.]+s\s+pos=\(\s*(-?[0-9.]+),\s*(-?[0-9.]+),\s*(-?[0-9.]+)\))");
    int reports = 0;
    for (const std::string& line : Lines(run.output)) {
      std::smatch m;
      if (!std::regex_search(line, m, report)) continue;
      ++reports;
      const float x = std::stof(m[1]), y = std::stof(m[2]), z = std::stof(m[3]);
      EXPECT_GT(y, 0.f) << "in the sea: " << line;
      EXPECT_LT(std::max(std::abs(x), std::abs(z)), 110.f) << "off the island: " << line;
    }
    EXPECT_GT(reports, reportsAtLeast) << "a report a second once the player is there\n" << run.output;
    std::smatch walked;
    ASSERT_TRUE(std::regex_search(run.output, walked, std::regex(R"(walked ([0-9.]+) m)"))) << run.output;
    // Fights, looting and the survival loop's errands take much of a run; a player who stood
    // still somewhere safe would have walked next to nothing.
    EXPECT_GT(std::stod(walked[1]), 1000.0) << "the island crossed at least once";
    EXPECT_FALSE(run.Has("[KillPlane]")) << run.output;

    std::smatch g;
    static const std::regex gathered(
        R"(autoplay: gather: mined (\d+) Log, (\d+) Stone; picked (\d+) items?; looted (\d+) items?; learned (\w+); crafted (\w+))");
    ASSERT_TRUE(std::regex_search(run.output, g, gathered)) << run.output;
    EXPECT_GE(std::stoi(g[1]), 1) << "logs";
    EXPECT_GE(std::stoi(g[2]), 1) << "stone";
    EXPECT_GE(std::stoi(g[3]), 1) << "picked";
    EXPECT_GE(std::stoi(g[4]), 1) << "looted";
    EXPECT_NE(g[5], "nothing");
    ASSERT_NE(g[6], "nothing");
    const std::string tool = "\"itemName\":\"" + std::string(g[6]) + "\"";
    const bool died = run.Has("autoplay: died at");
    const RunResult pocket = Prefs("get pocket_inventory"), bag = Prefs("get bag_inventory");
    if (died)
      EXPECT_TRUE(run.Has("autoplay: respawned")) << run.output;
    else
      EXPECT_TRUE(pocket.Has(tool) || bag.Has(tool)) << pocket.output << bag.output;
  }

  testing::TempDir data;
};

class AutoplayRun : public AutoplayRunBase, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayRun, TheScriptedPlayerKeepsToTheIslandForTenMinutes) {
  // The loading scenes before the island (the sign-in among them) take a part of the frames.
  constexpr int SECONDS = 600, LOADING = 40;
  const RunResult run = Play(SECONDS, GetParam());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectKeptToTheIslandAndGathered(run, SECONDS - LOADING);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayRun, ::testing::Values(4, 5),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Thirty minutes hold two nights and more thirst and hunger than the start's bottles and meat
// meet, so the loop must boil water and cook at the fire as well as drink and eat.
class AutoplayLoopRun : public AutoplayRunBase, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLoopRun, ForThirtyMinutesThePlayerLivesOnTheIslandBuildsCraftsAndSleeps) {
  // The loading scenes before the island take a part of the frames the run is given.
  constexpr int SECONDS = 1800, LOADING = 40;
  const RunResult run = Play(SECONDS, GetParam());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectKeptToTheIslandAndGathered(run, SECONDS - LOADING);

  // Alive at the end: the last report's health.
  std::smatch last;
  const std::regex health(R"(t=\s*([0-9.]+)s .* health=\s*([0-9.]+))");
  float lastHealth = -1, lastTime = -1;
  for (const std::string& line : Lines(run.output))
    if (std::regex_search(line, last, health)) {
      lastTime = std::stof(last[1]);
      lastHealth = std::stof(last[2]);
    }
  EXPECT_GT(lastTime, static_cast<float>(SECONDS - LOADING)) << run.output;
  EXPECT_GT(lastHealth, 0.f) << "dead at the end\n" << run.output;
  if (run.Has("autoplay: died at")) EXPECT_TRUE(run.Has("autoplay: respawned")) << run.output;

  // Built: a shelter with its doorway (the chapter's summary at the end, after its line per
  // piece).
  static const std::regex placed(R"(autoplay: build: placed ([^;\n]*))");
  std::string built;
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), placed); it != std::sregex_iterator(); ++it)
    built = (*it)[1];
  EXPECT_NE(built.find("Foundation, "), std::string::npos) << built;
  EXPECT_NE(built.find("Doorway"), std::string::npos) << built;
  // Slept: at least one night (the first falls a little under 400 s in).
  std::smatch slept;
  ASSERT_TRUE(std::regex_search(run.output, slept, std::regex(R"(autoplay: sleep: slept (\d+) nights?)")))
      << run.output;
  EXPECT_GE(std::stoi(slept[1]), 1);
  EXPECT_FALSE(run.Has("slept 0 night")) << run.output;

  // The loop decided from the needs and met them: the summary counts what it did, and each kind
  // of decision it printed came with what was eaten or drunk.
  std::smatch loop;
  ASSERT_TRUE(std::regex_search(
      run.output, loop,
      std::regex(
          R"(autoplay: loop: decided (\d+) times?: drank (\d+), ate (\d+), cooked at the fire (\d+) times?, gathered (\d+) times?, crafted (\d+) tools?, built (\d+) shelters?, slept (\d+) nights?; the lowest thirst (-?\d+), the lowest hunger (-?\d+))")))
      << run.output;
  EXPECT_GE(std::stoi(loop[1]), 5) << loop[0];
  EXPECT_GE(std::stoi(loop[2]), 1) << "drank: " << loop[0];
  EXPECT_GE(std::stoi(loop[3]), 1) << "ate: " << loop[0];
  EXPECT_GE(std::stoi(loop[8]), 1) << "the loop saw the nights: " << loop[0];
  EXPECT_TRUE(run.Has("autoplay: decide: drink ")) << run.output;
  EXPECT_TRUE(run.Has("autoplay: decide: eat ")) << run.output;
  EXPECT_TRUE(run.Has("autoplay: decide: sleep")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayLoopRun, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace drovanel
