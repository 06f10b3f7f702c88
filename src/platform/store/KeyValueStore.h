#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace drovanel {

// One stored value: the store keeps the type it was written with.
using StoredValue = std::variant<int32_t, int64_t, float, double, std::string>;
enum class StoredType { Int = 0, Long = 1, Float = 2, Double = 3, String = 4 };
StoredType TypeOf(const StoredValue& v);
const char* TypeName(StoredType t);  // "int", "long", "float", "double", "string"

// What opening the store's file found.
enum class StoreCondition {
  Ready,        // read, and a test write went through
  Unwritable,   // read, but the test write failed (a full disk, an I/O error); every save tries again
  ReadOnly,     // opened for inspection: read, never written
  Missing,      // inspection of a file that is not there: an empty store, nothing created
  Locked,       // another process holds the file; what could be read is served, nothing is written
  NoAccess,     // the file, its journal or its folder may not be read or written (permissions)
  Empty,        // a file of 0 bytes: it holds no store
  Damaged,      // not a store of ours, or broken; nothing of it is served
  Unavailable,  // cannot be opened for another reason (a folder in its place, ...)
};
const char* ConditionName(StoreCondition condition);  // "ready", "locked", ...

struct StoreOpenOptions {
  // Inspection: the file is only read. Nothing is created, moved, repaired or written, not even
  // the journal's index beside it.
  bool readOnly = false;
  // How long a lock held by another process is waited for, at the open and at every save.
  int busyTimeoutMilliseconds = 2000;
};

struct BackupSettings;

// The changes not yet on the disk: set or deleted keys (nullopt = deleted), after an optional
// "delete everything".
struct StoreChanges {
  bool deleteAll = false;
  std::map<std::string, std::optional<StoredValue>> values;

  bool Empty() const { return !deleteAll && values.empty(); }
  size_t Count() const { return values.size() + (deleteAll ? 1 : 0); }
  // Applies `later` on top of these: its values win, its "delete everything" drops ours.
  void Merge(StoreChanges&& later);
};

class StoreWriter;

// The device's key-value store: one SQLite file (WAL journal), one row per key with its type.
// Reads come from memory; writes are kept in memory until they are saved. A save hands the
// changes to the store's writer thread, which writes each batch in one transaction (all or
// nothing), so the game's thread never waits for the disk unless it asks to (Save). A batch that
// fails stays with the writer and goes out with the next one.
//
// Opening never moves or repairs a file: a damaged, empty, locked or forbidden file is reported
// through Condition() and left where it is (StoreRecovery decides what to do about it).
class KeyValueStore {
 public:
  // Opens (or, unless read-only, creates) the store at `path`. An empty path gives an in-memory
  // store. Rows with an unknown type or a value that does not match its type are skipped, one
  // logged error each; any condition other than Ready, ReadOnly and Missing is logged.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, const StoreOpenOptions& options = {});
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, int busyTimeoutMilliseconds);
  static std::unique_ptr<KeyValueStore> InMemory();
  ~KeyValueStore();  // saves, then closes
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  std::optional<StoredValue> Get(const std::string& key) const;
  void Set(const std::string& key, StoredValue value);
  bool Has(const std::string& key) const;
  void Delete(const std::string& key);
  void DeleteAll();

  // Writes every change so far and waits until it is durable. Answers false (and logs) when the
  // write failed; the changes then stay with the writer for the next save. A store that is not
  // persistent has nothing to write and answers true, except a read-only one holding changes.
  bool Save();
  // Hands every change so far to the writer thread and returns at once: the cost on the calling
  // thread is moving the changes, not writing them.
  void SaveInBackground();
  // Why the last write that finished failed; empty when it went through.
  std::string LastSaveError() const;
  // How long the last write that went through took on the writer thread (its transaction and
  // flush, without the hand-over); 0 before the first.
  double LastWriteSeconds() const;
  // After each successful write, a copy of the store into `settings.folder` when the newest copy
  // there is old enough, then the rotation (see BackupSettings). Persistent stores only.
  void EnableBackups(const BackupSettings& settings);

  std::vector<std::string> Keys() const;  // sorted
  bool IsPersistent() const;              // a file is written: Ready or Unwritable
  StoreCondition Condition() const { return _condition; }
  // What was wrong, in words, when the condition is not Ready.
  const std::string& ConditionReason() const { return _reason; }
  const std::string& Path() const { return _path; }

 private:
  KeyValueStore();
  std::string _path;
  StoreCondition _condition = StoreCondition::Ready;
  std::string _reason;
  std::map<std::string, StoredValue> _values;
  StoreChanges _pending;
  std::unique_ptr<StoreWriter> _writer;  // null: nothing is written
};

}  // namespace drovanel
