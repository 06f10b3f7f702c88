/*
 * Gets the game a store at start-up: it opens the file, and when that is damaged or empty, moves
 * it aside and goes through the backups until one can be restored and opened. A candidate passes
 * two tests, a read-only check and then a normal open in the store's place, because a copy can
 * pass the first and still fail the second. The report is filled along the way, and
 * RecoveryReport::MustStop works its answer out of it, so ask only after OpenWithRecovery has
 * returned.
 */
#include "platform/store/StoreRecovery.h"

#include <fmt/format.h>

#include <filesystem>

#include "platform/log/Console.h"

namespace drovanel {
namespace {

void Log(Console::Level level, const std::string& text) { Console::Write(level, "KeyValueStore: " + text); }

// Unwritable is enough: its rows were read, so a restored copy in that condition ends the search.
bool Usable(const KeyValueStore& store) {
  return store.Condition() == StoreCondition::Ready || store.Condition() == StoreCondition::Unwritable;
}

}  // namespace

// For Empty and Damaged the answer hangs on `movedAside`: once the bad file is out of the way, the
// game can go on with a restored or a fresh store.
bool RecoveryReport::MustStop() const {
  switch (found) {
    case StoreCondition::Locked:
    case StoreCondition::NoAccess:
    case StoreCondition::Unavailable:
      return true;
    case StoreCondition::Empty:
    case StoreCondition::Damaged:
      return movedAside.empty();
    default:
      return false;
  }
}

// ReadOnly is what a sound file gives under a read-only open; Ready belongs to the read-write
// path. `why` is written only when the answer is false.
bool IsGoodBackup(const std::string& path, std::string* why) {
  StoreOpenOptions options;
  options.readOnly = true;
  const std::unique_ptr<KeyValueStore> copy = KeyValueStore::Open(path, options);
  if (copy->Condition() == StoreCondition::ReadOnly) return true;
  *why = fmt::format("{} ({})", ConditionName(copy->Condition()), copy->ConditionReason());
  return false;
}

std::unique_ptr<KeyValueStore> OpenWithRecovery(const std::string& path, const std::string& backupFolder,
                                                RecoveryReport& report, int busyTimeoutMilliseconds) {
  report = RecoveryReport{};
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path, busyTimeoutMilliseconds);
  report.found = store->Condition();
  report.reason = store->ConditionReason();
  // These two conditions skip the MustStop test, which would answer true here, as `movedAside` is
  // still empty.
  if (report.found != StoreCondition::Damaged && report.found != StoreCondition::Empty) {
    if (report.MustStop()) return KeyValueStore::InMemory();
    return store;
  }
  store.reset();  // closed before it is moved

  report.movedAside = store_files::MoveAside(path, "corrupt", &report.failure);
  if (report.movedAside.empty()) {
    Log(Console::Level::Error, fmt::format("\"{}\" is damaged and stays where it is: {}", path, report.failure));
    return KeyValueStore::InMemory();
  }
  Log(Console::Level::Error, fmt::format("\"{}\" is damaged ({}); moved it to \"{}\"", path, report.reason,
                                         report.movedAside));

  const std::string storeName = std::filesystem::path(path).filename().string();
  for (const BackupFile& backup : store_files::ListBackups(backupFolder, storeName)) {
    std::string why;
    if (!IsGoodBackup(backup.path, &why) || !store_files::RestoreBackup(backup.path, path, &why)) {
      report.rejectedBackups.push_back(backup.name + ": " + why);
      continue;
    }
    store = KeyValueStore::Open(path, busyTimeoutMilliseconds);
    if (Usable(*store)) {
      report.restored = backup;
      Log(Console::Level::Info, fmt::format("restored \"{}\" from the backup \"{}\" of {}", path, backup.path,
                                            store_files::ReadableUtc(backup.utcSeconds)));
      return store;
    }
    // A copy that checked sound but does not open here goes aside too, and the next one is tried.
    report.rejectedBackups.push_back(backup.name + ": " + ConditionName(store->Condition()) + " (" +
                                     store->ConditionReason() + ")");
    store.reset();
    std::string ignored;
    store_files::MoveAside(path, "corrupt", &ignored);
  }
  // Reached when the list was empty as well as when each copy in it was rejected.
  report.freshStart = true;
  Log(Console::Level::Error, fmt::format("no sound backup of \"{}\" in \"{}\"; a fresh store starts", path, backupFolder));
  store = KeyValueStore::Open(path, busyTimeoutMilliseconds);
  return store;
}

}  // namespace drovanel
