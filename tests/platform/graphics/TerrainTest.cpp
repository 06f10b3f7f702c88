/*
 * Places height grids in a world through a terrain component and checks the sampled ground, its
 * colours and the mesh built from it. The heights sit in a shared TerrainData, to which the
 * component adds its object's position and its own colour settings. The mesh is cut into patches,
 * and each patch has one sub-mesh per level of detail, stored next to each other. The fixture's
 * small ridge fits in one patch; the patch test builds a larger grid of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>

#include "platform/graphics/Terrain.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

class TerrainTest : public ::testing::Test {
 protected:
  // The body runs after the world and the terrain below have been initialised, so it may use both
  // although they are declared later.
  TerrainTest() {
    auto data = std::make_shared<TerrainData>();
    // 3 x 3 samples over 20 x 20 m: a ridge 6 m high along the middle row of x.
    EXPECT_TRUE(data->SetHeights(3, 3, 20, 20, {0, 6, 0, 0, 6, 0, 0, 6, 0}));
    terrain.SetData(data);
    // The position is the grid's corner, not its centre: the ground spans x from -10 to 10 and z
    // from 5 to 25, and 2 is added to every height.
    terrain.GetTransform().SetPosition({-10, 2, 5});
  }
  World world;
  Terrain& terrain = world.CreateObject("Island").AddComponent<Terrain>();
};

TEST_F(TerrainTest, SamplesTheGroundUnderAWorldPositionFromTheCorner) {
  // World (0, 10) is (10, 5) from the corner, which lies on the ridge. The y of 100 plays no part
  // in the result.
  EXPECT_NEAR(terrain.SampleHeight({0, 100, 10}), 8, 1e-5f) << "on the ridge: 2 + 6";
  EXPECT_NEAR(terrain.SampleHeight({-5, 0, 10}), 5, 1e-5f) << "half way up: 2 + 3";
  EXPECT_NEAR(terrain.SampleHeight({-10, 0, 5}), 2, 1e-5f) << "the corner";
  const Vector3 westSlope = terrain.SampleNormal({-5, 0, 10});
  EXPECT_LT(westSlope.x, 0) << "the ground rises towards +x, so its normal leans to -x";
  EXPECT_NEAR(westSlope.z, 0, 1e-6f);
}

TEST_F(TerrainTest, ColoursByHeightBlendBetweenStopsAndSteepGroundTakesTheSlopeColour) {
  const Color sand{1, 1, 0, 1}, grass{0, 1, 0, 1}, rock{0.5f, 0.5f, 0.5f, 1};
  terrain.SetHeightColors({{4, grass}, {0.5f, sand}});  // given out of order
  // The arguments are a height and a slope angle. Height 0 is below the lowest stop at 0.5 and
  // takes that stop's colour; 10 is above the highest and takes the highest one's.
  EXPECT_EQ(terrain.GroundColor(0, 0), sand);
  EXPECT_EQ(terrain.GroundColor(10, 0), grass);
  // (2.25 - 0.5) / (4 - 0.5) = 0.5, so red lies half way between sand's 1 and grass's 0.
  const Color between = terrain.GroundColor(2.25f, 0);
  EXPECT_NEAR(between.r, 0.5f, 1e-6f);
  terrain.SetSlopeColor(rock);
  terrain.SetSlopeAngle(30);
  // The same height with two slopes around the limit of 30 degrees: 10 keeps the height's colour,
  // 60 gives way to the slope colour.
  EXPECT_EQ(terrain.GroundColor(10, 10), grass);
  EXPECT_EQ(terrain.GroundColor(10, 60), rock);
}

TEST_F(TerrainTest, TheDrawnMeshCoversTheGridFacingUpAndIsRemadeAfterAChange) {
  std::shared_ptr<const RenderMesh> mesh = terrain.GetRenderMesh();
  ASSERT_TRUE(mesh);
  std::string error;
  // Stops the test on a bad mesh, because the loop below uses its indices without checking them.
  ASSERT_TRUE(mesh->Validate(&error)) << error;
  EXPECT_EQ(mesh->VertexCount(), 9u);
  EXPECT_EQ(mesh->SubMeshCount(), Terrain::CHUNK_LEVELS) << "one patch, at each level";
  // 3 x 3 samples make 2 x 2 cells, so 4 cells * 2 triangles * 3 indices = 24.
  EXPECT_EQ(mesh->SubMeshIndices(0).size(), 8u * 3) << "the finest level has two triangles per cell";
  EXPECT_EQ(mesh->colors.size(), 9u);
  // The mesh stays in the terrain's own space: its bounds start from the corner and leave out the
  // object's position.
  EXPECT_EQ(mesh->bounds.Max(), Vector3(20, 6, 20));
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vector3& a = mesh->positions[mesh->indices[t]];
    const Vector3 face =
        glm::cross(mesh->positions[mesh->indices[t + 1]] - a, mesh->positions[mesh->indices[t + 2]] - a);
    // The cross product of two edges points to the side the triangle is wound to face. This runs
    // over the indices of every level, not just the finest.
    EXPECT_GT(face.y, 0) << "triangle " << t / 3;
  }
  EXPECT_EQ(terrain.GetRenderMesh(), mesh) << "kept while nothing changes";
  terrain.SetSlopeAngle(20);
  // The old mesh is still held by the variable above, so a new one cannot happen to get the same
  // address.
  EXPECT_NE(terrain.GetRenderMesh(), mesh);
  const Bounds b = terrain.WorldBounds();
  EXPECT_EQ(b.Min(), Vector3(-10, 2, 5));
  EXPECT_EQ(b.Max(), Vector3(10, 8, 25));
}

// Twice the area the triangles of `indices` cover in the x-z plane (each counted once).
float CoveredArea(const RenderMesh& mesh, std::span<const uint32_t> indices) {
  float area = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vector3 &a = mesh.positions[indices[t]], &b = mesh.positions[indices[t + 1]],
                  &c = mesh.positions[indices[t + 2]];
    // Cross product of two edges in plan, which is twice the triangle's area. The absolute value
    // keeps triangles of opposite winding from cancelling each other out.
    area += std::abs((b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z));
  }
  return area * 0.5f;
}

TEST(TerrainPatchesTest, EveryLevelCoversItsPatchAndKeepsEverySampleOnThePatchEdge) {
  World world;
  Terrain& terrain = world.CreateObject("Island").AddComponent<Terrain>();
  // Neighbouring patches share the samples on their common edge, so the grid has one sample more
  // than it has cells along each side.
  constexpr int32_t N = 2 * Terrain::CHUNK_CELLS + 1;  // 2 x 2 patches
  auto data = std::make_shared<TerrainData>();
  std::vector<float> heights;
  for (int32_t i = 0; i < N * N; ++i) heights.push_back(std::sin(static_cast<float>(i) * 0.37f) * 3);
  ASSERT_TRUE(data->SetHeights(N, N, 128, 128, heights));
  terrain.SetData(data);
  std::shared_ptr<const RenderMesh> mesh = terrain.GetRenderMesh();
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->SubMeshCount(), 4 * Terrain::CHUNK_LEVELS);
  ASSERT_EQ(mesh->subMeshLevels, Terrain::CHUNK_LEVELS);
  ASSERT_EQ(mesh->subMeshBounds.size(), static_cast<size_t>(mesh->SubMeshCount()));
  const float patchArea = 64.f * 64.f;
  for (int32_t s = 0; s < mesh->SubMeshCount(); ++s) {
    std::span<const uint32_t> part = mesh->SubMeshIndices(s);
    const int32_t level = s % Terrain::CHUNK_LEVELS;
    // A hole would make the sum too small and an overlap too large. Heights don't matter, as the
    // area is measured in plan.
    EXPECT_NEAR(CoveredArea(*mesh, part), patchArea, 1e-2f) << "sub-mesh " << s;
    if (level > 0)
      EXPECT_LT(part.size(), mesh->SubMeshIndices(s - level).size()) << "coarser levels have fewer triangles";
    // The patch's edge samples: all of them, at every level.
    const int32_t patch = s / Terrain::CHUNK_LEVELS;
    // Patches run row by row along x: patch 3 is column 1, row 1.
    const int32_t x0 = (patch % 2) * Terrain::CHUNK_CELLS, z0 = (patch / 2) * Terrain::CHUNK_CELLS;
    std::set<uint32_t> used(part.begin(), part.end());
    for (int32_t i = 0; i <= Terrain::CHUNK_CELLS; ++i) {
      // Walks all four edges at once. Neighbours drawn at different levels then meet in the same
      // vertices, so no cracks open between them.
      for (auto [x, z] : {std::pair{x0 + i, z0}, std::pair{x0 + i, z0 + Terrain::CHUNK_CELLS}, std::pair{x0, z0 + i},
                          std::pair{x0 + Terrain::CHUNK_CELLS, z0 + i}})
        EXPECT_TRUE(used.count(static_cast<uint32_t>(z * N + x)))
            << "sub-mesh " << s << " skips sample " << x << ", " << z;
    }
    for (size_t t = 0; t + 2 < part.size(); t += 3) {
      const Vector3& a = mesh->positions[part[t]];
      const Vector3 face = glm::cross(mesh->positions[part[t + 1]] - a, mesh->positions[part[t + 2]] - a);
      ASSERT_GT(face.y, 0) << "sub-mesh " << s << " triangle " << t / 3;
    }
  }
}

}  // namespace
}  // namespace drovanel
