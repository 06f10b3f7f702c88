#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "../FileBytes.h"
#include "platform/store/KeyValueStore.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Lock waits in these tests are short; the game's default is two seconds.
constexpr int SHORT_WAIT_MS = 50;

// A second, independent connection to the store's file, as another process would hold it.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
  }
  ~RawDb() { sqlite3_close(_db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }
  // The first column of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(_path, SHORT_WAIT_MS); }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir _dir;
  std::string _path = _dir.File("prefs.db");
};

// Values at the edges of every stored type. Floats are compared bit for bit.
const std::vector<std::pair<std::string, StoredValue>>& Samples() {
  static const std::vector<std::pair<std::string, StoredValue>> samples = {
      {"int_max", std::numeric_limits<int32_t>::max()},
      {"int_min", std::numeric_limits<int32_t>::min()},
      {"int_zero", int32_t{0}},
      {"long_max", std::numeric_limits<int64_t>::max()},
      {"long_min", std::numeric_limits<int64_t>::min()},
      {"long_five", int64_t{5}},
      {"float_tenth", 0.1f},
      {"float_negative_zero", -0.0f},
      {"float_smallest", std::numeric_limits<float>::denorm_min()},
      {"float_max", std::numeric_limits<float>::max()},
      {"float_infinity", std::numeric_limits<float>::infinity()},
      {"double_tenth", 0.1},
      {"double_max", std::numeric_limits<double>::max()},
      {"double_smallest", std::numeric_limits<double>::denorm_min()},
      {"string_empty", std::string()},
      {"string_text", std::string("{\"items\": [1, 2]}")},
      {"string_utf8", std::string("Sch\xc3\xa4"
                                  "del \xe2\x9c\x93")},
      {"string_zero_byte", std::string("a\0b", 3)},
      {"string_long", std::string(100'000, 'z')},
  };
  return samples;
}

bool SameBits(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
  }
  if (const double* da = std::get_if<double>(&a)) {
    return std::memcmp(da, &std::get<double>(b), sizeof(double)) == 0;
  }
  return a == b;
}

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAReopenExactly) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& [key, value] : Samples()) store->Set(key, value);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  std::vector<std::string> keys;
  for (const auto& [key, value] : Samples()) {
    SCOPED_TRACE(key);
    keys.push_back(key);
    std::optional<StoredValue> read = store->Get(key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(TypeOf(*read), TypeOf(value));
    EXPECT_TRUE(SameBits(*read, value));
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(store->Keys(), keys);
}

TEST_F(KeyValueStoreTest, NotANumberSurvivesAReopen) {
  {
    auto store = OpenStore();
    store->Set("f", std::numeric_limits<float>::quiet_NaN());
    store->Set("d", std::numeric_limits<double>::quiet_NaN());
  }
  auto store = OpenStore();
  ASSERT_TRUE(store->Has("f") && store->Has("d"));
  EXPECT_TRUE(std::isnan(std::get<float>(*store->Get("f"))));
  EXPECT_TRUE(std::isnan(std::get<double>(*store->Get("d"))));
}

TEST_F(KeyValueStoreTest, RowsKeepTheirSqliteTypeAndStoredType) {
  {
    auto store = OpenStore();
    store->Set("i", int32_t{7});
    store->Set("l", int64_t{7});
    store->Set("f", 1.5f);
    store->Set("d", 2.5);
    store->Set("s", std::string("7"));
  }
  RawDb raw(_path);
  EXPECT_EQ(
      raw.Column("SELECT key || ':' || type || ':' || typeof(value) FROM prefs ORDER BY key"),
      (std::vector<std::string>{"d:3:real", "f:2:real", "i:0:integer", "l:1:integer", "s:4:text"}));
  EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileOnlyOnSaveOrDestruction) {
  auto store = OpenStore();
  store->Set("coins", int32_t{10});
  EXPECT_EQ(std::get<int32_t>(*store->Get("coins")), 10);  // reads come from memory
  RawDb raw(_path);
  EXPECT_EQ(raw.Column("SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'coins'"),
            std::vector<std::string>{"10"});

  store->Set("coins", std::string("changed type"));
  store.reset();
  EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'coins'"),
            std::vector<std::string>{"changed type"});
}

TEST_F(KeyValueStoreTest, DeleteAndDeleteAllArePersisted) {
  {
    auto store = OpenStore();
    for (const char* key : {"a", "b", "c"}) store->Set(key, int64_t{1});
    ASSERT_TRUE(store->Save());
    store->Delete("b");
    store->Delete("never-there");
    EXPECT_FALSE(store->Has("b"));
  }
  {
    auto store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    store->DeleteAll();
    store->Set("d", 2.0);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
  }
  auto store = OpenStore();
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
}

// Files that are not a store of ours: each is moved aside byte for byte and a fresh store starts.
TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Damage damages[] = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 31 + 7) % 256));
         WriteBytes(path, bytes);
       }},
      {"wrong columns",
       [](const std::string& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1)");
       }},
      {"someone else's tables",
       [](const std::string& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER)");
       }},
      {"damaged page",
       [](const std::string& path) {
         {
           RawDb raw(path);
           raw.Exec(
               "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, type "
               "INTEGER NOT NULL, value)");
           raw.Exec(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
               "2000) INSERT INTO prefs SELECT 'key' || i, 4, printf('%.200c', 'v') FROM n");
         }
         // Overwrite the middle pages of the tree with garbage, keeping the header intact.
         std::string bytes = ReadBytes(path);
         for (size_t i = 8 * 1024; i < bytes.size() - 2048; ++i) bytes[i] = static_cast<char>(i);
         WriteBytes(path, bytes);
       }},
  };
  const std::regex movedName(R"(prefs\.db\.corrupt-\d{8}T\d{6}(-\d+)?)");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    damage.make(_path);
    const std::string original = ReadBytes(_path);

    LogCapture log;
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_GE(log.Count(Console::Level::Error), 1u);
    const std::string moved = store->MovedAsidePath();
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(log.Contains(Console::Level::Error, moved));
    EXPECT_TRUE(std::regex_match(std::filesystem::path(moved).filename().string(), movedName))
        << moved;
    EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file differs from the original";

    store->Set("fresh", int32_t{1});
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_TRUE(OpenStore()->Has("fresh"));
  }
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  WriteBytes(_path, std::string(4096, 'A'));
  const std::string first = OpenStore()->MovedAsidePath();
  WriteBytes(_path, std::string(4096, 'B'));
  const std::string second = OpenStore()->MovedAsidePath();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(ReadBytes(first) == std::string(4096, 'A'));
  EXPECT_TRUE(ReadBytes(second) == std::string(4096, 'B'));
}

TEST_F(KeyValueStoreTest, AFileLockedByAnotherWriterIsLeftAlone) {
  {
    auto store = OpenStore();
    store->Set("level", int32_t{12});
  }
  RawDb other(_path);
  other.Exec("BEGIN EXCLUSIVE");
  other.Exec("UPDATE prefs SET value = 13 WHERE key = 'level'");  // not committed

  LogCapture log;
  auto store = OpenStore();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "locked"));
  EXPECT_TRUE(store->MovedAsidePath().empty());
  // The last committed state is still served from memory.
  ASSERT_TRUE(store->Has("level"));
  EXPECT_EQ(std::get<int32_t>(*store->Get("level")), 12);
  store->Set("level", int32_t{99});
  EXPECT_TRUE(store->Save());  // nothing to write to
  store.reset();

  other.Exec("ROLLBACK");
  EXPECT_EQ(FolderNames().front(), "prefs.db");
  for (const std::string& name : FolderNames()) EXPECT_EQ(name.find("corrupt"), std::string::npos);
  auto reopened = OpenStore();
  EXPECT_TRUE(reopened->IsPersistent());
  EXPECT_EQ(std::get<int32_t>(*reopened->Get("level")), 12);
}

TEST_F(KeyValueStoreTest, AFileLockedInRollbackModeIsLeftUntouched) {
  {
    RawDb other(_path);
    other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
    other.Exec("INSERT INTO prefs VALUES('coins', 0, 40)");
  }
  const std::string before = ReadBytes(_path);
  {
    RawDb other(_path);
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    auto store = OpenStore();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(Console::Level::Error, "locked"));
    store->Set("coins", int32_t{1});
    store.reset();
    other.Exec("COMMIT");
  }
  EXPECT_TRUE(ReadBytes(_path) == before) << "the locked file was changed";
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.db"});
  auto store = OpenStore();
  EXPECT_EQ(std::get<int32_t>(*store->Get("coins")), 40);
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheChangesForTheNextSave) {
  auto store = OpenStore();
  store->Set("keep", int32_t{1});
  store->Set("gone", int32_t{2});
  ASSERT_TRUE(store->Save());

  store->Set("keep", std::string("new"));
  store->Delete("gone");
  RawDb other(_path);
  other.Exec("BEGIN EXCLUSIVE");
  {
    LogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log.Contains(Console::Level::Error, "stay pending"));
  }
  // Nothing of the failed save reached the file.
  EXPECT_EQ(other.Column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"gone=2", "keep=1"}));
  other.Exec("COMMIT");

  EXPECT_TRUE(store->Save());
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->Keys(), std::vector<std::string>{"keep"});
  EXPECT_EQ(std::get<std::string>(*reopened->Get("keep")), "new");
}

TEST_F(KeyValueStoreTest, RowsThatDoNotMatchTheirTypeAreSkippedOneErrorEach) {
  {
    auto store = OpenStore();
    store->Set("good", int64_t{42});
  }
  {
    RawDb raw(_path);
    raw.Exec(
        "INSERT INTO prefs VALUES"
        " ('unknown type', 9, 5),"
        " ('negative type', -1, 5),"
        " ('text type', 'abc', 5),"
        " ('int as text', 0, 'five'),"
        " ('int too wide', 0, 3000000000),"
        " ('long as real', 1, 1.5),"
        " ('float as text', 2, 'x'),"
        " ('double as blob', 3, x'00'),"
        " ('string as int', 4, 5),"
        " (NULL, 1, 5)");
  }
  LogCapture log;
  auto store = OpenStore();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"good"});
  EXPECT_EQ(log.CountContaining("skipped"), 10u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"int too wide\""));
}

TEST_F(KeyValueStoreTest, InMemoryStoresWorkWithoutAFile) {
  std::unique_ptr<KeyValueStore> stores[] = {KeyValueStore::InMemory(), KeyValueStore::Open("")};
  for (auto& store : stores) {
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->Path().empty());
    store->Set("b", 1.5f);
    store->Set("a", std::string("x"));
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(std::get<float>(*store->Get("b")), 1.5f);
    EXPECT_FALSE(store->Get("c").has_value());
  }
  EXPECT_TRUE(FolderNames().empty());
}

}  // namespace
}  // namespace drovanel
