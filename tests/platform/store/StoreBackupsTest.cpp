/*
 * Checks how backup copies of a key-value store are named, listed, rotated, taken and put back.
 * The first tests call the store_files helpers directly with made-up ages and file names. The
 * fixture tests go through a real store in a temporary folder: each sets a value, calls Save, then
 * reads the backup folder to see what the save left there. Time comes from a clock the fixture
 * owns, so a test moves the clock before the save it should affect. The last two tests cover
 * moving a store file aside and restoring a copy, together with the "-wal" journal that belongs to
 * the store.
 */
#include "platform/store/StoreBackups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreRecovery.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;
using testing::FolderPicture;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 24 * HOUR;
// 2024-05-01 12:00:00 UTC.
constexpr int64_t NOON = 1714564800;

// Which copies the rotation removes: the newest five stay, and the newest of each of the last
// seven days; the rest goes.
TEST(StoreBackupsRotation, KeepsTheNewestFiveAndOnePerDayForAWeek) {
  struct Case {
    const char* name;
    std::vector<int64_t> agesNewestFirst;  // seconds before now
    // Indexes into agesNewestFirst, in ascending order, since the result is compared as a whole
    // vector.
    std::vector<size_t> removed;
  };
  // Now is noon, so day borders lie 12 hours off the multiples of DAY. In the week case, 6 days 11
  // hours ago is 01:00 on 25 April, the seventh day counting today, and stays; 7 days and 1 second
  // ago falls on 24 April and goes. In the midnight case, 11 hours ago is still today, which
  // already has a newer copy, so index 5 goes; 12 hours and 1 second ago is 23:59:59 yesterday,
  // that day's newest, so it stays and index 7 goes.
  const Case cases[] = {
      {"five or fewer: all stay", {0, 600, 1200, 1800, 2400}, {}},
      {"the sixth of one day goes", {0, 600, 1200, 1800, 2400, 3000}, {5}},
      {"a day's newest copy stays beyond the five",
       {0, 600, 1200, 1800, 2400, 1 * DAY, 1 * DAY + 600, 2 * DAY, 2 * DAY + 60},
       {6, 8}},
      {"one a day for the week, older ones go",
       {0, 600, 1200, 1800, 2400, 3 * DAY, 5 * DAY, 6 * DAY + 11 * HOUR, 7 * DAY + 1, 30 * DAY},
       {8, 9}},
      {"old copies among the newest five stay", {0, 40 * DAY, 41 * DAY, 42 * DAY, 43 * DAY, 44 * DAY}, {5}},
      {"a day counts in UTC from midnight", {0, 600, 1200, 1800, 2400, 11 * HOUR, 12 * HOUR + 1, 12 * HOUR + 2}, {5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> stamps;
    for (int64_t age : c.agesNewestFirst) stamps.push_back(NOON - age);
    EXPECT_EQ(store_files::RotationVictims(stamps, NOON, 5, 7), c.removed);
  }
}

TEST(StoreBackupsNames, OnlyCopiesOfTheStoreAreListedNewestFirst) {
  testing::TempDir dir;
  const std::vector<std::string> ours = {"prefs-20240501T120000Z.db", "prefs-20240501T120000Z-2.db",
                                         "prefs-20240430T235959Z.db"};
  // Each name breaks the pattern in one way: an extra ending, another store's name, a seven-digit
  // date, month 13, no stamp at all, a suffix that is no number, a missing Z.
  const std::vector<std::string> others = {"prefs-20240501T120000Z.db.partial", "other-20240501T120000Z.db",
                                           "prefs-2024050T120000Z.db", "prefs-20241301T120000Z.db", "prefs.db",
                                           "prefs-20240501T120000Z-x.db", "prefs-20240501T120000.db"};
  for (const auto& name : ours) WriteBytes(dir.File(name), "x");
  for (const auto& name : others) WriteBytes(dir.File(name), "x");
  std::vector<std::string> listed;
  std::vector<int64_t> stamps;
  for (const BackupFile& b : store_files::ListBackups(dir.Path(), "prefs.db")) {
    listed.push_back(b.name);
    stamps.push_back(b.utcSeconds);
  }
  // Two copies of the same second are told apart by the number: "-2" counts as the newer one and
  // comes first, though both carry the same stamp.
  EXPECT_EQ(listed, (std::vector<std::string>{"prefs-20240501T120000Z-2.db", "prefs-20240501T120000Z.db",
                                              "prefs-20240430T235959Z.db"}));
  EXPECT_EQ(stamps, (std::vector<int64_t>{NOON, NOON, NOON - 12 * HOUR - 1}));
  EXPECT_EQ(store_files::BackupName("prefs.db", NOON), "prefs-20240501T120000Z.db");
  EXPECT_TRUE(store_files::ListBackups(dir.File("missing"), "prefs.db").empty());
}

// A store whose copies are taken by a clock the test moves.
class StoreBackupsTest : public ::testing::Test {
 protected:
  StoreBackupsTest() {
    _settings.folder = _dir.File("backups");
    // The lambda reads _now at each call, so a store that is already open sees the moved clock. It
    // holds a pointer to the fixture, so no store may outlive the test object.
    _settings.utcNowSeconds = [this] { return static_cast<double>(_now.load()); };
  }
  std::unique_ptr<KeyValueStore> Open() {
    auto store = KeyValueStore::Open(_path);
    store->EnableBackups(_settings);
    return store;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const BackupFile& b : store_files::ListBackups(_settings.folder, "prefs.db")) names.push_back(b.name);
    return names;
  }
  testing::TempDir _dir;
  // Built from _dir, so it must stay declared after it.
  std::string _path = _dir.File("prefs.db");
  std::atomic<int64_t> _now{NOON};
  BackupSettings _settings;
};

TEST_F(StoreBackupsTest, ACopyFollowsASuccessfulSaveAtMostEveryTenMinutes) {
  auto store = Open();
  EXPECT_TRUE(Names().empty()) << "no copy before anything was saved";
  store->Set("level", int32_t{1});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Names(), std::vector<std::string>{"prefs-20240501T120000Z.db"});

  // 599 seconds is one short of the ten minutes.
  _now = NOON + 599;
  store->Set("level", int32_t{2});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Names().size(), 1u) << "too soon for another copy";
  // By now a copy would be due, so the missing change is the one reason left for not making it.
  _now = NOON + 900;
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Names().size(), 1u) << "a save with nothing to write makes no copy";
  store->Set("level", int32_t{3});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Names(), (std::vector<std::string>{"prefs-20240501T121500Z.db", "prefs-20240501T120000Z.db"}));
  store.reset();

  // The next run counts from the newest copy in the folder.
  _now = NOON + 1000;
  store = Open();
  store->Set("level", int32_t{4});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Names().size(), 2u);
}

// Each copy is a whole store of its moment, in one file that opens without anything beside it.
TEST_F(StoreBackupsTest, ACopyHoldsTheStoreAsItWasSavedAndStandsAlone) {
  auto store = Open();
  store->Set("level", int32_t{7});
  store->Set("name", std::string("first"));
  ASSERT_TRUE(store->Save());
  store->Set("level", int32_t{8});  // after the copy
  // The clock has not moved, so this save makes no second copy and the one in the folder must
  // still hold 7.
  ASSERT_TRUE(store->Save());
  const std::vector<BackupFile> backups = store_files::ListBackups(_settings.folder, "prefs.db");
  ASSERT_EQ(backups.size(), 1u);
  // Taken before the check and the read-only open, so it covers both. The comparison below runs
  // while the copy is still open, when a journal file beside it would show.
  const auto before = FolderPicture(_settings.folder);
  std::string why;
  EXPECT_TRUE(IsGoodBackup(backups[0].path, &why)) << why;
  StoreOpenOptions inspect;
  inspect.readOnly = true;
  auto copy = KeyValueStore::Open(backups[0].path, inspect);
  EXPECT_EQ(std::get<int32_t>(*copy->Get("level")), 7);
  EXPECT_EQ(std::get<std::string>(*copy->Get("name")), "first");
  EXPECT_EQ(FolderPicture(_settings.folder), before) << "reading a copy added or changed a file";
}

TEST_F(StoreBackupsTest, OldCopiesAreRotatedAfterEachNewOne) {
  auto store = Open();
  // A copy every eleven minutes over two hours, then one more the next day.
  for (int i = 0; i < 11; ++i) {
    // 660 seconds is past the ten-minute limit, so every round makes a copy. The last is at
    // 13:50:00, still the same UTC day, so the one-per-day rule saves none beyond the newest five.
    _now = NOON + static_cast<int64_t>(i) * 660;
    store->Set("n", int32_t{i});
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(Names().size(), 5u);
  _now = NOON + DAY;
  store->Set("n", int32_t{99});
  ASSERT_TRUE(store->Save());
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 5u) << "the newest five; yesterday's newest is among them";
  EXPECT_EQ(names.front(), "prefs-20240502T120000Z.db");
}

TEST_F(StoreBackupsTest, ACopyThatCannotBeWrittenIsLoggedAndTheSaveStillCounts) {
  // A plain file at the folder's path makes the copy fail without relying on permissions.
  WriteBytes(_settings.folder, "a file where the folder should be");
  auto store = Open();
  store->Set("level", int32_t{1});
  testing::LogCapture log;
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "backup"));
  store.reset();
  EXPECT_EQ(std::get<int32_t>(*KeyValueStore::Open(_path)->Get("level")), 1);
}

TEST(StoreFiles, MovingAsideNeverOverwritesAndTakesTheJournalAlong) {
  testing::TempDir dir;
  const std::string path = dir.File("prefs.db");
  std::vector<std::string> moved;
  // The second round moves a file of the same name right after the first, so a name built from the
  // time alone could collide.
  for (const char* content : {"first", "second"}) {
    WriteBytes(path, content);
    // SQLite finds a journal by the database's name plus "-wal", so it has to move under the
    // matching new name; left behind, it would sit beside whatever store is created at the old
    // path.
    WriteBytes(path + "-wal", std::string(content) + " journal");
    std::string error;
    moved.push_back(store_files::MoveAside(path, "corrupt", &error));
    ASSERT_FALSE(moved.back().empty()) << error;
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_EQ(ReadBytes(moved[0]), "first");
  EXPECT_EQ(ReadBytes(moved[0] + "-wal"), "first journal");
  EXPECT_EQ(ReadBytes(moved[1]), "second");
  EXPECT_EQ(ReadBytes(moved[1] + "-wal"), "second journal");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST(StoreFiles, ARestoreNeverGoesOverAStoreOrItsJournal) {
  testing::TempDir dir;
  const std::string backup = dir.File("copy.db");
  { KeyValueStore::Open(backup)->Set("level", int32_t{3}); }
  // In the second round no store exists, just a journal. Restoring there would pair the copy with
  // a journal that belongs to another database.
  for (const char* left : {"prefs.db", "prefs.db-wal"}) {
    SCOPED_TRACE(left);
    WriteBytes(dir.File(left), "still here");
    std::string error;
    EXPECT_FALSE(store_files::RestoreBackup(backup, dir.File("prefs.db"), &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadBytes(dir.File(left)), "still here");
    // Clears the way for the next round, and after the last one for the restore that must succeed.
    fs::remove(dir.File(left));
  }
  std::string error;
  ASSERT_TRUE(store_files::RestoreBackup(backup, dir.File("prefs.db"), &error)) << error;
  EXPECT_EQ(ReadBytes(dir.File("prefs.db")), ReadBytes(backup));
}

}  // namespace
}  // namespace drovanel
