/*
 * Saves a store's changes on a thread of its own, so that callers only queue a batch and get a
 * ticket. Run takes the whole queue at once, merges it behind what failed earlier, has Write put
 * it into one transaction, and lets BackUpIfDue copy the store before it reports the round as
 * finished. The mutex guards the queue, the counters, the results and the backup settings; it is
 * not held during database or backup work, so a slow disk does not block Hand. The connection and
 * its statements are used by the writer thread alone until the destructor has joined it.
 */
#include "platform/store/StoreWriter.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/log/Console.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;

void LogWriteError(const std::string& text) { Console::Write(Console::Level::Error, "KeyValueStore: " + text); }

// Both integer types are stored as 64-bit integers and both floating types as doubles, so the type
// column is what lets a reader tell Int from Long and Float from Double. Text is bound with its
// length, which keeps zero bytes inside it. SQLite stores a NaN as NULL, and DecodeRow turns that
// back into a NaN.
void BindValue(sqlite3_stmt* s, int index, const StoredValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          sqlite3_bind_text64(s, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if constexpr (std::is_floating_point_v<T>) {
          sqlite3_bind_double(s, index, static_cast<double>(v));
        } else {
          sqlite3_bind_int64(s, index, static_cast<sqlite3_int64>(v));
        }
      },
      value);
}

}  // namespace

StoreWriter::StoreWriter(sqlite3* db, std::string path) : _db(db), _path(std::move(path)), _thread([this] { Run(); }) {}

// The flag is set under the mutex so that the thread cannot miss it between testing its condition
// and going to sleep. The join comes before the clean-up because Run may still be using the
// statements and the connection.
StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_remove);
  sqlite3_close_v2(_db);
}

// The batch and its number go in under one lock, so ticket n stands for the first n batches.
// Tickets start at 1.
uint64_t StoreWriter::Hand(StoreChanges changes) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(_mutex);
    _inbox.push_back(std::move(changes));
    ticket = ++_handed;
  }
  _wake.notify_one();
  return ticket;
}

// Rounds can finish several tickets at once, hence the `>=`: if 2, 3 and 4 were queued during
// round 1, `_finished` jumps from 1 to 4 and the waiters for all three go on. The answer is the
// outcome of the latest round, not of this ticket alone.
bool StoreWriter::WaitFor(uint64_t ticket) {
  std::unique_lock lock(_mutex);
  _done.wait(lock, [&] { return _finished >= ticket; });
  return !_hasUnwritten;
}

std::string StoreWriter::LastError() const {
  std::lock_guard lock(_mutex);
  return _lastError;
}

double StoreWriter::LastWriteSeconds() const {
  std::lock_guard lock(_mutex);
  return _lastWriteSeconds;
}

bool StoreWriter::HasUnwritten() const {
  std::lock_guard lock(_mutex);
  return _hasUnwritten;
}

// The folder is listed before the lock is taken, to keep disk access out of it, and before
// `settings` is moved from. Taking the time of an existing backup makes the interval count across
// restarts of the game.
void StoreWriter::SetBackups(BackupSettings settings) {
  const std::vector<BackupFile> existing =
      store_files::ListBackups(settings.folder, fs::path(_path).filename().string());
  std::lock_guard lock(_mutex);
  if (!existing.empty()) _lastBackup = existing.front().utcSeconds;
  _backups = std::move(settings);
}

void StoreWriter::Run() {
  for (;;) {
    std::vector<StoreChanges> batches;
    uint64_t upTo = 0;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return !_inbox.empty() || _stopping; });
      // An empty inbox here means a stop was asked for; batches still queued at that moment get
      // their round first.
      if (_inbox.empty()) return;
      batches.swap(_inbox);
      // Read under the same lock as the swap, so the number matches exactly the batches taken.
      upTo = _handed;
    }
    // What failed before goes in first, so that newer batches are merged after it in the order
    // they were handed over.
    StoreChanges merged = std::exchange(_unwritten, StoreChanges{});
    for (StoreChanges& batch : batches) merged.Merge(std::move(batch));
    std::string failure;
    const auto start = std::chrono::steady_clock::now();
    // With nothing to write the round counts as a success and leaves the database alone.
    const bool wrote = merged.Empty() || Write(merged, &failure);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!wrote) {
      LogWriteError(
          fmt::format("saving {} change(s) to \"{}\" failed ({}); they stay pending", merged.Count(), _path, failure));
    }
    const bool backUp = wrote && !merged.Empty();
    if (!wrote) _unwritten = std::move(merged);
    if (backUp) BackUpIfDue();
    {
      std::lock_guard lock(_mutex);
      // Set after a failed round too, or WaitFor would never return; `_hasUnwritten` carries the
      // failure. A success leaves `failure` empty and so clears the last error.
      _finished = upTo;
      _hasUnwritten = !wrote;
      _lastError = failure;
      if (backUp) _lastWriteSeconds = seconds;
    }
    _done.notify_all();
  }
}

// Each step runs only while `ok` holds, so `failure` keeps the first error. BEGIN IMMEDIATE takes
// the write lock up front, so a lock held by another process shows before any row is touched.
bool StoreWriter::Write(const StoreChanges& changes, std::string* failure) {
  auto check = [&](int rc, const char* step) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
    *failure = fmt::format("{}: {} (SQLite code {})", step, sqlite3_errmsg(_db), rc);
    return false;
  };
  bool ok = check(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
  // Must run before the values: a batch with `deleteAll` and a new value for "a" leaves just "a"
  // in the table.
  if (ok && changes.deleteAll)
    ok = check(sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr), "delete all");
  // An update in place: a replace would delete the row and insert it anew, touching the key's
  // index and the free list too, about twice the pages per commit.
  if (ok && !_upsert)
    ok = check(sqlite3_prepare_v3(_db,
                                  "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE SET "
                                  "type = excluded.type, value = excluded.value",
                                  -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr),
               "prepare");
  if (ok && !_remove)
    ok = check(
        sqlite3_prepare_v3(_db, "DELETE FROM prefs WHERE key = ?", -1, SQLITE_PREPARE_PERSISTENT, &_remove, nullptr),
        "prepare");
  if (ok) {
    for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) {
      const std::string& key = it->first;
      sqlite3_stmt* s = it->second ? _upsert : _remove;
      // A statement that has been stepped must be reset before SQLite accepts new bindings for it.
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      if (it->second) {
        sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(*it->second)));
        BindValue(s, 3, *it->second);
      }
      ok = check(sqlite3_step(s), "write");
    }
  }
  if (ok) ok = check(sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr), "commit");
  // A failed BEGIN opens no transaction, and SQLite ends one by itself on some errors, such as a
  // full disk; a ROLLBACK would then only fail.
  if (!ok && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

void StoreWriter::BackUpIfDue() {
  std::optional<BackupSettings> settings;
  std::optional<int64_t> last;
  {
    // Copied out because SetBackups may replace them from another thread while the backup runs.
    std::lock_guard lock(_mutex);
    settings = _backups;
    last = _lastBackup;
  }
  if (!settings) return;
  // With an interval of 3600 and a last backup at 10000, a write at 13599 makes no copy and one at
  // 13600 does.
  const int64_t now =
      settings->utcNowSeconds ? static_cast<int64_t>(settings->utcNowSeconds()) : store_files::SystemUtcSeconds();
  // A clock set back does not stop the copies for as long as it went back.
  if (last && std::llabs(now - *last) < static_cast<int64_t>(settings->minimumIntervalSeconds)) return;

  std::error_code ec;
  fs::create_directories(settings->folder, ec);
  const std::string storeName = fs::path(_path).filename().string();
  const std::string name = store_files::BackupName(storeName, now);
  std::string target = (fs::path(settings->folder) / name).string();
  // Two backups can get the same name. The last three characters are cut off as ".db" and a number
  // goes before them: "a.db", then "a-2.db", "a-3.db".
  for (int n = 2; fs::exists(target, ec); ++n)
    target =
        (fs::path(settings->folder) / (name.substr(0, name.size() - 3) + "-" + std::to_string(n) + ".db")).string();
  std::string error;
  // On failure `_lastBackup` stays as it was, so the next successful write tries again, and no old
  // backup is removed.
  if (!store_files::WriteBackup(_db, target, &error)) {
    LogWriteError(fmt::format("the backup \"{}\" was not made: {}", target, error));
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _lastBackup = now;
  }
  const std::vector<BackupFile> backups = store_files::ListBackups(settings->folder, storeName);
  std::vector<int64_t> stamps;
  stamps.reserve(backups.size());
  for (const BackupFile& backup : backups) stamps.push_back(backup.utcSeconds);
  // The victims are positions in `stamps`, which has the order of `backups`, so the same index
  // finds the file.
  for (size_t victim : store_files::RotationVictims(stamps, now, settings->keepNewest, settings->keepDays)) {
    fs::remove(backups[victim].path, ec);
    if (ec) LogWriteError(fmt::format("the old backup \"{}\" stays: {}", backups[victim].path, ec.message()));
  }
}

}  // namespace drovanel
