/*
 * Checks when commits fall due, by driving an AutosaveSchedule with made-up clocks. The schedule
 * is given play time, which stops in a pause and counts towards the autosave, and real time, which
 * runs on. The parameterized test steps through a run frame by frame, in the order Request, Due,
 * Reason, Committed, and compares the commits with the expected list.
 */
#include "storage/AutosaveSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovanel {
namespace {

// A run of frames of 0.1 s: the game's time stands still while it is paused; requests for a save
// come at given frames. The commits the schedule makes, as "<real seconds> <reason>".
struct PlayRun {
  const char* name;
  double seconds;                                   // of real time
  std::vector<std::pair<double, double>> paused;    // [from, to) of real time
  std::vector<std::pair<double, const char*>> asks;  // real time, reason
  std::vector<std::string> commits;
};

// With a pause from 100 to 200, play stands at 100 s when it ends and reaches 120 s at 220. In the
// burst, the requests at 3.2, 3.5 and 3.9 share one commit at 4.0, a second after the one at 3.0.
const PlayRun RUNS[] = {
    {"every two minutes of play", 250, {}, {}, {"120.0 autosave", "240.0 autosave"}},
    {"paused time does not count", 250, {{100, 200}}, {}, {"220.0 autosave"}},
    {"a request commits at once", 10, {}, {{3, "level-up"}}, {"3.0 level-up"}},
    {"a burst makes at most one commit a second",
     10,
     {},
     {{3, "level-up"}, {3.2, "craft"}, {3.5, "reward"}, {3.9, "craft"}, {5, "station"}},
     {"3.0 level-up", "4.0 craft", "5.0 station"}},
    {"a request restarts the count of play", 200, {}, {{100, "placed piece"}}, {"100.0 placed piece"}},
    {"requests while paused still commit", 10, {{0, 10}}, {{4, "reward"}}, {"4.0 reward"}},
};

class AutosaveScheduleTest : public ::testing::TestWithParam<PlayRun> {};

TEST_P(AutosaveScheduleTest, CommitsWhenDue) {
  const PlayRun& run = GetParam();
  AutosaveSchedule schedule;  // 120 s of play, one commit a second at most
  schedule.Start(0);
  std::vector<std::string> commits;
  double play = 0;
  size_t nextAsk = 0;
  for (int frame = 0; frame <= static_cast<int>(run.seconds * 10); ++frame) {
    const double real = frame / 10.0;
    if (frame > 0) {
      bool paused = false;
      for (const auto& [from, to] : run.paused) paused = paused || (real > from && real <= to);
      if (!paused) play += 0.1;
    }
    // Requests go in before Due is asked, so one can commit in its own frame. The asks must be in
    // order of time, as nextAsk only moves forward.
    for (; nextAsk < run.asks.size() && run.asks[nextAsk].first <= real + 1e-9; ++nextAsk)
      schedule.Request(run.asks[nextAsk].second);
    // Play is a sum of many 0.1 steps and may land a hair below 120; the 1e-9 keeps that from
    // costing a frame.
    if (schedule.Due(play + 1e-9, real + 1e-9)) {
      char when[32];
      std::snprintf(when, sizeof when, "%.1f ", real);
      commits.push_back(when + schedule.Reason());
      schedule.Committed(play, real);
    }
  }
  EXPECT_EQ(commits, run.commits);
}

INSTANTIATE_TEST_SUITE_P(Runs, AutosaveScheduleTest, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<PlayRun>& info) {
                           // Test names take no spaces, so run names must still differ once only
                           // letters and digits are left.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST(AutosaveSchedule, TakesItsTimesFromTheSettings) {
  SaveSettings settings;
  settings.autosaveSeconds = 30;
  settings.minimumSecondsBetweenCommits = 5;
  AutosaveSchedule schedule(settings);
  schedule.Start(100);
  EXPECT_FALSE(schedule.Due(129.9, 129.9));
  EXPECT_TRUE(schedule.Due(130, 130));
  schedule.Committed(130, 130);
  // Just 5 s of play follow the commit, far from 30, so it is the request that falls due at 135.
  schedule.Request("level-up");
  EXPECT_FALSE(schedule.Due(134, 134.9));
  EXPECT_TRUE(schedule.Due(135, 135));
}

}  // namespace
}  // namespace drovanel
