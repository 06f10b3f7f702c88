// Spawn outlines: their triangles cover the outline (concave ones too) with weights by area, and
// a draw always lands inside; outlines with no area are reported and give their own position.
#include "creatures/groups/CustomPolygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Whether (x, z) lies inside the outline (even-odd rule), with a small margin for the edges.
// Inside the outline, or on its edge within a millimetre (a draw folded back onto an edge lands on
// it up to the float's rounding).
bool Inside(const std::vector<Vector3>& outline, const Vector3& p) {
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge from last to first is
  // tested too.
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector3 &a = outline[i], &b = outline[j];
    const Vector2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    // t marks the nearest spot on the edge, clamped to its two ends. Dividing by the edge's
    // squared length means two neighbouring points of an outline must not coincide.
    const float t = glm::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.f, 1.f);
    if (glm::length(ap - t * ab) < 1e-3f) return true;
    // A ray towards +x flips the answer at each edge it crosses, so an odd count means inside. The
    // z test also skips edges of constant z, which keeps b.z - a.z from being zero in the
    // division.
    if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) inside = !inside;
  }
  return inside;
}

// The shoelace sum is twice the signed area: 200 for the square, -200 for the clockwise one.
// Dropping the sign gives 100 for both.
float OutlineArea(const std::vector<Vector3>& outline) {
  float twice = 0;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    twice += outline[j].x * outline[i].z - outline[i].x * outline[j].z;
  return std::abs(twice) / 2;
}

struct OutlineCase {
  const char* name;
  std::vector<Vector3> points;
};
// Both windings and two concave outlines are here, and neighbouring points differ, as Inside
// needs.
const OutlineCase OUTLINES[] = {
    {"DefaultTriangle", {{0, 0, -3}, {3, 0, 2}, {-2, 0, 2}}},
    {"Square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}},
    {"ClockwiseSquare", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}},
    {"LShape", {{0, 0, 0}, {20, 0, 0}, {20, 0, 5}, {5, 0, 5}, {5, 0, 20}, {0, 0, 20}}},
    {"Star",
     {{0, 0, 10},
      {3, 0, 3},
      {10, 0, 3},
      {4, 0, -1},
      {7, 0, -9},
      {0, 0, -4},
      {-7, 0, -9},
      {-4, 0, -1},
      {-10, 0, 3},
      {-3, 0, 3}}},
};

class Outline : public ::testing::TestWithParam<OutlineCase> {
 protected:
  testing::TestWorld world;
};

TEST_P(Outline, TrianglesCoverItAndDrawsFallInside) {
  GameObject& go = world.Create("Area");
  // The component is added to an inactive object so that it wakes with the case's points and the
  // final position in place.
  go.SetActive(false);
  const Vector3 origin(100, 4, -50);
  go.GetTransform().SetPosition(origin);
  CustomPolygon& polygon = go.AddComponent<CustomPolygon>();
  polygon.points.clear();
  for (const Vector3& p : GetParam().points) polygon.points.emplace_back(p);
  go.SetActive(true);

  const auto& triangles = polygon.Triangles();
  // Cutting n corners into triangles without new points gives n - 2 of them: 2 for the squares, 4
  // for the L, 8 for the star.
  ASSERT_EQ(triangles.size(), GetParam().points.size() - 2);
  float area = 0, previous = 0;
  for (const auto& t : triangles) {
    area += CustomPolygon::AreaOfTriangle(t);
    // Weights are running totals, so each must exceed the last and the final one must be 1; two
    // equal halves would read 0.5, then 1.
    EXPECT_GT(t.Weight, previous);
    previous = t.Weight;
  }
  EXPECT_FLOAT_EQ(triangles.back().Weight, 1.f);
  EXPECT_NEAR(area, OutlineArea(GetParam().points), 1e-3f * area);

  // This local list hides the fixture's world. The object is neither turned nor scaled, so adding
  // its position is enough to place the outline.
  std::vector<Vector3> world;
  for (const Vector3& p : GetParam().points) world.push_back(p + origin);
  for (int i = 0; i < 3000; ++i) {
    const Vector3 p = polygon.GetRandomPointInPoly();
    ASSERT_TRUE(Inside(world, p)) << p.x << ", " << p.z;
    EXPECT_FLOAT_EQ(p.y, origin.y);
  }
}
INSTANTIATE_TEST_SUITE_P(Shapes, Outline, ::testing::ValuesIn(OUTLINES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomPolygon, AFoldedDrawComesBackIntoTheTriangle) {
  const CustomPolygon::Triangle t{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, 1};
  // 0.7 + 0.6 is over 1, so the unfolded point (7, 6) would lie beyond the slanted side x + z =
  // 10.
  const Vector3 p = CustomPolygon::RandomPointInTriangle(t, 0.7f, 0.6f);
  EXPECT_NEAR(p.x, 3.f, 1e-5f);  // (0.3, 0.4)
  EXPECT_NEAR(p.z, 4.f, 1e-5f);
}

TEST(CustomPolygon, DrawsSpreadByAreaNotByTriangle) {
  testing::TestWorld world;
  GameObject& go = world.Create("Area");
  go.SetActive(false);
  CustomPolygon& polygon = go.AddComponent<CustomPolygon>();
  // A big square and a thin sliver joined: the sliver holds about 1/11 of the area.
  polygon.points = {CustomPolygonPoint({0, 0, 0}), CustomPolygonPoint({10, 0, 0}), CustomPolygonPoint({11, 0, 5}),
                    CustomPolygonPoint({10, 0, 10}), CustomPolygonPoint({0, 0, 10})};
  go.SetActive(true);
  int beyond = 0;
  const int N = 20000;
  for (int i = 0; i < N; ++i)
    if (polygon.GetRandomPointInPoly().x > 10) ++beyond;
  // Beyond x = 10 lies a triangle of base 10 and height 1, area 5 beside the square's 100, so
  // about 0.048 of the draws. With 20000 draws chance moves that by roughly 0.0015, well within
  // the margin.
  EXPECT_NEAR(static_cast<float>(beyond) / N, 5.f / 105.f, 0.01f);
}

TEST(CustomPolygon, AnOutlineWithoutAreaIsReportedOnceAndGivesItsOwnPosition) {
  testing::TestWorld world;
  testing::LogCapture log;
  // No points, two points, three in a line and three at one spot.
  for (const std::vector<Vector3>& points : std::vector<std::vector<Vector3>>{
           {}, {{1, 0, 1}, {2, 0, 2}}, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {{3, 0, 3}, {3, 0, 3}, {3, 0, 3}}}) {
    GameObject& go = world.Create("Flat");
    go.SetActive(false);
    go.GetTransform().SetPosition({7, 1, 7});
    CustomPolygon& polygon = go.AddComponent<CustomPolygon>();
    polygon.points.clear();
    for (const Vector3& p : points) polygon.points.emplace_back(p);
    go.SetActive(true);
    EXPECT_FALSE(polygon.HasArea());
    for (int i = 0; i < 5; ++i) {
      const Vector3 p = polygon.GetRandomPointInPoly();
      EXPECT_FLOAT_EQ(p.x, 7.f);
      EXPECT_FLOAT_EQ(p.z, 7.f);
    }
  }
  EXPECT_EQ(log.CountContaining("no area"), 4u);  // once for each outline, not once a draw
}

TEST(CustomPolygon, TrianglesFollowTheObjectsTurnAndStayWhenItMovesLater) {
  testing::TestWorld world;
  GameObject& go = world.Create("Area");
  go.SetActive(false);
  go.GetTransform().SetEulerAngles({0, 90, 0});
  CustomPolygon& polygon = go.AddComponent<CustomPolygon>();
  polygon.points = {CustomPolygonPoint({0, 0, 0}), CustomPolygonPoint({10, 0, 0}), CustomPolygonPoint({0, 0, 1})};
  go.SetActive(true);
  const auto& t = polygon.Triangles().front();
  EXPECT_NEAR(t.B.z, -10.f, 1e-4f);  // +x turned a quarter about y is -z
  // Had the triangles followed this move, B.z would read 40.
  go.GetTransform().SetPosition({50, 0, 50});
  EXPECT_NEAR(polygon.Triangles().front().B.z, -10.f, 1e-4f);
}

}  // namespace
}  // namespace drovanel
