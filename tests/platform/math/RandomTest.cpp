/*
 * Compares Random with the pcg32 generator step by step, then checks the bounds of Range, Below
 * and Unit. The seeds are fixed, so a failure repeats on every run.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <pcg_random.hpp>

namespace drovanel {
namespace {

// Seeded content (the shipped item packs, generated names) depends on the exact sequence.
TEST(RandomTest, TheSequenceForASeedIsPcg32s) {
  for (uint64_t seed : {0ull, 1ull, 42ull, 0xdeadbeefcafeull}) {
    Random ours(seed);
    pcg32 reference(seed);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.Next(), static_cast<uint32_t>(reference())) << "seed " << seed;
  }
}

TEST(RandomTest, RangesStayInsideAndEmptyRangesGiveTheirLowerEnd) {
  Random random(7);
  // The upper end is exclusive, and {4, 2} must give 4. The last pair spans 4294967295 values,
  // more than int32_t can hold.
  struct Case {
    int32_t lower, upper;
  } cases[] = {{1, 9}, {-5, 5}, {0, 1}, {3, 3}, {4, 2}, {INT32_MIN, INT32_MAX}};
  for (const Case& c : cases) {
    for (int i = 0; i < 200; ++i) {
      const int32_t v = random.Range(c.lower, c.upper);
      if (c.upper <= c.lower) {
        ASSERT_EQ(v, c.lower);
      } else {
        ASSERT_GE(v, c.lower);
        ASSERT_LT(v, c.upper);
      }
    }
  }
  EXPECT_EQ(random.Below(0), 0u);
  for (int i = 0; i < 200; ++i) {
    const float u = random.Unit();
    ASSERT_GE(u, 0.f);
    ASSERT_LT(u, 1.f);
  }
}

TEST(RandomTest, EveryValueOfASmallRangeComesUp) {
  Random random(11);
  bool seen[6] = {};
  // Below(6) must stay within 0 to 5, the six slots of the array.
  for (int i = 0; i < 600; ++i) seen[random.Below(6)] = true;
  for (bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
}  // namespace drovanel
