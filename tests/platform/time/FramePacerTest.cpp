#include "platform/time/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovanel {
namespace {

constexpr double PACER_FRAME = 1.0 / 60.0;

// A loop whose frames each take `work` seconds of real time, on a clock the test drives; a
// sleep moves that clock by `wake` times what was asked (below 1: the sleep woke early).
struct PaceCase {
  std::string name;
  double work;
  double wake;
  double expectedFrame;  // what every frame after the first should answer
  bool sleeps;
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, FramesFollowTheWallClockAndNeverComeFasterThanTheMinimum) {
  const PaceCase& c = GetParam();
  double now = 1000;
  int sleeps = 0;
  FramePacer pacer(
      PACER_FRAME, [&] { return now; },
      [&](double seconds) {
        ++sleeps;
        now += seconds * c.wake;
      });
  const double start = now;
  double gameTime = pacer.NextFrameSeconds();
  EXPECT_FLOAT_EQ(static_cast<float>(gameTime), static_cast<float>(PACER_FRAME));
  constexpr int FRAMES = 600;
  for (int i = 0; i < FRAMES; ++i) {
    now += c.work;
    const float frame = pacer.NextFrameSeconds();
    EXPECT_NEAR(frame, c.expectedFrame, 1e-4) << "frame " << i;
    gameTime += frame;
  }
  // The game's time is the real time that passed (plus the first frame's length).
  EXPECT_NEAR(gameTime - PACER_FRAME, now - start, 1e-3);
  EXPECT_EQ(sleeps > 0, c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Loops, FramePacerTest,
                         ::testing::Values(PaceCase{"QuickFramesWaitForTheMinimum", 0.002, 1.0, PACER_FRAME, true},
                                           PaceCase{"IdleFramesWaitForTheMinimum", 0.0, 1.0, PACER_FRAME, true},
                                           PaceCase{"ASleepThatWakesEarlyIsResumed", 0.001, 0.5, PACER_FRAME, true},
                                           PaceCase{"ASleepThatOversleepsIsCounted", 0.001, 1.5,
                                                    0.001 + (PACER_FRAME - 0.001) * 1.5, true},
                                           PaceCase{"SlowFramesTakeTheirRealLength", 0.05, 1.0, 0.05, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovanel
