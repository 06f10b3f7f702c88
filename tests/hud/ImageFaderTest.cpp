/*
 * Runs the fader on a single image, frame by frame, through its cycle: fade in to a target alpha,
 * hold for the pause, fade out to zero. The cycle is started with a host component and advances as
 * the world steps, so the tests step and sample the alpha until the fader reports that it has
 * stopped.
 */
#include <gtest/gtest.h>

#include "hud/ImageFader.h"
#include "platform/ui/Image.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// An empty component: a fade cycle needs one to run on, and nothing else about it matters.
class Host : public Component {};

class ImageFaderTest : public ::testing::Test {
 protected:
  ImageFaderTest() {
    GameObject& go = world.Create("Blood");
    image = &go.AddComponent<Image>();
    image->SetColor(Color{1, 0, 0, 0});
    host = &go.AddComponent<Host>();
    fader.m_Image = image;
    fader.m_FadeInSpeed = 10;
    fader.m_FadeOutSpeed = 2;
    fader.m_FadeOutPause = 1;
  }
  float Alpha() const { return image->GetColor().a; }
  // Frames until the fader stops (at most 20 s).
  float SecondsUntilDone() {
    // Counts frames and converts them to seconds at the end; a result of 20 s means the limit was
    // reached.
    int frames = 0;
    while (fader.Fading() && frames < 1200) {
      world.Step();
      ++frames;
    }
    return static_cast<float>(frames) * testing::TestWorld::FRAME;
  }

  testing::TestWorld world;
  Image* image = nullptr;
  Host* host = nullptr;
  ImageFader fader;
};

TEST_F(ImageFaderTest, FadesInToTheTargetHoldsAndFadesOutToNothing) {
  fader.DoFadeCycle(*host, -0.5f);  // the magnitude counts
  EXPECT_TRUE(fader.Fading());
  float peak = 0;
  int framesAtPeak = 0;
  for (int i = 0; i < 600 && fader.Fading(); ++i) {
    world.Step();
    peak = std::max(peak, Alpha());
    // Adds 1 for each frame exactly at the target. The exact comparison works because the fader
    // ends the fade-in by setting the target value itself.
    framesAtPeak += Alpha() == 0.5f;
  }
  EXPECT_FALSE(fader.Fading());
  EXPECT_EQ(peak, 0.5f) << "set exactly once close enough, never beyond";
  EXPECT_NEAR(framesAtPeak * testing::TestWorld::FRAME, 1.0f, 0.05f) << "held for the pause";
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(ImageFaderTest, TheMinimumAlphaIsTheLeastItAimsAt) {
  fader.m_MinAlpha = 0.3f;
  // The requested 0.1 lies below the minimum, so the peak has to be 0.3.
  fader.DoFadeCycle(*host, 0.1f);
  float peak = 0;
  for (int i = 0; i < 600 && fader.Fading(); ++i) {
    world.Step();
    peak = std::max(peak, Alpha());
  }
  EXPECT_EQ(peak, 0.3f);
}

TEST_F(ImageFaderTest, ANewCycleRestartsFromTheCurrentAlpha) {
  fader.DoFadeCycle(*host, 0.4f);
  // One second covers the fade-in and only part of the 1 s hold, so the first cycle is still
  // running when the second starts.
  world.Step(60);  // at 0.4, holding
  ASSERT_EQ(Alpha(), 0.4f);
  fader.DoFadeCycle(*host, 1);
  world.Step();
  EXPECT_GT(Alpha(), 0.4f) << "it goes on from where it was";
  EXPECT_LT(Alpha(), 1.f);
  const float total = SecondsUntilDone();
  // What was left of the first pause is shorter than 1 s, so a longer total shows that the pause
  // started again.
  EXPECT_GT(total, 1.f) << "the whole new cycle runs, pause included";
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(ImageFaderTest, WithoutAnImageItReportsAndDoesNothing) {
  testing::LogCapture log;
  ImageFader empty;
  empty.DoFadeCycle(*host, 1);
  EXPECT_FALSE(empty.Fading());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[ImageFader] - The image to fade is not assigned!"));
}

}  // namespace
}  // namespace drovanel
