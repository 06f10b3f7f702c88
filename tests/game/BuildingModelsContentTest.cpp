// The building pieces as drawn: their generator reproduces the checked-in piece meshes byte for
// byte, and in every piece each block is drawn with a mesh of its own size that fills its collider
// (no stretched planks or stones, nothing drawn where the player can walk, nothing solid left
// undrawn).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "testkit/FileTree.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(BuildingModelsContentTest, TheGeneratorWritesTheCheckedInPieceMeshes) {
  testing::TempDir out;
  const std::string command =
      std::string("\"") + DROVANEL_BUILDABLES_GENERATOR + "\" \"" + out.Path() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::map<std::string, std::string> written =
      testing::FilesUnder(std::filesystem::path(out.Path()) / "meshes/Buildables");
  ASSERT_FALSE(written.empty());
  const std::map<std::string, std::string> shipped =
      testing::FilesUnder(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / "meshes/Buildables");
  for (const auto& [path, bytes] : written) {
    const auto it = shipped.find(path);
    ASSERT_NE(it, shipped.end()) << path << " is written but not checked in";
    EXPECT_TRUE(it->second == bytes) << path << " differs from what the generator writes: run generate_buildables";
  }
  for (const auto& [path, bytes] : shipped) EXPECT_TRUE(written.count(path)) << path << " is no longer generated";
}

class BuildingModels : public ::testing::TestWithParam<const char*> {
 protected:
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_P(BuildingModels, EveryBlockIsDrawnToTheSizeOfItsCollider) {
  testing::LogCapture log;
  GameObject* piece = world->Scenes().Instantiate(GetParam());
  ASSERT_NE(piece, nullptr);
  world.Step();
  EXPECT_EQ(log.Count(Console::Level::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
  constexpr float SLACK = 0.05f;  // battens and stones stand a little proud of the face
  int blocks = 0;
  for (const BoxCollider* block : piece->GetComponentsInChildren<BoxCollider>(true)) {
    if (&block->Object() == piece) continue;  // the piece's own box, not a block of it
    const MeshRenderer* renderer = block->Object().GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(renderer, nullptr) << block->Object().Name() << " is not drawn";
    const MeshFilter* filter = renderer->Filter();
    ASSERT_NE(filter, nullptr);
    if (filter->MeshName().rfind("Buildables/", 0) != 0) continue;  // a round post keeps its primitive
    ASSERT_NE(filter->SharedMesh(), nullptr) << filter->MeshName();
    ++blocks;
    const Bounds drawn = renderer->WorldBounds();
    const Bounds solid = block->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(drawn.Min()[axis], solid.Min()[axis], SLACK) << block->Object().Name() << " axis " << axis;
      EXPECT_NEAR(drawn.Max()[axis], solid.Max()[axis], SLACK) << block->Object().Name() << " axis " << axis;
    }
  }
  EXPECT_GT(blocks, 0) << GetParam() << " has no block drawn with a piece mesh";
}

INSTANTIATE_TEST_SUITE_P(Pieces, BuildingModels,
                         ::testing::Values("Foundation", "Wall", "Doorway", "WindowWall", "Floor", "Roof", "Pillar",
                                           "Stairs"));

}  // namespace
}  // namespace drovanel
