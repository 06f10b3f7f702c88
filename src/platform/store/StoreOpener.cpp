#include "platform/store/StoreOpener.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/log/Console.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;

void LogOpenError(const std::string& text) { Console::Write(Console::Level::Error, "KeyValueStore: " + text); }

// The journal between two checkpoints: 200 pages of 4 KB in frames of 4120 bytes (about 824 KB),
// in a file of 1 MB, which leaves room for the commit that crosses the mark.
constexpr int JOURNAL_CHECKPOINT_PAGES = 200;
constexpr off_t JOURNAL_BYTES = 1 << 20;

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

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// What a failed SQLite call says about the file: a lock, damage, a permission, or (at a write)
// a store that can be read but not written.
StoreCondition Classify(int rc, int systemError, bool writing) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreCondition::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return StoreCondition::Damaged;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
      return StoreCondition::NoAccess;
    case SQLITE_CANTOPEN:
      return IsPermissionError(systemError) ? StoreCondition::NoAccess : StoreCondition::Unavailable;
    default:
      return writing ? StoreCondition::Unwritable : StoreCondition::Unavailable;
  }
}

// One row as the value it stands for; nullopt (and one logged error) when it does not fit.
std::optional<std::pair<std::string, StoredValue>> DecodeRow(sqlite3_stmt* row, const std::string& path) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    LogOpenError(fmt::format("\"{}\": skipped a row whose key is {}, not text", path,
                             StorageClassName(sqlite3_column_type(row, 0))));
    return std::nullopt;
  }
  const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));

  const int typeClass = sqlite3_column_type(row, 1);
  const int64_t typeCode = sqlite3_column_int64(row, 1);
  if (typeClass != SQLITE_INTEGER || typeCode < 0 || typeCode > static_cast<int64_t>(StoredType::String)) {
    LogOpenError(fmt::format("\"{}\": skipped key \"{}\" of unknown type {}", path, key,
                             typeClass == SQLITE_INTEGER ? std::to_string(typeCode) : StorageClassName(typeClass)));
    return std::nullopt;
  }
  const auto type = static_cast<StoredType>(typeCode);
  const int valueClass = sqlite3_column_type(row, 2);
  std::optional<StoredValue> value;
  switch (type) {
    case StoredType::Int:
      if (valueClass == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(row, 2);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          value = static_cast<int32_t>(v);
      }
      break;
    case StoredType::Long:
      if (valueClass == SQLITE_INTEGER) value = static_cast<int64_t>(sqlite3_column_int64(row, 2));
      break;
    case StoredType::Float:
      // SQLite keeps a NaN as NULL.
      if (valueClass == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();
      } else if (valueClass == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(row, 2);
        if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) value = static_cast<float>(v);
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
    LogOpenError(fmt::format("\"{}\": skipped key \"{}\": a {} value was stored as {}", path, key, TypeName(type),
                             StorageClassName(valueClass)));
    return std::nullopt;
  }
  return std::pair{std::move(key), std::move(*value)};
}

std::optional<uintmax_t> SizeOf(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

// "file:" address of `path` for SQLite, with `query` ("immutable=1") after it.
std::string FileUri(const std::string& path, const std::string& query) {
  std::string uri = "file:";
  for (char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?" + query;
}

// A private copy of a store and its journal, for an inspection that must not create the
// journal's index beside the original. Removed with its folder.
class PrivateCopy {
 public:
  ~PrivateCopy() {
    std::error_code ec;
    if (!_folder.empty()) fs::remove_all(_folder, ec);
  }
  // The copy's path, or "" with the reason.
  std::string Make(const std::string& path, std::string* error) {
    std::string pattern = (fs::temp_directory_path() / "drovanel-inspect-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      *error = fmt::format("cannot make a private folder to read the journal in: {}", std::strerror(errno));
      return {};
    }
    _folder = pattern;
    std::string copy = _folder + "/store.db";
    std::error_code ec;
    fs::copy_file(path, copy, ec);
    if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
    if (ec) {
      *error = fmt::format("cannot copy the store to read it: {}", ec.message());
      return {};
    }
    return copy;
  }

 private:
  std::string _folder;
};

class Opener {
 public:
  Opener(std::string path, StoreOpenOptions options) : _path(std::move(path)), _options(options) {}
  ~Opener() {
    if (_db) sqlite3_close_v2(_db);
  }

  OpenedStore Run() {
    const StoreCondition found = _options.readOnly ? RunReadOnly() : RunReadWrite();
    OpenedStore opened;
    opened.condition = found;
    opened.reason = std::move(_reason);
    const bool keepsConnection = found == StoreCondition::Ready || found == StoreCondition::Unwritable;
    if (keepsConnection || found == StoreCondition::Locked || found == StoreCondition::ReadOnly)
      opened.values = std::move(_values);
    if (keepsConnection) opened.db = std::exchange(_db, nullptr);
    return opened;
  }

 private:
  StoreCondition Fail(StoreCondition condition, std::string reason) {
    _reason = std::move(reason);
    return condition;
  }
  StoreCondition FailWith(int rc, bool writing) {
    return Fail(Classify(rc, _db ? sqlite3_system_errno(_db) : 0, writing), ErrorText(rc));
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

  // The permission `mode` (R_OK, W_OK...) on `path`; a reason when it is refused.
  static std::optional<std::string> Refused(const std::string& path, int mode, const char* what) {
    if (::access(path.c_str(), mode) == 0) return std::nullopt;
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    return fmt::format("no permission to {} \"{}\" ({})", what, path, std::strerror(error));
  }

  std::string Folder() const {
    const std::string parent = fs::path(_path).parent_path().string();
    return parent.empty() ? "." : parent;
  }

  // What can be told before SQLite sees the file: a folder in its place, permissions, 0 bytes.
  std::optional<StoreCondition> CheckFile(bool* exists) {
    std::error_code ec;
    const fs::file_status status = fs::status(_path, ec);
    *exists = fs::exists(status);
    const int mode = _options.readOnly ? R_OK : R_OK | W_OK;
    const char* what = _options.readOnly ? "read" : "read and write";
    if (*exists) {
      if (fs::is_directory(status)) return Fail(StoreCondition::Unavailable, "the path is a folder");
      if (!fs::is_regular_file(status)) return Fail(StoreCondition::Unavailable, "the path is not a regular file");
      for (const std::string& file : {_path, _path + "-wal", _path + "-shm"})
        if (auto refused = Refused(file, mode, what)) return Fail(StoreCondition::NoAccess, *refused);
    }
    if (!_options.readOnly) {
      // SQLite makes its journal files beside the store.
      if (auto refused = Refused(Folder(), W_OK | X_OK, "create files in"))
        return Fail(StoreCondition::NoAccess, *refused);
    }
    if (*exists && SizeOf(_path).value_or(1) == 0 && SizeOf(_path + "-wal").value_or(0) == 0)
      return Fail(StoreCondition::Empty, "the file is empty (0 bytes)");
    return std::nullopt;
  }

  StoreCondition RunReadOnly() {
    bool exists = false;
    if (auto refused = CheckFile(&exists)) return *refused;
    if (!exists) return StoreCondition::Missing;
    // With the journal's index present, SQLite reads alongside a running game. Without it, a
    // journal that holds writes is read from a private copy (SQLite would create the index beside
    // the original), and a store without one is read as it lies.
    std::error_code ec;
    std::string uri;
    if (fs::exists(_path + "-shm", ec)) {
      uri = FileUri(_path, "mode=ro");
    } else if (SizeOf(_path + "-wal").value_or(0) > 0) {
      const std::string copy = _copy.Make(_path, &_reason);
      if (copy.empty()) return StoreCondition::Unavailable;
      uri = FileUri(copy, "mode=ro");
    } else {
      uri = FileUri(_path, "immutable=1");
    }
    const int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return FailWith(rc, false);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, _options.busyTimeoutMilliseconds);
    if (const auto read = ReadRows()) return *read;
    return StoreCondition::ReadOnly;
  }

  StoreCondition RunReadWrite() {
    bool exists = false;
    if (auto refused = CheckFile(&exists)) return *refused;
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailWith(rc, false);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, _options.busyTimeoutMilliseconds);
    if (const auto read = ReadRows()) return *read;

    // Only a file known to be ours is switched to the WAL journal (which rewrites its header).
    std::string journal;
    if (rc = Query("PRAGMA journal_mode=WAL", &journal); rc != SQLITE_OK) return FailWith(rc, true);
    if (journal != "wal")
      return Fail(StoreCondition::Unavailable, "the WAL journal cannot be used (\"" + journal + "\")");
    if (rc = Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) return FailWith(rc, true);
    // Taking the write lock once now tells a file held by another process from a usable one.
    if (rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) return FailWith(rc, true);
    rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
      const StoreCondition failed = FailWith(rc, true);
      Exec("ROLLBACK");
      return failed;
    }
    // The test write: the format version in the header goes through the journal to the disk, so
    // a store that can be read but not written is known now and not at the first save.
    if (rc = Exec("PRAGMA user_version=1"); rc != SQLITE_OK) return FailWith(rc, true);
    PrepareJournal();
    return StoreCondition::Ready;
  }

  // A commit that makes the journal grow costs about twice one that writes over bytes the file
  // already has (the file system flushes its size too). So the journal is made as long as the
  // commits between two checkpoints need once, here, and SQLite writes over it from its start
  // after each checkpoint. Past the frames SQLite wrote, its checksums tell the zeros for none.
  void PrepareJournal() {
    const std::string checkpoint = "PRAGMA wal_autocheckpoint=" + std::to_string(JOURNAL_CHECKPOINT_PAGES);
    Exec(checkpoint.c_str());
    const std::string journal = _path + "-wal";
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    const std::vector<char> zeros(size_t{64} * 1024, 0);
    bool ok = ::fstat(fd, &info) == 0;
    for (off_t at = info.st_size; ok && at < JOURNAL_BYTES; at += static_cast<off_t>(zeros.size())) {
      const size_t n = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(zeros.size()), JOURNAL_BYTES - at));
      ok = ::pwrite(fd, zeros.data(), n, at) == static_cast<ssize_t>(n);
    }
    // A journal that could not be made longer only makes the commits slower.
    if (ok && info.st_size < JOURNAL_BYTES) ::fdatasync(fd);
    ::close(fd);
  }

  // The integrity check, the schema and the rows; a condition when one of them failed.
  std::optional<StoreCondition> ReadRows() {
    std::string check;
    if (const int rc = Query("PRAGMA quick_check(3)", &check); rc != SQLITE_OK) return FailWith(rc, false);
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      return Fail(StoreCondition::Damaged, "the integrity check says \"" + check + "\"");
    }
    bool hasTable = false;
    if (auto schema = CheckSchema(&hasTable)) return schema;
    if (hasTable) return Load();
    return std::nullopt;
  }

  // Our table is `prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)`; a file without it
  // is ours only while it holds no tables at all.
  std::optional<StoreCondition> CheckSchema(bool* hasTable) {
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA table_info(prefs)", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return FailWith(rc, false);
    std::vector<std::pair<std::string, int>> columns;  // name, position in the primary key
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1));
      columns.emplace_back(name ? name : "", sqlite3_column_int(s.stmt, 5));
    }
    if (rc != SQLITE_DONE) return FailWith(rc, false);
    if (columns.empty()) {
      std::string tables;
      if (rc = Query("SELECT name FROM sqlite_master WHERE type='table'", &tables); rc != SQLITE_OK)
        return FailWith(rc, false);
      if (!tables.empty())
        return Fail(StoreCondition::Damaged, "the file holds other tables (" + tables + ") but no prefs");
      *hasTable = false;
      return std::nullopt;
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
    if (columns != expected) return Fail(StoreCondition::Damaged, "the prefs table has the wrong columns");
    *hasTable = true;
    return std::nullopt;
  }

  std::optional<StoreCondition> Load() {
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return FailWith(rc, false);
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
      if (auto row = DecodeRow(s.stmt, _path)) _values[std::move(row->first)] = std::move(row->second);
    if (rc != SQLITE_DONE) {
      _values.clear();
      return FailWith(rc, false);
    }
    return std::nullopt;
  }

  std::string _path;
  StoreOpenOptions _options;
  PrivateCopy _copy;  // removed after the destructor closed the connection
  sqlite3* _db = nullptr;
  std::string _reason;
  std::map<std::string, StoredValue> _values;
};

}  // namespace

OpenedStore OpenStoreFile(const std::string& path, const StoreOpenOptions& options) {
  Opener opener(path, options);
  return opener.Run();
}

}  // namespace drovanel
