#include "platform/store/StoreRecovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "platform/store/StoreBackups.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/Unprivileged.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;
using testing::FolderPicture;
using testing::RawDb;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr int RECOVERY_WAIT_MS = 50;
// 2024-05-01 12:00:00 UTC.
constexpr int64_t RECOVERY_NOON = 1714564800;

class StoreRecoveryTest : public ::testing::Test {
 protected:
  // A copy in the backup folder holding level `level`, taken at `stamp`.
  void PutBackup(int64_t stamp, int32_t level) {
    fs::create_directories(_backups);
    const std::string path = _backups + "/" + store_files::BackupName("prefs.db", stamp);
    { KeyValueStore::Open(path)->Set("level", level); }
  }
  std::unique_ptr<KeyValueStore> Recover() { return OpenWithRecovery(_path, _backups, _report, RECOVERY_WAIT_MS); }
  void Reset() {
    fs::remove_all(_dir.Path());
    fs::create_directories(_dir.Path());
  }

  testing::TempDir _dir;
  std::string _path = _dir.File("prefs.db");
  std::string _backups = _dir.File("backups");
  RecoveryReport _report;
};

// Every kind of damage: the file goes aside byte for byte, and with no copy to restore a fresh
// store starts.
TEST_F(StoreRecoveryTest, ADamagedStoreIsMovedAsideAndAFreshOneStartsWithoutABackup) {
  const std::regex movedName(R"(prefs\.db\.corrupt-\d{8}T\d{6}(-\d+)?)");
  for (const testing::Damage& damage : testing::Damages()) {
    SCOPED_TRACE(damage.name);
    Reset();
    damage.make(_path);
    const std::string original = ReadBytes(_path);
    testing::LogCapture log;
    auto store = Recover();
    EXPECT_FALSE(_report.MustStop());
    EXPECT_TRUE(_report.freshStart);
    EXPECT_FALSE(_report.restored.has_value());
    EXPECT_TRUE(std::regex_match(fs::path(_report.movedAside).filename().string(), movedName)) << _report.movedAside;
    EXPECT_TRUE(ReadBytes(_report.movedAside) == original) << "the moved file differs from the original";
    EXPECT_TRUE(log.Contains(Console::Level::Error, _report.movedAside));
    EXPECT_EQ(store->Condition(), StoreCondition::Ready);
    EXPECT_TRUE(store->Keys().empty());
    store->Set("fresh", int32_t{1});
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_TRUE(KeyValueStore::Open(_path)->Has("fresh"));
  }
}

// The newest copy that opens as a sound store is put in place; newer copies that don't are
// listed with the reason and left where they are.
TEST_F(StoreRecoveryTest, ADamagedStoreIsReplacedByTheNewestSoundBackup) {
  WriteBytes(_path, std::string(4096, 'x'));
  PutBackup(RECOVERY_NOON - 7200, 3);
  PutBackup(RECOVERY_NOON - 3600, 4);
  fs::create_directories(_backups);
  const std::string broken = _backups + "/" + store_files::BackupName("prefs.db", RECOVERY_NOON);
  WriteBytes(broken, std::string(4096, 'y'));

  auto store = Recover();
  EXPECT_FALSE(_report.MustStop());
  EXPECT_FALSE(_report.freshStart);
  ASSERT_TRUE(_report.restored.has_value());
  EXPECT_EQ(_report.restored->utcSeconds, RECOVERY_NOON - 3600);
  ASSERT_EQ(_report.rejectedBackups.size(), 1u);
  EXPECT_NE(_report.rejectedBackups[0].find(fs::path(broken).filename().string()), std::string::npos);
  EXPECT_EQ(store->Condition(), StoreCondition::Ready);
  EXPECT_EQ(std::get<int32_t>(*store->Get("level")), 4);
  EXPECT_EQ(ReadBytes(_report.movedAside), std::string(4096, 'x'));
  EXPECT_EQ(store_files::ListBackups(_backups, "prefs.db").size(), 3u) << "no copy is used up or removed";
  // The restored store is an ordinary one: it saves.
  store->Set("level", int32_t{5});
  ASSERT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(std::get<int32_t>(*KeyValueStore::Open(_path)->Get("level")), 5);
}

TEST_F(StoreRecoveryTest, ASoundStoreIsOpenedAsItIs) {
  { KeyValueStore::Open(_path)->Set("level", int32_t{9}); }
  PutBackup(RECOVERY_NOON, 1);
  auto store = Recover();
  EXPECT_EQ(_report.found, StoreCondition::Ready);
  EXPECT_TRUE(_report.movedAside.empty());
  EXPECT_EQ(std::get<int32_t>(*store->Get("level")), 9);
}

// A store held by another process, or one the player may not use, is no damage: nothing is
// moved, nothing is restored, and the game must stop.
TEST_F(StoreRecoveryTest, ALockedOrForbiddenStoreStopsTheGameAndIsLeftAlone) {
  { KeyValueStore::Open(_path)->Set("level", int32_t{9}); }
  PutBackup(RECOVERY_NOON, 1);
  const auto before = FolderPicture(_dir.Path());
  {
    RawDb other(_path);
    other.Exec("BEGIN EXCLUSIVE; UPDATE prefs SET value = 10");
    auto store = Recover();
    EXPECT_EQ(_report.found, StoreCondition::Locked);
    EXPECT_TRUE(_report.MustStop());
    EXPECT_FALSE(store->IsPersistent());
    other.Exec("ROLLBACK");
  }
  EXPECT_EQ(FolderPicture(_dir.Path()), before);

  fs::permissions(_path, fs::perms::none);
  testing::ShareWithAnyone(_dir.Path());
  const int stopped = testing::RunUnprivileged([&] {
    Console::SetMinimumLevel("off");
    RecoveryReport report;
    auto store = OpenWithRecovery(_path, _backups, report, RECOVERY_WAIT_MS);
    return report.found == StoreCondition::NoAccess && report.MustStop() && report.movedAside.empty() ? 0 : 1;
  });
  EXPECT_EQ(stopped, 0);
  fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FolderPicture(_dir.Path()), before) << "a forbidden store was moved or changed";
}

}  // namespace
}  // namespace drovanel
