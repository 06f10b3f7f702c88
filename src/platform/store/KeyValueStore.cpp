#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/log/Console.h"

namespace drovanel {

StoredType TypeOf(const StoredValue& v) { return static_cast<StoredType>(v.index()); }

const char* TypeName(StoredType t) {
  switch (t) {
    case StoredType::Int:
      return "int";
    case StoredType::Long:
      return "long";
    case StoredType::Float:
      return "float";
    case StoredType::Double:
      return "double";
    case StoredType::String:
      return "string";
  }
  return "unknown";
}

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  ~Impl() { Close(); }
  void Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

namespace {

namespace fs = std::filesystem;

constexpr int DEFAULT_BUSY_TIMEOUT_MS = 2000;

void LogError(const std::string& text) {
  Console::Write(Console::Level::Error, "KeyValueStore: " + text);
}

// How an attempt to open the file ended.
enum class Outcome { Ok, Locked, Corrupt, Unavailable };

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Outcome::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Outcome::Corrupt;
    default:
      return Outcome::Unavailable;
  }
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

const char* StorageClassName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    default:
      return "null";
  }
}

class Opener {
 public:
  Opener(std::string path, int busyTimeoutMs) : _path(std::move(path)), _busyMs(busyTimeoutMs) {}
  ~Opener() {
    if (_db) sqlite3_close_v2(_db);
  }

  Outcome Run() {
    std::error_code ec;
    if (fs::is_directory(_path, ec)) return Fail(Outcome::Unavailable, "the path is a folder");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
      // The file is there but SQLite will not take it: move it aside like a damaged one.
      const Outcome outcome = fs::exists(_path, ec) ? Outcome::Corrupt : Outcome::Unavailable;
      return Fail(outcome, ErrorText(rc));
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, _busyMs);

    std::string check;
    if (rc = Query("PRAGMA quick_check(3)", &check); rc != SQLITE_OK) {
      return Fail(Classify(rc), ErrorText(rc));
    }
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      return Fail(Outcome::Corrupt, "the integrity check says \"" + check + "\"");
    }

    bool hasTable = false;
    if (const Outcome schema = CheckSchema(&hasTable); schema != Outcome::Ok) return schema;
    if (hasTable) {
      if (const Outcome load = Load(); load != Outcome::Ok) return load;
    }
    // Only a file known to be ours is switched to the WAL journal (which rewrites its header).
    std::string journal;
    if (rc = Query("PRAGMA journal_mode=WAL", &journal); rc != SQLITE_OK) {
      return Fail(Classify(rc), ErrorText(rc));
    }
    if (journal != "wal") {
      return Fail(Outcome::Unavailable, "the WAL journal cannot be used (\"" + journal + "\")");
    }
    if (rc = Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) {
      return Fail(Classify(rc), ErrorText(rc));
    }
    // Taking the write lock once now tells a file held by another process from a usable one.
    if (rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) return Fail(Classify(rc), ErrorText(rc));
    rc = Exec(
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
      const std::string text = ErrorText(rc);
      Exec("ROLLBACK");
      return Fail(Classify(rc), text);
    }
    return Outcome::Ok;
  }

  sqlite3* TakeDatabase() { return std::exchange(_db, nullptr); }
  std::map<std::string, StoredValue>& Values() { return _values; }
  const std::string& Reason() const { return _reason; }

 private:
  Outcome Fail(Outcome outcome, std::string reason) {
    _reason = std::move(reason);
    return outcome;
  }

  std::string ErrorText(int rc) const {
    std::string text = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    return fmt::format("{} (SQLite code {})", text, rc);
  }

  int Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }

  // Runs `sql` and keeps the first column of its rows, joined by "; ".
  int Query(const char* sql, std::string* out) {
    Statement s;
    int rc = sqlite3_prepare_v2(_db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    out->clear();
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
      if (!out->empty()) out->append("; ");
      out->append(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Our table is `prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)`; a file without it
  // is ours only while it holds no tables at all.
  Outcome CheckSchema(bool* hasTable) {
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA table_info(prefs)", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(Classify(rc), ErrorText(rc));
    std::vector<std::pair<std::string, int>> columns;  // name, position in the primary key
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1));
      columns.emplace_back(name ? name : "", sqlite3_column_int(s.stmt, 5));
    }
    if (rc != SQLITE_DONE) return Fail(Classify(rc), ErrorText(rc));
    if (columns.empty()) {
      std::string tables;
      if (rc = Query("SELECT name FROM sqlite_master WHERE type='table'", &tables);
          rc != SQLITE_OK) {
        return Fail(Classify(rc), ErrorText(rc));
      }
      if (!tables.empty()) {
        return Fail(Outcome::Corrupt, "the file holds other tables (" + tables + ") but no prefs");
      }
      *hasTable = false;
      return Outcome::Ok;
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"key", 1}, {"type", 0}, {"value", 0}};
    if (columns != expected) return Fail(Outcome::Corrupt, "the prefs table has the wrong columns");
    *hasTable = true;
    return Outcome::Ok;
  }

  Outcome Load() {
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(Classify(rc), ErrorText(rc));
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) LoadRow(s.stmt);
    if (rc != SQLITE_DONE) {
      _values.clear();
      return Fail(Classify(rc), ErrorText(rc));
    }
    return Outcome::Ok;
  }

  void LoadRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      LogError(fmt::format("\"{}\": skipped a row whose key is {}, not text", _path,
                           StorageClassName(sqlite3_column_type(row, 0))));
      return;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));

    const int typeClass = sqlite3_column_type(row, 1);
    const int64_t typeCode = sqlite3_column_int64(row, 1);
    if (typeClass != SQLITE_INTEGER || typeCode < 0 ||
        typeCode > static_cast<int64_t>(StoredType::String)) {
      LogError(fmt::format(
          "\"{}\": skipped key \"{}\" of unknown type {}", _path, key,
          typeClass == SQLITE_INTEGER ? std::to_string(typeCode) : StorageClassName(typeClass)));
      return;
    }
    const auto type = static_cast<StoredType>(typeCode);
    const int valueClass = sqlite3_column_type(row, 2);
    std::optional<StoredValue> value;
    switch (type) {
      case StoredType::Int:
        if (valueClass == SQLITE_INTEGER) {
          const int64_t v = sqlite3_column_int64(row, 2);
          if (v >= std::numeric_limits<int32_t>::min() &&
              v <= std::numeric_limits<int32_t>::max()) {
            value = static_cast<int32_t>(v);
          }
        }
        break;
      case StoredType::Long:
        if (valueClass == SQLITE_INTEGER)
          value = static_cast<int64_t>(sqlite3_column_int64(row, 2));
        break;
      case StoredType::Float:
        // SQLite keeps a NaN as NULL.
        if (valueClass == SQLITE_NULL) {
          value = std::numeric_limits<float>::quiet_NaN();
        } else if (valueClass == SQLITE_FLOAT) {
          const double v = sqlite3_column_double(row, 2);
          if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
            value = static_cast<float>(v);
          }
        }
        break;
      case StoredType::Double:
        if (valueClass == SQLITE_NULL) {
          value = std::numeric_limits<double>::quiet_NaN();
        } else if (valueClass == SQLITE_FLOAT) {
          value = sqlite3_column_double(row, 2);
        }
        break;
      case StoredType::String:
        if (valueClass == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
          value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        }
        break;
    }
    if (!value) {
      LogError(fmt::format("\"{}\": skipped key \"{}\": a {} value was stored as {}", _path, key,
                           TypeName(type), StorageClassName(valueClass)));
      return;
    }
    _values[std::move(key)] = std::move(*value);
  }

  std::string _path;
  int _busyMs;
  sqlite3* _db = nullptr;
  std::string _reason;
  std::map<std::string, StoredValue> _values;
};

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return text;
}

bool Occupied(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec) || fs::exists(path + "-wal", ec) || fs::exists(path + "-shm", ec);
}

// Moves the damaged file and its journal companions to "<path>.corrupt-<stamp>[-n]". Answers
// the new name, or "" when the file could not be moved.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; Occupied(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    LogError(fmt::format("cannot move \"{}\" aside: {}", path, ec.message()));
    return {};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    if (!fs::exists(path + companion, ec)) continue;
    fs::rename(path + companion, target + companion, ec);
    if (ec) {
      LogError(fmt::format("cannot move \"{}{}\" aside: {}", path, companion, ec.message()));
    }
  }
  return target;
}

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

KeyValueStore::KeyValueStore() : _impl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
  Save();
  _impl->Close();
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  return Open(path, DEFAULT_BUSY_TIMEOUT_MS);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path,
                                                   int busyTimeoutMilliseconds) {
  std::unique_ptr<KeyValueStore> store = InMemory();
  if (path.empty()) return store;
  store->_path = path;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string reason;
    {
      Opener opener(path, busyTimeoutMilliseconds);
      const Outcome outcome = opener.Run();
      reason = opener.Reason();
      switch (outcome) {
        case Outcome::Ok:
          store->_impl->db = opener.TakeDatabase();
          store->_values = std::move(opener.Values());
          return store;
        case Outcome::Locked:
          LogError(fmt::format(
              "\"{}\" is locked by another process ({}); running in memory only, nothing will be "
              "saved",
              path, reason));
          store->_values = std::move(opener.Values());
          return store;
        case Outcome::Unavailable:
          LogError(fmt::format("cannot open \"{}\" ({}); running in memory only", path, reason));
          return store;
        case Outcome::Corrupt:
          break;
      }
    }  // the damaged file is closed here, before it is moved
    if (attempt > 0) {
      LogError(fmt::format("the fresh store \"{}\" is unusable too ({}); running in memory only",
                           path, reason));
      return store;
    }
    const std::string moved = MoveAside(path);
    if (moved.empty()) {
      LogError(fmt::format("\"{}\" is damaged ({}) and stays where it is; running in memory only",
                           path, reason));
      return store;
    }
    store->_movedAside = moved;
    LogError(fmt::format("\"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store",
                         path, reason, moved));
  }
  return store;
}

std::optional<StoredValue> KeyValueStore::Get(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void KeyValueStore::Set(const std::string& key, StoredValue value) {
  _pending[key] = value;
  _values[key] = std::move(value);
}

bool KeyValueStore::Has(const std::string& key) const { return _values.count(key) != 0; }

void KeyValueStore::Delete(const std::string& key) {
  _values.erase(key);
  _pending[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  _values.clear();
  _pending.clear();
  _pendingDeleteAll = true;
}

bool KeyValueStore::Save() {
  if (!IsPersistent()) {
    _pending.clear();
    _pendingDeleteAll = false;
    return true;
  }
  if (_pending.empty() && !_pendingDeleteAll) return true;
  sqlite3* db = _impl->db;
  std::string failure;
  auto check = [&](int rc, const char* step) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
    failure = fmt::format("{}: {} (SQLite code {})", step, sqlite3_errmsg(db), rc);
    return false;
  };
  bool ok = check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
  if (ok && _pendingDeleteAll) {
    ok = check(sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr), "delete all");
  }
  if (ok) {
    Statement upsert;
    Statement remove;
    ok = check(sqlite3_prepare_v2(db,
                                  "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                                  -1, &upsert.stmt, nullptr),
               "prepare") &&
         check(sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove.stmt, nullptr),
               "prepare");
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) {
      const std::string& key = it->first;
      sqlite3_stmt* s = it->second ? upsert.stmt : remove.stmt;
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
  if (ok) ok = check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
  if (!ok) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    LogError(fmt::format("saving {} change(s) to \"{}\" failed ({}); they stay pending",
                         _pending.size() + (_pendingDeleteAll ? 1 : 0), _path, failure));
    return false;
  }
  _pending.clear();
  _pendingDeleteAll = false;
  return true;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& [key, value] : _values) keys.push_back(key);
  return keys;
}

bool KeyValueStore::IsPersistent() const { return _impl && _impl->db != nullptr; }

}  // namespace drovanel
