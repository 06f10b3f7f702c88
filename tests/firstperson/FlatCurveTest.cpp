#include "firstperson/FlatCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drovanel {
namespace {

TEST(FlatCurve, TheFallOffPassesItsKeysEasesBetweenThemAndHoldsItsEnds) {
  const FlatCurve curve = FlatCurve::FallOff();
  struct Case {
    float t, expected;
  };
  const Case cases[] = {
      {0, 1},        {0.8f, 0.5f}, {1, 0},  // the keys
      {-0.5f, 1},    {2, 0},                // held beyond both ends
      {0.4f, 0.75f},                        // halfway between two keys: halfway between their values
      {0.9f, 0.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "at " << c.t;
  // Flat at the keys: near a key the value has moved much less than a straight line would
  // (which gives 0.9875 and 0.05 here).
  EXPECT_NEAR(curve.Evaluate(0.02f), 0.99908f, 1e-4f);
  EXPECT_NEAR(curve.Evaluate(0.98f), 0.014f, 1e-4f);
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 1);
}

TEST(FlatCurve, KeysAreSortedAndTheLastOfEqualTimesWins) {
  const FlatCurve curve({{1, 0}, {0, 4}, {1, 2}, {std::nanf(""), 7}});
  ASSERT_EQ(curve.Keys().size(), 2u);
  EXPECT_EQ(curve.Evaluate(0), 4);
  EXPECT_EQ(curve.Evaluate(1), 2);
  EXPECT_EQ(FlatCurve().Evaluate(0.5f), 0);
}

}  // namespace
}  // namespace drovanel
