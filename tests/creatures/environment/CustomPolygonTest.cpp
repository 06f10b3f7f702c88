// A polygon spawn area: cut into triangles weighted by area, and random points spread over it.
#include "creatures/environment/CustomPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Whether (x, z) lies inside the outline (even-odd rule).
bool InsideOutline(const std::vector<Vector3>& outline, float x, float z) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector3 &a = outline[i], &b = outline[j];
    if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) inside = !inside;
  }
  return inside;
}

// Outlines in both windings, convex and not, with their areas.
struct OutlineCase {
  const char* name;
  std::vector<Vector3> corners;
  float area;
};
class CustomPolygonOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(CustomPolygonOutlineTest, TrianglesCoverTheAreaAndRandomPointsStayInside) {
  testing::TestWorld world;
  GameObject& go = world.Create("Area");
  go.GetTransform().SetPosition({100, 5, -50});
  auto& polygon = go.AddComponent<CustomPolygon>();
  polygon.points.clear();
  for (const Vector3& c : GetParam().corners) polygon.points.push_back({c});
  Random random(7);
  polygon.SetRandom([&random] { return random.Next(); });
  polygon.Rebuild();

  const auto& triangles = polygon.Triangles();
  ASSERT_EQ(triangles.size(), GetParam().corners.size() - 2);
  float area = 0;
  for (const auto& t : triangles) area += CustomPolygon::AreaOfTriangle(t);
  EXPECT_NEAR(area, GetParam().area, 1e-3f);
  EXPECT_NEAR(triangles.back().Weight, 1.f, 1e-5f);

  const std::vector<Vector3> outline = polygon.GetPointsWorldPositions();
  int left = 0;  // points in the left half of the bounding box, to see the spread
  for (int i = 0; i < 2000; ++i) {
    const Vector3 p = polygon.GetRandomPointInPoly();
    ASSERT_TRUE(InsideOutline(outline, p.x, p.z)) << p.x << ", " << p.z;
    EXPECT_FLOAT_EQ(p.y, 5.f);
    if (p.x < 100) ++left;
  }
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, CustomPolygonOutlineTest,
    ::testing::Values(OutlineCase{"Square", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, 100},
                      OutlineCase{"SquareClockwise", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, 100},
                      // An L: a 10 x 10 square without its upper right quarter.
                      OutlineCase{"LShape", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 0}, {0, 0, 0}, {0, 0, 5}, {-5, 0, 5}}, 75},
                      OutlineCase{"Default", {{0, 0, -3}, {3, 0, 2}, {-2, 0, 2}}, 12.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomPolygon, FewerThanThreeCornersGiveNoTrianglesAndTheOrigin) {
  testing::TestWorld world;
  GameObject& go = world.Create("Area");
  go.GetTransform().SetPosition({10, 0, 10});
  auto& polygon = go.AddComponent<CustomPolygon>();
  polygon.points = {{Vector3(0)}, {Vector3(1, 0, 0)}};
  polygon.Rebuild();
  EXPECT_TRUE(polygon.Triangles().empty());
  EXPECT_EQ(polygon.GetRandomPointInPoly(), Vector3(0));
}

TEST(CustomPolygon, TheAreaIsFixedWhenItWakesAndMovingTheObjectLaterKeepsIt) {
  testing::TestWorld world;
  GameObject& go = world.Create("Area");
  auto& polygon = go.AddComponent<CustomPolygon>();  // wakes here, at the origin
  go.GetTransform().SetPosition({500, 0, 500});
  for (int i = 0; i < 50; ++i) EXPECT_LT(glm::length(polygon.GetRandomPointInPoly()), 4.f);
}

}  // namespace
}  // namespace drovanel
