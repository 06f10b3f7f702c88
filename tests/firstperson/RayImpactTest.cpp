#include "firstperson/RayImpact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drovanel {
namespace {

// Damage and push of a 100 m ray with the defaults (15 each) along the range.
TEST(RayImpact, FullUpCloseHalfAtEightyPercentNothingAtTheEndOfTheRange) {
  const RayImpact impact;
  struct Case {
    float distance, maxDistance, factor;
  };
  const Case cases[] = {
      {0, 100, 1},
      {80, 100, 0.5f},
      {100, 100, 0},
      {150, 100, 0},  // beyond the end: the end
      {-5, 100, 1},
      {80, -100, 0.5f},  // the range's sign is ignored
      {10, 0, 0},        // a ray of no length reaches nothing
      {std::nanf(""), 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " of " << c.maxDistance);
    EXPECT_NEAR(impact.GetDamageAtDistance(c.distance, c.maxDistance), 15 * c.factor, 1e-4f);
    EXPECT_NEAR(impact.GetImpulseAtDistance(c.distance, c.maxDistance), 15 * c.factor, 1e-4f);
  }
}

TEST(RayImpact, DamageAndPushScaleSeparately) {
  RayImpact impact;
  impact.SetMaxDamage(38);
  impact.SetMaxImpulse(4);
  EXPECT_NEAR(impact.GetDamageAtDistance(36, 45), 19, 1e-4f);
  EXPECT_NEAR(impact.GetImpulseAtDistance(36, 45), 2, 1e-4f);
}

}  // namespace
}  // namespace drovanel
