#include "platform/navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavTestArea.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::NavTestArea;

std::vector<Vector3> Corners(NavMesh& mesh) {
  NavMeshPath path;
  mesh.CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path);
  return path.corners;
}

TEST(NavMeshBuilderTest, SecondBuildOfTheSameContentReadsTheCache) {
  testing::TempDir dir;
  const NavMeshBuilder builder = NavTestArea::Builder();
  bool fromCache = true;
  std::unique_ptr<NavMesh> built = builder.BuildCached(dir.Path(), &fromCache);
  ASSERT_TRUE(built);
  EXPECT_FALSE(fromCache);
  EXPECT_TRUE(files::Exists(builder.CachePath(dir.Path())));

  std::unique_ptr<NavMesh> cached = NavTestArea::Builder().BuildCached(dir.Path(), &fromCache);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(cached->PolygonCount(), built->PolygonCount());
  EXPECT_EQ(cached->IslandCount(), built->IslandCount());
  EXPECT_EQ(Corners(*cached), Corners(*built));
  EXPECT_FALSE(cached->SameIsland(NavTestArea::WEST, NavTestArea::PLATFORM_TOP));
}

TEST(NavMeshBuilderTest, OtherContentOrSettingsMakeAnotherKey) {
  const std::string key = NavTestArea::Builder().ContentKey();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(NavTestArea::Builder().ContentKey(), key);

  NavMeshBuilder moved = NavTestArea::Builder();
  moved.AddBox({-8, 0.5f, 8}, {1, 1, 1});
  EXPECT_NE(moved.ContentKey(), key);

  NavMeshBuildSettings wider;
  wider.agentRadius = 0.6f;
  EXPECT_NE(NavTestArea::Builder(wider).ContentKey(), key);

  // Names are for messages only.
  NavMeshBuilder a, b;
  a.AddGround({0, 0, 0}, 4, 4, NavMeshAreas::WALKABLE, "one");
  b.AddGround({0, 0, 0}, 4, 4, NavMeshAreas::WALKABLE, "two");
  EXPECT_EQ(a.ContentKey(), b.ContentKey());
}

// A cache file that cannot be trusted is rebuilt (and replaced), never used.
TEST(NavMeshBuilderTest, DamagedOrForeignCacheIsRebuilt) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& good, const std::string& foreign)> damage;
  };
  const Case cases[] = {
      {"a byte flipped in a tile", [](const std::string& g, const std::string&) {
         std::string s = g;
         s[s.size() - 100] = static_cast<char>(s[s.size() - 100] ^ 0x5A);
         return s;
       }},
      {"cut short", [](const std::string& g, const std::string&) { return g.substr(0, g.size() / 2); }},
      {"only part of the header", [](const std::string& g, const std::string&) { return g.substr(0, 20); }},
      {"empty", [](const std::string&, const std::string&) { return std::string(); }},
      {"not a cache at all", [](const std::string&, const std::string&) { return std::string(4000, 'x'); }},
      {"the cache of other content", [](const std::string&, const std::string& f) { return f; }},
      {"another format version", [](const std::string& g, const std::string&) {
         std::string s = g;
         s[8] = static_cast<char>(s[8] + 1);
         return s;
       }},
      // Made on purpose: the digest fits, but the first tile claims one polygon more than it
      // holds. Offsets follow the documented layout: an 84-byte header (digest at 44), then the
      // mesh parameters (28 bytes), the tile count, the tile's size and its Detour header, whose
      // polygon count is its seventh number.
      {"a tile whose counts lie, with a matching digest", [](const std::string& g, const std::string&) {
         std::string s = g;
         const size_t polyCount = 84 + 28 + 4 + 4 + 6 * 4;
         s[polyCount] = static_cast<char>(s[polyCount] + 1);
         const std::string digest = crypto::Md5Hex(std::string_view(s).substr(84));
         s.replace(44, 32, digest);
         return s;
       }},
  };
  testing::TempDir dir;
  const NavMeshBuilder builder = NavTestArea::Builder();
  NavMeshBuilder other;
  other.AddGround({0, 0, 0}, 10, 10);
  ASSERT_TRUE(builder.BuildCached(dir.Path()));
  ASSERT_TRUE(other.BuildCached(dir.Path()));
  const std::string path = builder.CachePath(dir.Path());
  const std::string good = *files::ReadText(path);
  const std::string foreign = *files::ReadText(other.CachePath(dir.Path()));
  std::unique_ptr<NavMesh> reference = builder.Build();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(files::WriteTextAtomic(path, c.damage(good, foreign)));
    testing::LogCapture log;
    bool fromCache = true;
    std::unique_ptr<NavMesh> mesh = builder.BuildCached(dir.Path(), &fromCache);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(log.Contains(Console::Level::Warning, path)) << "the rebuild names the file";
    EXPECT_EQ(Corners(*mesh), Corners(*reference));
    // The file was replaced by a good one.
    EXPECT_EQ(*files::ReadText(path), good);
  }
}

TEST(NavMeshBuilderTest, LargeAreaIsSplitIntoTilesThatJoinUp) {
  NavMeshBuildSettings settings;
  settings.cellSize = 0.3f;
  settings.tileSize = 32;  // 9.6 m tiles
  NavMeshBuilder builder(settings);
  builder.AddGround({0, 0, 0}, 60, 60);
  builder.AddBox({0, 1, 0}, {2, 2, 40}, NavMeshAreas::NOT_WALKABLE);
  std::unique_ptr<NavMesh> mesh = builder.Build();
  ASSERT_TRUE(mesh);
  EXPECT_GE(mesh->TileCount(), 36);
  EXPECT_EQ(mesh->IslandCount(), 1);
  NavMeshPath path;
  ASSERT_EQ(mesh->CalculatePath({-25, 0, -5}, {25, 0, 5}, path), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(glm::distance(path.corners.back(), Vector3(25, 0, 5)), 0, 0.3f);
  EXPECT_GT(path.Length(), 50.0f);  // around the end of the 40 m wall
}

TEST(NavMeshBuilderTest, BadGeometryIsReportedAndLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  testing::LogCapture log;
  NavMeshBuilder builder;
  builder.AddGround({0, 0, 0}, 10, 10, NavMeshAreas::WALKABLE, "floor");
  builder.AddTriangles({{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 1, 2}, NavMeshAreas::WALKABLE, "broken");
  builder.AddTriangles({{20, 0, 0}, {21, 0, 0}, {20, 0, 1}}, {0, 2, 1, 0, 2, 7, 1}, NavMeshAreas::WALKABLE, "ragged");
  std::unique_ptr<NavMesh> mesh = builder.Build();
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "\"broken\" has a coordinate that is not a finite number"));
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "\"ragged\" has 1 triangle(s) with an index out of range"));
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "\"ragged\" has 7 indices"));
  EXPECT_TRUE(mesh->SamplePosition({2, 0, 2}, 0.5f));
}

TEST(NavMeshBuilderTest, NothingToBuildGivesNoMesh) {
  struct Case {
    const char* what;
    std::function<void(NavMeshBuilder&)> fill;
    NavMeshBuildSettings settings;
  };
  NavMeshBuildSettings badRadius;
  badRadius.agentRadius = -1;
  NavMeshBuildSettings badCell;
  badCell.cellSize = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"no geometry", [](NavMeshBuilder&) {}, {}},
      {"only blocking geometry", [](NavMeshBuilder& b) { b.AddGround({0, 0, 0}, 10, 10, NavMeshAreas::NOT_WALKABLE); }, {}},
      {"only a wall", [](NavMeshBuilder& b) { b.AddTriangles({{0, 0, 0}, {0, 3, 0}, {3, 0, 0}}, {0, 1, 2}); }, {}},
      {"a floor too small for an agent", [](NavMeshBuilder& b) { b.AddGround({0, 0, 0}, 0.6f, 0.6f); }, {}},
      {"a negative agent radius", [](NavMeshBuilder& b) { b.AddGround({0, 0, 0}, 10, 10); }, badRadius},
      {"an infinite cell size", [](NavMeshBuilder& b) { b.AddGround({0, 0, 0}, 10, 10); }, badCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LogCapture log;
    NavMeshBuilder builder(c.settings);
    c.fill(builder);
    EXPECT_EQ(builder.Build(), nullptr);
    EXPECT_GE(log.Count(Console::Level::Error), 1u);
  }
}

}  // namespace
}  // namespace drovanel
