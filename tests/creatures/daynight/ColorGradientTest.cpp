// Colours along the day: keys joined by straight lines, and two gradients blended key by key.
#include "creatures/daynight/ColorGradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drovanel {
namespace {

void ExpectColor(const Color& got, const Color& want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << where;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << where;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << where;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << where;
}

// Black at midnight to white at noon and back, fading out towards the evening.
ColorGradient DayGradient() {
  return ColorGradient({{0.5f, {1, 1, 1, 1}}, {0, {0, 0, 0, 1}}, {1, {0, 0, 0, 1}}}, {{0, 1}, {0.75f, 0.5f}});
}

TEST(ColorGradient, KeysAreJoinedByStraightLinesAndHeldLevelOutside) {
  const ColorGradient g = DayGradient();
  struct Case {
    float time;
    Color want;
  } cases[] = {
      {-1, {0, 0, 0, 1}},
      {0, {0, 0, 0, 1}},
      {0.25f, {0.5f, 0.5f, 0.5f, 5.f / 6}},
      {0.5f, {1, 1, 1, 2.f / 3}},
      {0.75f, {0.5f, 0.5f, 0.5f, 0.5f}},
      {2, {0, 0, 0, 0.5f}},
      {NAN, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) ExpectColor(g.Evaluate(c.time), c.want, std::to_string(c.time).c_str());
  ExpectColor(ColorGradient().Evaluate(0.3f), {1, 1, 1, 1}, "a gradient without keys is opaque white");
}

TEST(ColorGradient, ABlendHasAKeyAtEveryTimeOfBothAndMixesTheirColours) {
  const ColorGradient night({{0, {0, 0, 0.4f, 1}}, {1, {0, 0, 0.4f, 1}}}, {});
  const ColorGradient day = DayGradient();
  const ColorGradient atZero = ColorGradient::Blend(night, day, 0);
  const ColorGradient atOne = ColorGradient::Blend(night, day, 1);
  const ColorGradient half = ColorGradient::Blend(night, day, 0.5f);
  // Colour key times 0, 1 (night), 0.5 (day); then alpha key time 0.75 (day).
  ASSERT_EQ(half.ColorKeys().size(), 4u);
  EXPECT_EQ(half.AlphaKeys().size(), 4u);
  for (float t : {0.f, 0.3f, 0.5f, 0.9f}) {
    ExpectColor(atZero.Evaluate(t), night.Evaluate(t), "t = 0 is the first gradient");
    ExpectColor(atOne.Evaluate(t), day.Evaluate(t), "t = 1 is the second");
  }
  ExpectColor(half.Evaluate(0.5f), {0.5f, 0.5f, 0.7f, (1 + 2.f / 3) / 2}, "noon half way");
  ExpectColor(half.Evaluate(0.75f), {0.25f, 0.25f, 0.45f, 0.75f}, "the alpha key's time is a key too");
}

}  // namespace
}  // namespace drovanel
