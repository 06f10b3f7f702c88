/*
 * Exercises the height grid of a terrain: setting and refusing samples, blending heights and
 * normals between them, reading JSON, and finding grids by name through a cache. Heights are
 * listed row by row along x, so sample (x, z) has index z * samplesX + x. The last test changes
 * the content path and the cache, which are shared by the whole process, and so resets both at its
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/TerrainData.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// 3 x 2 samples over 10 x 5 metres:   z = 0: 0 2 4    z = 5: 1 3 9
TerrainData SmallGrid() {
  TerrainData d;
  // EXPECT and not ASSERT, since a failing ASSERT returns without a value and would not compile in
  // a function that returns one.
  EXPECT_TRUE(d.SetHeights(3, 2, 10, 5, {0, 2, 4, 1, 3, 9}));
  return d;
}

TEST(TerrainDataTest, SamplePointsGiveTheirHeightsAndCellsBlendBilinearly) {
  const TerrainData d = SmallGrid();
  struct Case {
    float x, z, height;
  };
  // Each axis is clamped by itself: (20, 2.5) is read as (10, 2.5), half way between 4 and 9,
  // which gives 6.5.
  const Case cases[] = {
      {0, 0, 0},          {5, 0, 2},        {10, 0, 4},         {0, 5, 1}, {10, 5, 9},
      {2.5f, 0, 1},       {0, 2.5f, 0.5f},  {2.5f, 2.5f, 1.5f},  // centre of the first cell: the mean of 0 2 1 3
      {7.5f, 2.5f, 4.5f},                                        // second cell: mean of 2 4 3 9
      {6, 4, 3.84f},  // 0.2 of the way to x = 10, 0.8 to z = 5: 0.16*2 + 0.04*4 + 0.64*3 + 0.16*9
      {-3, -3, 0},        {20, 2.5f, 6.5f}, {10, 50, 9},  // beyond the edge: the edge's height
  };
  for (const Case& c : cases) EXPECT_NEAR(d.SampleHeight(c.x, c.z), c.height, 1e-5f) << c.x << ", " << c.z;
}

TEST(TerrainDataTest, TheNormalLeansAwayFromTheRisingGround) {
  TerrainData ramp;
  // Rises 1 m per metre along x, flat along z: a 45 degree slope facing -x.
  ASSERT_TRUE(ramp.SetHeights(2, 2, 4, 4, {0, 4, 0, 4}));
  // A climb of 4 m over 4 m gives the direction (-1, 1, 0), whose parts become the root of a half
  // at unit length. The slope is the same all over the cell, so an uneven point serves as well as
  // its centre.
  const Vector3 n = ramp.SampleNormal(1.3f, 2.2f);
  EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(n.z, 0, 1e-6f);
  TerrainData flat;
  ASSERT_TRUE(flat.SetHeights(2, 2, 4, 4, {3, 3, 3, 3}));
  EXPECT_EQ(flat.SampleNormal(2, 2), Vector3(0, 1, 0));
  // The ground here is 3 high everywhere, so 0 shows that the point was turned away and not
  // clamped to an edge.
  EXPECT_EQ(flat.SampleHeight(std::nanf(""), 1), 0) << "a point that is not a number finds no ground";
}

TEST(TerrainDataTest, RefusesGridsThatDoNotAddUpAndKeepsTheOldOne) {
  TerrainData d = SmallGrid();
  struct Case {
    int32_t sx, sz;
    float w, l;
    std::vector<float> heights;
    const char* reason;
  };
  // Each row breaks one rule, and its last field is a piece of the message that rule must produce.
  const Case cases[] = {
      {1, 2, 10, 10, {0, 0}, "2 x 2"},
      {2, 2, 0, 10, {0, 0, 0, 0}, "positive"},
      {2, 2, 10, std::nanf(""), {0, 0, 0, 0}, "positive"},
      {2, 2, 10, 10, {0, 0, 0}, "3 heights for 2 x 2"},
      {2, 2, 10, 10, {0, 0, 0, std::numeric_limits<float>::infinity()}, "finite"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message from an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(d.SetHeights(c.sx, c.sz, c.w, c.l, c.heights, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Read only after all the refusals: a grid that had been partly overwritten by any of them would
  // show in the count, the maximum or the corner height.
  EXPECT_EQ(d.SamplesX(), 3);
  EXPECT_EQ(d.MaxHeight(), 9);
  EXPECT_EQ(d.SampleHeight(10, 5), 9);
}

TEST(TerrainDataTest, ReadsADocumentWithOneOrTwoSampleCounts) {
  std::string error;
  // A single resolution stands for both counts. The samples are then 8 m apart, and (4, 4) is the
  // middle of the only cell: (0 + 1 + 2 + 3) / 4 = 1.5.
  auto square =
      TerrainData::FromJsonText(R"({"width": 8, "length": 8, "resolution": 2, "heights": [0, 1, 2, 3]})", &error);
  ASSERT_TRUE(square) << error;
  EXPECT_NEAR(square->SampleHeight(4, 4), 1.5f, 1e-6f);
  auto wide = TerrainData::FromJsonText(
      R"({"width": 8, "length": 4, "samplesX": 3, "samplesZ": 2, "heights": [0, 1, 2, 3, 4, 5]})", &error);
  ASSERT_TRUE(wide) << error;
  // Takes sample indices, not metres: 1 * 3 + 2 = 5, and the height stored there is also 5.
  EXPECT_EQ(wide->HeightAt(2, 1), 5);
  EXPECT_FALSE(TerrainData::FromJsonText(R"({"width": 8, "length": 4, "resolution": 2.5, "heights": []})", &error));
  EXPECT_NE(error.find("resolution"), std::string::npos);
  EXPECT_FALSE(
      TerrainData::FromJsonText(R"({"width": 8, "length": 4, "resolution": 2, "heights": [0, 1, "2", 3]})", &error));
  EXPECT_NE(error.find("numbers only"), std::string::npos);
}

TEST(TerrainDataTest, NamedTerrainsComeFromContentAndAMissingOneIsReportedOnce) {
  testing::TempDir content;
  AppInfo::SetContentPath(content.Path());
  // Lookups are remembered, so results from earlier tests must go before the new content path can
  // be relied on.
  TerrainData::ClearCache();
  std::filesystem::create_directories(content.Path() + "/terrains");
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the lookup reads it.
  std::ofstream(content.Path() + "/terrains/Hill.json")
      << R"({"width": 2, "length": 2, "resolution": 2, "heights": [0, 0, 0, 4]})";
  auto hill = TerrainData::Find("Hill");
  ASSERT_TRUE(hill);
  // The same pointer, not just equal heights: the second lookup shares the cached grid.
  EXPECT_EQ(TerrainData::Find("Hill"), hill);
  testing::LogCapture log;
  EXPECT_FALSE(TerrainData::Find("Valley"));
  EXPECT_FALSE(TerrainData::Find("Valley"));
  // The miss is remembered too, so the second lookup finds nothing again but logs nothing more.
  EXPECT_EQ(log.CountContaining("terrains/Valley.json"), 1u);
  TerrainData::ClearCache();
  AppInfo::SetContentPath("");
}

}  // namespace
}  // namespace drovanel
