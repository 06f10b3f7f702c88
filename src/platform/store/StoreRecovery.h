#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBackups.h"

namespace drovanel {

// What the start found in the store and what it did about it.
struct RecoveryReport {
  StoreCondition found = StoreCondition::Ready;  // the store as it was found
  std::string reason;                            // what was wrong with it
  std::string movedAside;                        // where a damaged store went
  std::optional<BackupFile> restored;            // the copy put in its place
  std::vector<std::string> rejectedBackups;      // "<name>: <why>", newest first
  bool freshStart = false;                       // damaged, and no sound copy: a new store
  std::string failure;                           // why a damaged store could not be dealt with

  // The game must not run on this store: another process holds it, it may not be read or
  // written, it can't be opened, or it is damaged and could not be moved aside. Nothing was moved.
  bool MustStop() const;
};

// Opens the game's store at `path`. A store that is damaged (or empty) is moved aside as
// "<path>.corrupt-<UTC stamp>", never removed, and the newest copy in `backupFolder` that opens as
// a sound store is put in its place; only when there is none does a fresh store start. A store
// that is locked, forbidden or unavailable is left exactly as it is (MustStop). Always answers a
// store: an in-memory one when the game must stop.
std::unique_ptr<KeyValueStore> OpenWithRecovery(const std::string& path, const std::string& backupFolder,
                                                RecoveryReport& report, int busyTimeoutMilliseconds = 2000);

// Whether the copy at `path` opens as a sound store (read only: nothing is created beside it);
// the reason when it doesn't.
bool IsGoodBackup(const std::string& path, std::string* why);

}  // namespace drovanel
