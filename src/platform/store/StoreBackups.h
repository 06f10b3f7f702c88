#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace drovanel {

// Where and how often the store is copied, and which copies are kept: the newest `keepNewest`,
// and the newest of each UTC day among those younger than `keepDays` days.
struct BackupSettings {
  std::string folder;                     // "<data folder>/backups"
  double minimumIntervalSeconds = 600;    // a copy at most this often
  int32_t keepNewest = 5;
  int32_t keepDays = 7;
  std::function<double()> utcNowSeconds;  // empty: the system's clock (tests drive their own)
};

// One copy of the store: "<store stem>-<UTC yyyymmddThhmmssZ>[-n].db" in the backup folder.
struct BackupFile {
  std::string path;
  std::string name;
  int64_t utcSeconds = 0;  // when it was taken, from its name
  uint64_t bytes = 0;
};

namespace store_files {

// "prefs.db" taken at `utcSeconds` -> "prefs-20240501T101500Z.db".
std::string BackupName(const std::string& storeFileName, int64_t utcSeconds);
// The copies of the store named `storeFileName` in `folder`, newest first; files of other names
// (and unfinished copies) are not listed. Empty when the folder is missing.
std::vector<BackupFile> ListBackups(const std::string& folder, const std::string& storeFileName);
// Which of the copies taken at `stampsNewestFirst` the rotation removes at `now`: their indices.
std::vector<size_t> RotationVictims(const std::vector<int64_t>& stampsNewestFirst, int64_t now,
                                    int32_t keepNewest, int32_t keepDays);

// A consistent copy of the open database `source` at `target` (SQLite's online backup), in the
// rollback journal so the copy is one self-contained file; written beside it first, flushed and
// renamed, so a copy is either whole or absent. False with the reason in `error`.
bool WriteBackup(sqlite3* source, const std::string& target, std::string* error);
// Puts the copy at `backup` in place of the store at `storePath`, atomically. Refuses when a
// store or its journal is still there (move it aside first).
bool RestoreBackup(const std::string& backup, const std::string& storePath, std::string* error);

// Moves the store at `path` and its journal files to "<path>.<label>-<UTC yyyymmddThhmmss>[-n]"
// (never over another file). Answers the new path, or "" with the reason in `error`.
std::string MoveAside(const std::string& path, const std::string& label, std::string* error);

// "20240501T101500" and "2024-05-01 10:15 UTC".
std::string UtcStamp(int64_t utcSeconds);
std::string ReadableUtc(int64_t utcSeconds);
int64_t SystemUtcSeconds();

}  // namespace store_files
}  // namespace drovanel
