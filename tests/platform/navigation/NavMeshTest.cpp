#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/navigation/NavTestArea.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::NavTestArea;

class NavMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_mesh = NavTestArea::Builder().Build().release(); }
  static void TearDownTestSuite() {
    delete s_mesh;
    s_mesh = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_mesh, nullptr); }
  NavMesh& Mesh() { return *s_mesh; }
  static inline NavMesh* s_mesh = nullptr;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinTheRadius) {
  struct Case {
    const char* what;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;  // where the nearest point is (checked to 0.25 m)
  };
  const float blockEdgeX = NavTestArea::BLOCK_SIZE.x / 2 + 0.5f;  // block side plus agent radius
  const Case cases[] = {
      {"just above the ground", {3, 0.5f, 5}, 1, true, {3, 0, 5}},
      {"too far above the ground", {3, 3, 5}, 1, false, {}},
      {"in the block, reaching its side", {1.2f, 0, 0}, 2, true, {blockEdgeX, 0, 0}},
      {"in the block, not reaching", {0.2f, 0, 0}, 1, false, {}},
      {"beyond the edge of the ground", {NavTestArea::HALF_GROUND + 3, 0, 0}, 1, false, {}},
      {"on the platform", NavTestArea::PLATFORM_TOP + Vector3(0, 0.2f, 0), 0.5f, true, NavTestArea::PLATFORM_TOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<NavMeshHit> hit = Mesh().SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!hit) continue;
    EXPECT_NEAR(hit->position.x, c.expected.x, 0.25f);
    EXPECT_NEAR(hit->position.y, c.expected.y, 0.25f);
    EXPECT_NEAR(hit->position.z, c.expected.z, 0.25f);
    EXPECT_LE(hit->distance, c.maxDistance);
    EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
  }
}

TEST_F(NavMeshTest, PathGoesAroundTheBlock) {
  NavMeshPath path;
  ASSERT_EQ(Mesh().CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path), NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);  // at least one turn around the block
  EXPECT_NEAR(glm::distance(path.corners.front(), NavTestArea::WEST), 0, 0.2f);
  EXPECT_NEAR(glm::distance(path.corners.back(), NavTestArea::EAST), 0, 0.2f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(NavTestArea::CrossesBlock(path.corners[i - 1], path.corners[i])) << "leg " << i;
  // Around the block's 6 m side, not wandering: 16 m straight, about 17.5 m around a corner pair.
  EXPECT_GT(path.Length(), 16.5f);
  EXPECT_LT(path.Length(), 19.0f);
}

TEST_F(NavMeshTest, UnreachableRequestsAreInvalid) {
  struct Case {
    const char* what;
    Vector3 from, to;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"ground to the platform's island", NavTestArea::WEST, NavTestArea::PLATFORM_TOP},
      {"the platform to the ground", NavTestArea::PLATFORM_TOP, NavTestArea::EAST},
      {"to a point off the mesh", NavTestArea::WEST, {40, 0, 40}},
      {"from a point off the mesh", {0, 10, 40}, NavTestArea::EAST},
      {"to the inside of the block", NavTestArea::WEST, {0, 0, 0}},
      {"from a position that is not a number", {nan, 0, 0}, NavTestArea::EAST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshPath path;
    path.corners.assign(3, Vector3(1));  // stale content must go
    EXPECT_EQ(Mesh().CalculatePath(c.from, c.to, path), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
  }
  EXPECT_FALSE(Mesh().SameIsland(NavTestArea::WEST, NavTestArea::PLATFORM_TOP));
  EXPECT_TRUE(Mesh().SameIsland(NavTestArea::WEST, NavTestArea::EAST));
  EXPECT_GE(Mesh().IslandCount(), 2);
}

TEST(NavMeshBadInputTest, BadNumbersAreRefusedAndReportedOncePerKindOfRequest) {
  std::unique_ptr<NavMesh> mesh = NavTestArea::Builder().Build();
  ASSERT_TRUE(mesh);
  const float inf = std::numeric_limits<float>::infinity();
  testing::LogCapture log;
  NavMeshPath path;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(mesh->SamplePosition({inf, 0, 0}, 1));
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, std::nanf("")));
    EXPECT_FALSE(mesh->Raycast({0, 0, inf}, NavTestArea::EAST));
    EXPECT_EQ(mesh->CalculatePath({0, -inf, 0}, NavTestArea::EAST, path), NavMeshPathStatus::PathInvalid);
  }
  EXPECT_EQ(log.CountContaining("SamplePosition refused"), 1u);
  EXPECT_EQ(log.CountContaining("Raycast refused"), 1u);
  EXPECT_EQ(log.CountContaining("CalculatePath refused"), 1u);
  // The mesh still answers ordinary requests afterwards.
  EXPECT_TRUE(mesh->SamplePosition(NavTestArea::EAST, 1));
  EXPECT_EQ(mesh->CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, RaycastStopsAtTheBlockAndPassesFreeGround) {
  const std::optional<NavMeshHit> blocked = Mesh().Raycast(NavTestArea::WEST, NavTestArea::EAST);
  ASSERT_TRUE(blocked);
  const float wall = NavTestArea::BLOCK_CENTER.x - NavTestArea::BLOCK_SIZE.x / 2 - 0.5f;  // eroded by the radius
  EXPECT_NEAR(blocked->position.x, wall, 0.3f);
  EXPECT_NEAR(blocked->position.z, 0, 0.05f);
  EXPECT_LT(blocked->normal.x, -0.9f);  // the wall faces the ray
  EXPECT_NEAR(blocked->distance, wall - NavTestArea::WEST.x, 0.3f);

  EXPECT_FALSE(Mesh().Raycast({-8, 0, 6}, {8, 0, 6}));  // passes north of the block
}

TEST_F(NavMeshTest, AreaMaskLeavesOutOtherAreas) {
  const uint32_t jumpOnly = 1u << NavMeshAreas::JUMP;
  EXPECT_FALSE(Mesh().SamplePosition(NavTestArea::EAST, 1, jumpOnly));
  NavMeshPath path;
  EXPECT_EQ(Mesh().CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path, jumpOnly), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(Mesh().SamplePosition(NavTestArea::EAST, 1, 1u << NavMeshAreas::WALKABLE));
}

}  // namespace
}  // namespace drovanel
