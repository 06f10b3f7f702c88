// The autoplay's night, played by the game itself: at nightfall the scripted player walks to the
// sleeping bag, sleeps to the morning and reports it, and the walk goes on afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "main/GameProcess.h"
#include "testkit/ShellRun.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

TEST(AutoplaySleeper, AtNightfallTheScriptedPlayerSleepsInTheBagAndWakesInTheMorning) {
  testing::TempDir data;
  ASSERT_TRUE(testing::SkipTheOpeningScreens(data.Path()));
  // The island's day starts at ten and lasts 900 s: night falls a little under 400 s in.
  const testing::ShellRun run = testing::RunInShell(
      std::string("'") + DROVANEL_EXE + "' --headless --autoplay --seconds 520 --seed 2 --content-dir '" +
      DROVANEL_GAME_CONTENT_DIR + "' --data-dir '" + data.Path() + "' --config-server http://127.0.0.1:9 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[TimeOfDay]: Night begins at 20:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("autoplay: sleep: lying down at 2"), std::string::npos) << run.output;
  std::smatch slept;
  ASSERT_TRUE(std::regex_search(
      run.output, slept,
      std::regex(
          R"(autoplay: sleep: slept 1 night in the bag at \((-?[0-9.]+), (-?[0-9.]+)\), waking at 8:00; the respawn point is now \((-?[0-9.]+), (-?[0-9.]+)\))")))
      << run.output;
  // The bag is the camp's or the one the builder laid in its shelter; the respawn point is that
  // bag's spawn spot, beside it.
  EXPECT_NEAR(std::stof(slept[3]), std::stof(slept[1]), 2.f);
  EXPECT_NEAR(std::stof(slept[4]), std::stof(slept[2]), 2.f);
  // The walk went on after waking: the reports after it show the player moving.
  const size_t woke = run.output.find("autoplay: sleep over:");
  ASSERT_NE(woke, std::string::npos);
  const std::string after = run.output.substr(woke);
  static const std::regex report(R"(pos=\(\s*(-?[0-9.]+),\s*-?[0-9.]+,\s*(-?[0-9.]+)\))");
  float minX = 1e9f, maxX = -1e9f;
  for (auto it = std::sregex_iterator(after.begin(), after.end(), report); it != std::sregex_iterator(); ++it) {
    const float x = std::stof((*it)[1]);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_GT(maxX - minX, 5.f) << after;
}

}  // namespace
}  // namespace drovanel
