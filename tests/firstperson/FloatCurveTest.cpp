/*
 * Checks FloatCurve's straight-line interpolation with a table of keys, inputs and expected
 * values, including unsorted, repeated and NaN keys, and checks that a constant curve is level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "firstperson/FloatCurve.h"

namespace drovanel {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct CurveCase {
  const char* name;
  std::vector<Vector2> keys;
  float x;
  float expected;
};

// Straight lines between keys, level beyond the ends; keys may come in any order.
const CurveCase CASES[] = {
    {"NoKeys", {}, 0.5f, 0},
    {"OneKey", {{0.3f, 2}}, -4, 2},
    {"BeforeTheFirstKey", {{0, 1}, {1, 0.25f}}, -1, 1},
    {"AfterTheLastKey", {{0, 1}, {1, 0.25f}}, 3, 0.25f},
    {"OnAKey", {{0, 1}, {0.5f, 0.8f}, {1, 0.25f}}, 0.5f, 0.8f},
    {"BetweenKeys", {{0, 1}, {1, 0.25f}}, 0.4f, 0.7f},
    {"SecondSegment", {{0, 1}, {0.5f, 0.8f}, {1, 0.2f}}, 0.75f, 0.5f},
    {"KeysOutOfOrder", {{1, 0.2f}, {0, 1}, {0.5f, 0.8f}}, 0.75f, 0.5f},
    {"LaterKeyOfTheSameXWins", {{0, 1}, {1, 0.5f}, {1, 0}}, 1, 0},
    {"KeysNotANumberDropped", {{0, 1}, {NaN, 7}, {1, 0}, {0.5f, NaN}}, 0.5f, 0.5f},
    {"XNotANumber", {{0, 1}, {1, 0}}, NaN, 1},
    {"InfiniteX", {{0, 1}, {1, 0}}, std::numeric_limits<float>::infinity(), 0},
};

class FloatCurveCases : public ::testing::TestWithParam<CurveCase> {};

// BetweenKeys goes from 1 to 0.25, so at 0.4 it gives 1 - 0.4 * 0.75 = 0.7. A key with NaN in
// either coordinate is dropped, and a NaN input gives the first key's value.
TEST_P(FloatCurveCases, Evaluates) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(FloatCurve(c.keys).Evaluate(c.x), c.expected, 1e-6f);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, FloatCurveCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatCurve, ConstantIsLevelEverywhere) {
  const FloatCurve curve = FloatCurve::Constant(1.5f);
  for (float x : {-10.f, 0.f, 0.3f, 1.f, 10.f}) EXPECT_FLOAT_EQ(curve.Evaluate(x), 1.5f);
}

}  // namespace
}  // namespace drovanel
