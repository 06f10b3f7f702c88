// The drawn water: a grid fine enough for the fog worked out at its corners, facing up, and a
// surface that bobs and drifts while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderMesh.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"
#include "world/WaterSurface.h"

namespace drovanel {
namespace {

// Checks the water's mesh and its motion separately. The grid cases call the static MakeGrid
// directly and compare cell counts, bounds, winding and normals, with no world needed. The motion
// test sets up a WaterSurface on an inactive object, switches it on, then follows its height and
// texture offset through one full bob. The last test leaves out the mesh components and expects an
// error in the log.
struct GridCase {
  const char* name;
  Vector2 size;
  float cellSize;
  int32_t cellsX, cellsZ;
};

// Counts are the size over the cell size, rounded up: 25 / 10 gives 3 cells of 8.33 and 12 / 10
// gives 2 of 6. In the last row 1000 / 0.5 would be 2000 cells, so the limit applies on x, while z
// keeps its 10 / 0.5 = 20.
const GridCase GRID_CASES[] = {
    {"TheSea", {900, 900}, 10, 90, 90},
    {"CellsThatDoNotFitAreShortened", {25, 12}, 10, 3, 2},
    {"NoCellSizeMakesOneCell", {40, 40}, 0, 1, 1},
    {"FinerThanTheLimitIsHeldToIt", {1000, 10}, 0.5f, WaterSurface::MAX_CELLS_PER_SIDE, 20},
};

class WaterGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(WaterGrid, CoversTheSizeInCellsFacingUp) {
  const GridCase& c = GetParam();
  const std::shared_ptr<const RenderMesh> grid = WaterSurface::MakeGrid(c.size, c.cellSize);
  ASSERT_TRUE(grid->Validate());
  // Neighbouring cells share corners, so a side has one more corner than cells: 3 x 2 cells make 4
  // x 3 = 12 vertices and 3 * 2 * 2 = 12 triangles.
  EXPECT_EQ(grid->VertexCount(), static_cast<size_t>((c.cellsX + 1) * (c.cellsZ + 1)));
  EXPECT_EQ(grid->TriangleCount(), static_cast<size_t>(c.cellsX * c.cellsZ * 2));
  EXPECT_NEAR(grid->bounds.extents.x, c.size.x / 2, 1e-3f);
  // The size's y runs along world z, and extents are half lengths: a depth of 12 gives 6.
  EXPECT_NEAR(grid->bounds.extents.z, c.size.y / 2, 1e-3f);
  EXPECT_NEAR(grid->bounds.extents.y, 0.f, 1e-6f);
  // Every triangle faces up, as its corners' normals do, and none is wider than a cell.
  const float widest = std::max(c.size.x / static_cast<float>(c.cellsX), c.size.y / static_cast<float>(c.cellsZ));
  for (size_t t = 0; t < grid->indices.size(); t += 3) {
    const Vector3& a = grid->positions[grid->indices[t]];
    const Vector3& b = grid->positions[grid->indices[t + 1]];
    const Vector3& d = grid->positions[grid->indices[t + 2]];
    // The sign depends on the order of the three indices; swapping two of them would turn the
    // triangle face down.
    ASSERT_GT(glm::cross(b - a, d - a).y, 0.f) << "triangle " << t / 3;
    // The factor is just above the square root of 2, so the edge may be the diagonal of a square
    // cell.
    ASSERT_LE(glm::length(b - a), widest * 1.415f);
  }
  for (const Vector3& n : grid->normals) ASSERT_EQ(n, Vector3(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterGrid, ::testing::ValuesIn(GRID_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaterSurfaceTest, TheSurfaceBobsAboutItsRestHeightAndItsPictureDrifts) {
  testing::TestWorld world;
  GameObject& sea = world.Create("Sea Surface");
  // Kept off until the fields are set, so that switching it on builds the grid from these values.
  sea.SetActive(false);
  sea.GetTransform().SetLocalPosition({0, 2, 0});
  sea.AddComponent<MeshFilter>();
  sea.AddComponent<MeshRenderer>();
  WaterSurface& surface = sea.AddComponent<WaterSurface>();
  surface.m_Size = {100, 100};
  surface.m_BobHeight = 0.1f;
  surface.m_BobPeriod = 4;
  surface.m_Flow = {0.1f, 0.05f};
  sea.SetActive(true);
  EXPECT_EQ(sea.GetComponent<MeshFilter>()->SharedMesh()->VertexCount(), 11u * 11u) << "the grid replaces the plane";

  float lowest = 2, highest = 2;
  // 240 frames at 60 a second are the 4 seconds of m_BobPeriod, so the crest and the trough are
  // both passed wherever the bob starts.
  for (int i = 0; i < 240; ++i) {  // one period
    world.Step();
    const float y = sea.GetTransform().LocalPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest, 2.1f, 0.005f);
  EXPECT_NEAR(lowest, 1.9f, 0.005f);
  const Vector2 offset = sea.GetComponent<MeshRenderer>()->MaterialForSubMesh(0)->MainTextureOffset();
  EXPECT_NEAR(offset.x, 0.4f, 0.01f) << "four seconds of drift";
  EXPECT_NEAR(offset.y, 0.2f, 0.01f);
}

TEST(WaterSurfaceWithoutFilter, SaysTheWaterIsNotDrawn) {
  testing::TestWorld world;
  testing::LogCapture log;
  world.Create("Sea Surface").AddComponent<WaterSurface>();
  world.Step();
  EXPECT_TRUE(log.Contains(Console::Level::Error, "the water is not drawn"));
}

}  // namespace
}  // namespace drovanel
