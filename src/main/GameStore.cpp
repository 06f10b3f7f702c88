/*
 * Turns a data folder into an open store with backups switched on, or into a refusal text. The
 * recovery report decides the outcome: when it demands a stop, opening ends there, and otherwise
 * its fields pick the notices for the player. Backup limits come from the current save settings,
 * and the caller owns the returned store.
 */
#include "main/GameStore.h"

#include "platform/log/Console.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreRecovery.h"
#include "storage/SaveNotices.h"
#include "storage/SaveSettings.h"

namespace drovanel {
namespace {

// What was wrong with the saved game, as the player reads it.
std::string WhatWasWrong(const RecoveryReport& report) {
  if (report.found == StoreCondition::Empty) return "Your saved game was an empty file (0 bytes)";
  return "Your saved game was damaged (" + report.reason + ")";
}

void TellThePlayer(const RecoveryReport& report, const KeyValueStore& store) {
  // At most one of these two outcomes is told; a report with neither set posts no notice here.
  if (report.restored) {
    SaveNotices::Post(WhatWasWrong(report) + ". It was kept as " + report.movedAside + " and the backup of " +
                      store_files::ReadableUtc(report.restored->utcSeconds) +
                      " was restored: what was played after that is lost.");
  } else if (report.freshStart) {
    SaveNotices::Post(WhatWasWrong(report) + " and there is no good backup of it: a new game starts. The damaged "
                      "file was kept as " + report.movedAside + ".");
  }
  for (const std::string& rejected : report.rejectedBackups)
    Console::Write(Console::Level::Error, "A backup could not be used: " + rejected);
  // Checked apart from the recovery above, so a player can get a restore notice and this one in
  // the same run.
  if (store.Condition() == StoreCondition::Unwritable)
    SaveNotices::Post("Your progress can't be saved (" + store.ConditionReason() +
                      "). The game runs on and tries again at every save.");
}

}  // namespace

std::string StorePath(const std::string& dataDir) { return dataDir + "/" + STORE_FILE; }
std::string BackupFolder(const std::string& dataDir) { return dataDir + "/" + BACKUP_FOLDER; }

std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& dataDir, std::string* refusal) {
  const std::string path = StorePath(dataDir);
  RecoveryReport report;
  std::unique_ptr<KeyValueStore> store = OpenWithRecovery(path, BackupFolder(dataDir), report);
  // Must come before TellThePlayer, which dereferences the store: a refused start returns null and
  // skips both the notices and the backups.
  if (report.MustStop()) {
    // The failure text is preferred; the reason stands in only when that text is empty.
    const std::string why = report.failure.empty() ? report.reason : report.failure;
    *refusal = "The game can't start: the saved game " + path + " can't be used (" + why +
               "). Nothing was changed; fix that and start again.";
    Console::Write(Console::Level::Error, *refusal);
    return nullptr;
  }
  TellThePlayer(report, *store);
  const SaveSettings& settings = SaveSettings::Current();
  BackupSettings backups;
  backups.folder = BackupFolder(dataDir);
  // The setting is in minutes and the store takes seconds, so 10 minutes become 600.
  backups.minimumIntervalSeconds = settings.backupMinutes * 60;
  backups.keepNewest = settings.backupsKept;
  backups.keepDays = settings.backupDays;
  store->EnableBackups(backups);
  return store;
}

}  // namespace drovanel
