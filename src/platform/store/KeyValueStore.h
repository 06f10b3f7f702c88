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

// The device's key-value store: one SQLite file (WAL journal), one row per key with its type.
// Reads come from memory; writes are kept in memory until Save(), which writes them all in one
// transaction and is durable once it returns. A file that cannot be opened or is corrupt is
// reported and moved aside (never silently emptied) and a fresh store is started; a file that is
// locked by another process is reported and the store runs in memory only, leaving the file alone.
class KeyValueStore {
 public:
  // Opens (or creates) the store at `path`. An empty path gives an in-memory store. A damaged
  // file goes to "<path>.corrupt-<UTC yyyymmddThhmmss>" (with "-wal"/"-shm" beside it). A file
  // that stays locked for `busyTimeoutMilliseconds` (2000 by default) is left alone; what could
  // be read from it is still served from memory. Rows with an unknown type or a value that does
  // not match its type are skipped, one logged error each.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, int busyTimeoutMilliseconds);
  static std::unique_ptr<KeyValueStore> InMemory();
  ~KeyValueStore();

  std::optional<StoredValue> Get(const std::string& key) const;
  void Set(const std::string& key, StoredValue value);
  bool Has(const std::string& key) const;
  void Delete(const std::string& key);
  void DeleteAll();
  // Writes every change since the last Save. Answers false (and logs) when the write failed; the
  // changes then stay pending for the next Save. A store that is not persistent has nothing to
  // write and answers true. The destructor saves.
  bool Save();

  std::vector<std::string> Keys() const;       // sorted
  bool IsPersistent() const;                   // false for in-memory or after a locked open
  const std::string& Path() const { return _path; }
  // Where a corrupt file was moved, when that happened at Open.
  const std::string& MovedAsidePath() const { return _movedAside; }

  struct Impl;

 private:
  KeyValueStore();
  std::string _path;
  std::string _movedAside;
  std::map<std::string, StoredValue> _values;
  std::map<std::string, std::optional<StoredValue>> _pending;  // nullopt = delete
  bool _pendingDeleteAll = false;
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel
