// The stations as drawn: their mesh generator reproduces the checked-in meshes byte for byte, and
// every station template draws with them, each mesh inside the station's collider, so what the
// player sees is what the player walks into and aims at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "items/InventoryController.h"
#include "items/ItemDatabaseLoader.h"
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

TEST(StationModelsContentTest, TheGeneratorWritesTheCheckedInMeshes) {
  testing::TempDir out;
  const std::string command =
      std::string("\"") + DROVANEL_STATION_MODEL_GENERATOR + "\" \"" + out.Path() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::map<std::string, std::string> written =
      testing::FilesUnder(std::filesystem::path(out.Path()) / "meshes/Stations");
  ASSERT_FALSE(written.empty());
  const std::map<std::string, std::string> shipped =
      testing::FilesUnder(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / "meshes/Stations");
  for (const auto& [path, bytes] : written) {
    const auto it = shipped.find(path);
    ASSERT_NE(it, shipped.end()) << path << " is written but not checked in";
    EXPECT_TRUE(it->second == bytes) << path << " differs from what the generator writes: run generate_station_models";
  }
  for (const auto& [path, bytes] : shipped) EXPECT_TRUE(written.count(path)) << path << " is no longer generated";
}

class StationModels : public ::testing::TestWithParam<const char*> {
 protected:
  // The game's items, which the starter campfire's first logs come from.
  StationModels() {
    world.Create("Game").AddComponent<InventoryController>().SetDatabase(ItemDatabaseLoader::BuiltIn());
  }
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_P(StationModels, AreDrawnWithTheirMeshesInsideTheirCollider) {
  testing::LogCapture log;
  GameObject* station = world->Scenes().Instantiate(GetParam());
  ASSERT_NE(station, nullptr);
  world.Step();
  EXPECT_EQ(log.Count(Console::Level::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
  const BoxCollider* collider = station->GetComponent<BoxCollider>();
  ASSERT_NE(collider, nullptr);
  const Vector3 lo = collider->Center() - collider->Size() / 2.f, hi = collider->Center() + collider->Size() / 2.f;
  constexpr float SLACK = 0.05f;  // a lashing or a stone's edge may stand a little proud
  int drawn = 0;
  for (const MeshRenderer* renderer : station->GetComponentsInChildren<MeshRenderer>(true)) {
    const MeshFilter* filter = renderer->Filter();
    if (!filter || filter->MeshName().rfind("Stations/", 0) != 0) continue;
    ASSERT_NE(filter->SharedMesh(), nullptr) << filter->MeshName();
    ++drawn;
    const Bounds b = renderer->WorldBounds();  // the station stands at the origin, unturned
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(b.Min()[axis], lo[axis] - SLACK) << filter->MeshName() << " axis " << axis;
      EXPECT_LE(b.Max()[axis], hi[axis] + SLACK) << filter->MeshName() << " axis " << axis;
    }
  }
  EXPECT_GT(drawn, 0) << GetParam() << " draws with none of the stations' meshes";
}

INSTANTIATE_TEST_SUITE_P(Stations, StationModels,
                         ::testing::Values("Campfire", "StarterCampfire", "Furnace", "Anvil", "DryingRack",
                                           "TanningRack", "RainCollector"));

}  // namespace
}  // namespace drovanel
