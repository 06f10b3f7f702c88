// Reading the saved-buildings document never trusts it: each fault is reported once and what can
// be rebuilt is rebuilt.
#include "building/BuildableSaveSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

#include <filesystem>
#include <fstream>

namespace drovanel {
namespace {

// Handed to each read and restore in these tests as the current time, so the results do not depend
// on the clock.
constexpr int64_t NOW = 639000000000000000LL;  // 2025

// Builds the JSON of one saved piece. The extra text goes in right after the rotation, so it has
// to bring its own leading comma, as in ,"BackupTime":5.
std::string Piece(const std::string& name, float x, float y, float z, const std::string& extra = "") {
  return "{\"objName\":\"" + name + "\",\"position\":{\"X\":" + std::to_string(x) + ",\"Y\":" + std::to_string(y) +
         ",\"Z\":" + std::to_string(z) + "},\"rotation\":{\"X\":0,\"Y\":90,\"Z\":0}" + extra + "}";
}

// Wraps records, already joined by commas, into a document with a single building. An empty
// argument gives an empty list, and the other lists are left out altogether, so the reader has to
// cope with their absence.
std::string Document(const std::string& plain, const std::string& burnable = "") {
  return "{\"dataList\":[{\"BuildingsHolder\":{\"dataList\":[" + plain +
         "]},\"BurnableItemInteractableHolder\":{\"dataList\":[" + burnable + "]}}]}";
}

// Documents that cannot be read at all: nothing is rebuilt, one error says why.
TEST(BuildableSaveSystemTest, TextThatIsNoDocumentRebuildsNothingAndSaysSo) {
  // In turn: no JSON, a list at the root, a dataList of the wrong type, no dataList, and no text
  // at all. The single problem must contain the name passed in as the source, here doc.
  for (const char* text : {"not json", "[1,2]", "{\"dataList\": 3}", "{}", ""}) {
    std::vector<std::string> problems;
    EXPECT_FALSE(BuildableSaveSystem::ReadDocument(text, "doc", NOW, &problems).has_value()) << text;
    ASSERT_EQ(problems.size(), 1u) << text;
    EXPECT_NE(problems[0].find("doc"), std::string::npos);
  }
}

// One faulty document and what reading it must give. The reader still returns a building, and the
// fault costs at most the records that carry it.
struct BadRecordCase {
  const char* what;
  std::string plain;
  size_t kept;           // plain pieces rebuilt
  const char* reported;  // fragment of the one problem line
};

class BadRecordTest : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(BadRecordTest, TheFaultIsReportedOnceAndTheRestIsKept) {
  const BadRecordCase& c = GetParam();
  testing::LogCapture log;
  std::vector<std::string> problems;
  const auto read = BuildableSaveSystem::ReadDocument(Document(c.plain), "doc", NOW, &problems);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].lists[0].size(), c.kept) << c.what;
  ASSERT_EQ(problems.size(), 1u) << c.what;
  EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
}

// A record without fault that leads each case, so a kept count of 1 means the faulty records were
// dropped and 2 means the second one was kept as well.
const std::string GOOD = Piece("Wall", 1, 2, 3);

// Two cases stand out. The pieces at X 90000 and Z -5000 share one kind of fault, so they give one
// line saying 2 times instead of two lines. A missing rotation is reported but does not cost the
// piece, so 2 are kept there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecordTest,
    ::testing::Values(
        BadRecordCase{"a number for a record", GOOD + ",7", 1, "no object"},
        BadRecordCase{"no name", GOOD + ",{\"position\":{\"X\":0,\"Y\":0,\"Z\":0}}", 1, "without a name"},
        BadRecordCase{"name of the wrong type", GOOD + ",{\"objName\":5}", 1, "without a name"},
        BadRecordCase{"position as text", GOOD + ",{\"objName\":\"Wall\",\"position\":\"here\"}", 1, "position"},
        BadRecordCase{"two far outside the island",
                      GOOD + "," + Piece("Wall", 90000, 0, 0) + "," + Piece("Wall", 0, 0, -5000), 1, "2 times"},
        BadRecordCase{"no rotation", GOOD + ",{\"objName\":\"Wall\",\"position\":{\"X\":0,\"Y\":0,\"Z\":0}}", 2,
                      "rotation"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "no name" becomes no_name.
      // Two descriptions that differ only in punctuation would collide, and the names must be
      // unique.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(BuildableSaveSystemTest, ThousandsOfPiecesAreCappedWithOneReport) {
  std::string plain;
  // The comma goes before each record but the first. The document holds 500 pieces more than the
  // cap, and that surplus is the count the single report must give.
  for (size_t i = 0; i < BuildableSaveSystem::MAX_PIECES + 500; ++i) plain += (i ? "," : "") + GOOD;
  std::vector<std::string> problems;
  const auto read = BuildableSaveSystem::ReadDocument(Document(plain), "doc", NOW, &problems);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ((*read)[0].PieceCount(), BuildableSaveSystem::MAX_PIECES);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("500 times"), std::string::npos) << problems[0];
}

// A stamp in the future or before 2000 would hand out (or take) years of station time: it is
// taken as now. A sound stamp stays as it was.
TEST(BuildableSaveSystemTest, StampsOutsideTheirRangeBecomeNow) {
  // The first three stamps are bad in different ways: one past now, one far too early, one a text.
  // The fourth, 10 before now, is sound. All three faults must share one report saying 3 times.
  const std::string burnable = Piece("Campfire", 0, 0, 0, ",\"BackupTime\":" + std::to_string(NOW + 1)) + "," +
                               Piece("Campfire", 1, 0, 0, ",\"BackupTime\":5") + "," +
                               Piece("Campfire", 2, 0, 0, ",\"BackupTime\":\"soon\"") + "," +
                               Piece("Campfire", 3, 0, 0, ",\"BackupTime\":" + std::to_string(NOW - 10));
  std::vector<std::string> problems;
  const auto read = BuildableSaveSystem::ReadDocument(Document("", burnable), "doc", NOW, &problems);
  ASSERT_TRUE(read.has_value());
  // The lists of a building are indexed by the BuildingList values; index 0, used in the other
  // tests, holds the plain pieces.
  const auto& fires = (*read)[0].lists[static_cast<size_t>(BuildingList::BurnableItemInteractables)];
  ASSERT_EQ(fires.size(), 4u);
  const std::string now = "\"BackupTime\":" + std::to_string(NOW);
  // The corrected stamp must stand in the record text kept with the piece, not just in a parsed
  // value.
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(fires[i].record.find(now), std::string::npos) << fires[i].record;
  EXPECT_NE(fires[3].record.find(std::to_string(NOW - 10)), std::string::npos);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("3 times"), std::string::npos) << problems[0];
}

// The first form had no version and no anvil list; it reads the same.
TEST(BuildableSaveSystemTest, TheFirstFormReads) {
  const auto read = BuildableSaveSystem::ReadDocument(Document(GOOD), "old", NOW);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ((*read)[0].lists[0].size(), 1u);
  const SavedPiece& wall = (*read)[0].lists[0][0];
  EXPECT_EQ(wall.piece.objName, "Wall");
  EXPECT_FLOAT_EQ(wall.piece.position.z, 3);
  EXPECT_FLOAT_EQ(wall.piece.rotation.y, 90);
}

// Where the document comes from: the first form's file (read once, moved into the store, then
// deleted), the store, the buildings shipped with a new game; an unreadable stored text is
// copied aside and kept until the next save.
class RestoreSourceTest : public ::testing::Test {
 protected:
  // This body runs after the world member is built, and the destructor's body runs before it is
  // destroyed, so the backend is reset both times while the test world exists.
  RestoreSourceTest() { LocalStorage::SetBackend(nullptr); }
  ~RestoreSourceTest() override { LocalStorage::SetBackend(nullptr); }
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_F(RestoreSourceTest, TheLegacyFileIsReadOnceAndMovesIntoTheStore) {
  // The saver below is given the same name with its leading slash, and it looks for the file under
  // the world's data folder.
  const std::string file = world.DataDir() + "/playerBuilderSave";
  const std::string text = Document(GOOD);
  std::ofstream(file) << text;
  BuildableSaveSystem saver("/playerBuilderSave");
  const auto read = saver.TryRestoreState(NOW);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ((*read)[0].lists[0].size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The text must arrive in the store unchanged, since the file is gone by now and the store has
  // the only copy.
  EXPECT_EQ(LocalStorage::GetString(BuildableSaveSystem::PATH), text) << "kept should the game end before saving";
}

TEST_F(RestoreSourceTest, ANewGameStartsFromTheShippedBuildings) {
  // No legacy file is written and nothing is stored in this test, which leaves the shipped
  // buildings as the source.
  BuildableSaveSystem saver("/playerBuilderSave");
  const auto read = saver.TryRestoreState(NOW);
  ASSERT_TRUE(read.has_value());
  ASSERT_FALSE(read->empty());
  EXPECT_GE((*read)[0].lists[0].size(), 1u);
  EXPECT_EQ((*read)[0].lists[static_cast<size_t>(BuildingList::StorageBoxes)].size(), 1u);
}

TEST_F(RestoreSourceTest, AnUnreadableStoredDocumentIsCopiedAsideAndKept) {
  LocalStorage::SetString(BuildableSaveSystem::PATH, "{broken");
  BuildableSaveSystem saver("/playerBuilderSave");
  // An unreadable text gives no value at all, and the shipped buildings do not step in for it. A
  // caller can thus tell a damaged save from a new game.
  EXPECT_FALSE(saver.TryRestoreState(NOW).has_value());
  EXPECT_EQ(LocalStorage::GetString(BuildableSaveSystem::UNREADABLE_COPY), "{broken");
  EXPECT_EQ(LocalStorage::GetString(BuildableSaveSystem::PATH), "{broken");
}

}  // namespace
}  // namespace drovanel
