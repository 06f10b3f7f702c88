#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBackups.h"

struct sqlite3;
struct sqlite3_stmt;

namespace drovanel {

// The thread that writes one store: the batches handed over by the game's thread are merged and
// written in one transaction, so the file always holds the state of one hand-over or of the one
// before. A batch that fails stays here and goes out with the next. After a write that went
// through, a backup when one is due and the rotation of the old ones.
class StoreWriter {
 public:
  // Takes over `db`, an open connection to the store at `path`, and starts the thread.
  StoreWriter(sqlite3* db, std::string path);
  // Stops the thread once it has tried what it was handed, and closes the connection.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Hands `changes` over (an empty batch makes the writer try again what failed before) and
  // answers the ticket of the hand-over.
  uint64_t Hand(StoreChanges changes);
  // Waits until the hand-over `ticket` was tried (and the backup after it made); answers whether
  // everything handed over so far is on the disk.
  bool WaitFor(uint64_t ticket);
  std::string LastError() const;
  // How long the last write that went through took on the writer thread: the transaction and
  // its flush, without the hand-over.
  double LastWriteSeconds() const;
  // Whether a write failed and its changes wait for the next hand-over.
  bool HasUnwritten() const;
  void SetBackups(BackupSettings settings);

 private:
  void Run();
  bool Write(const StoreChanges& changes, std::string* failure);
  void BackUpIfDue();

  sqlite3* _db;
  // Prepared once, on the writer thread, and kept.
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _remove = nullptr;
  std::string _path;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::vector<StoreChanges> _inbox;
  uint64_t _handed = 0;
  uint64_t _finished = 0;
  bool _stopping = false;
  bool _hasUnwritten = false;
  std::string _lastError;
  double _lastWriteSeconds = 0;
  std::optional<BackupSettings> _backups;
  std::optional<int64_t> _lastBackup;
  StoreChanges _unwritten;  // the writer thread's own
  std::thread _thread;      // last: it starts once everything above exists
};

}  // namespace drovanel
