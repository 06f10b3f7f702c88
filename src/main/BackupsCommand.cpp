/*
 * Lists the backup copies of the store or puts one of them back, and turns the outcome into the
 * process exit code. RunBackupsCommand reads the backups once and hands them to List or Restore,
 * so both count the same order. Results go to standard output, refusals to standard error.
 */
#include "main/BackupsCommand.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>

#include "main/GameStore.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreRecovery.h"
#include "platform/system/AppInfo.h"
#include "platform/system/InstanceLock.h"

namespace drovanel {
namespace {

int Usage() {
  std::cerr << "usage: drovanel backups [--data-dir DIR] list | restore N\n"
               "       N counts from 1, the newest backup (as list shows them)\n";
  return 2;
}

int List(const std::string& folder, const std::vector<BackupFile>& backups) {
  if (backups.empty()) {
    std::cout << "No backups in " << folder << "\n";
    return 0;
  }
  for (size_t i = 0; i < backups.size(); ++i) {
    std::string why;
    // An unusable copy still takes its number, so the numbers shown stay the ones Restore accepts.
    const bool good = IsGoodBackup(backups[i].path, &why);
    std::cout << (i + 1) << "\t" << store_files::ReadableUtc(backups[i].utcSeconds) << "\t" << backups[i].bytes
              << " bytes\t" << (good ? "good" : "unusable: " + why) << "\t" << backups[i].name << "\n";
  }
  return 0;
}

// The number, the copy and the lock are checked in turn before the store is touched, so a refusal
// up to there leaves it in place.
int Restore(const std::string& dataDir, const std::vector<BackupFile>& backups, const std::string& number) {
  size_t n = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
  // The whole text must be a number in range: "2x" stops before the end, "-1" doesn't parse as
  // unsigned, and with 3 backups both "0" and "4" are refused.
  if (ec != std::errc() || end != number.data() + number.size() || n < 1 || n > backups.size()) {
    std::cerr << "There is no backup " << number << " (" << backups.size() << " found; see drovanel backups list)\n";
    return 1;
  }
  const BackupFile& backup = backups[n - 1];
  std::string why;
  if (!IsGoodBackup(backup.path, &why)) {
    std::cerr << "The backup " << backup.name << " can't be used: " << why << ". Nothing was changed.\n";
    return 1;
  }
  // The running game would write its own state over the restored one at its next save.
  const std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(dataDir, &why);
  // The lock is held until this function returns, so it covers both the move and the restore.
  if (!lock) {
    std::cerr << "Nothing was restored: " << why << ". Quit it first.\n";
    return 1;
  }
  const std::string store = StorePath(dataDir);
  // Stays empty when no store was found to move aside; the messages below then mention no kept
  // copy.
  std::string keptAs;
  std::error_code exists;
  if (std::filesystem::exists(store, exists)) {
    keptAs = store_files::MoveAside(store, "replaced", &why);
    if (keptAs.empty()) {
      std::cerr << "Nothing was restored: " << why << "\n";
      return 1;
    }
  }
  // A failure here doesn't move the old store back, so the message names where it is kept.
  if (!store_files::RestoreBackup(backup.path, store, &why)) {
    std::cerr << "The backup could not be put in place: " << why << "."
              << (keptAs.empty() ? "" : " The store that was in use is kept as " + keptAs + ".") << "\n";
    return 1;
  }
  std::cout << "Restored the backup of " << store_files::ReadableUtc(backup.utcSeconds) << " (" << backup.name << ")"
            << (keptAs.empty() ? "" : "; the store it replaced is kept as " + keptAs) << "\n";
  return 0;
}

}  // namespace

int RunBackupsCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  // A folder given is taken as it is: listing its backups must not create it.
  const std::string folder = dataDir.empty() ? AppInfo::PersistentDataPath() : dataDir;
  const std::string backupFolder = BackupFolder(folder);
  const std::vector<BackupFile> backups = store_files::ListBackups(backupFolder, STORE_FILE);
  // The count must match exactly: "list 2" falls through to the usage text and exit code 2.
  if (args[0] == "list" && args.size() == 1) return List(backupFolder, backups);
  if (args[0] == "restore" && args.size() == 2) return Restore(folder, backups, args[1]);
  return Usage();
}

}  // namespace drovanel
