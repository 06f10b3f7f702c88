/*
 * Checks a key-value store that answers from memory and keeps its rows in a SQLite file. Opening
 * reads the rows in and settles a condition; changes then wait in memory until Save,
 * SaveInBackground or the store's destruction writes them. The tests look at the file, or lock it,
 * through a second raw connection, and compare pictures of the folder to show that damaged,
 * locked, forbidden or merely inspected stores are left as they were. Blocks that end a store
 * before the next one opens are part of the tests, since closing is what writes the last changes.
 */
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

#include <signal.h>
#include <sys/resource.h>

#include "StoreTestKit.h"
#include "platform/store/KeyValueStore.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/Unprivileged.h"

namespace drovanel {
namespace {

using testing::FolderPicture;
using testing::LogCapture;
using testing::RawDb;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Lock waits in these tests are short; the game's default is two seconds.
constexpr int SHORT_WAIT_MS = 50;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(_path, SHORT_WAIT_MS); }
  // Sorted, because a directory is listed in no fixed order and the tests compare whole lists.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above _path, whose initial value is built from it: members are initialised in the
  // order they are declared.
  TempDir _dir;
  std::string _path = _dir.File("prefs.db");
};

// Values at the edges of every stored type. Floats are compared bit for bit.
const std::vector<std::pair<std::string, StoredValue>>& Samples() {
  // Some samples are here for what could be lost on the way. "long_five" would fit an int and must
  // still come back as a long, and "string_zero_byte" gives its length because the string would
  // otherwise end at the zero byte. The UTF-8 text is split in two literals because a hex escape
  // takes in every hex digit after it, and the "de" that follows would be read as part of it.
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

// Floating-point values are compared by their bytes because == calls -0.0 and 0.0 equal and would
// hide a lost sign. The types are compared first, so std::get on b can't throw.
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
  // The first store has been closed by now, so what is read comes from the file and not from its
  // memory.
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
  // Keys come back sorted, while the samples are listed by type, so the expected list is sorted
  // first.
  EXPECT_EQ(store->Keys(), keys);
}

// SQLite stores a bound NaN as NULL, which makes it a case apart from the samples. The check asks
// for a NaN of the right type, not for the same bits. No Save is called: the end of the block
// writes both values.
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
    // The same 7 goes in as an int, a long and a string. In the file the first two are both
    // integers and only the type column (0 or 1) tells them apart, so that column is what lets the
    // store give back the type that was set.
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
  // A second connection sees only what has been committed to the file, so it shows the difference
  // between a Set and a Save. It stays open past the end of the store to read what the destruction
  // wrote.
  RawDb raw(_path);
  EXPECT_EQ(raw.Column("SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'coins'"),
            std::vector<std::string>{"10"});

  // The key already has an int row in the file, so this change has to replace both its type and
  // its value.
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
    // Made after the Save, so this deletion is left for the store's destruction to write. Deleting
    // a key that isn't there does nothing.
    store->Delete("b");
    store->Delete("never-there");
    EXPECT_FALSE(store->Has("b"));
  }
  {
    auto store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    // The order within one batch counts: everything saved before goes, but "d", set afterwards,
    // must stay. Clearing the table after writing the new rows would lose it.
    store->DeleteAll();
    store->Set("d", 2.0);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
  }
  auto store = OpenStore();
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
}

// Files that are not a store of ours: each is reported and left exactly as it was (the start's
// recovery moves it aside), nothing of it is served, and nothing is written over it.
TEST_F(KeyValueStoreTest, DamagedFilesAreReportedAndLeftAsTheyAre) {
  for (const testing::Damage& damage : testing::Damages()) {
    SCOPED_TRACE(damage.name);
    // Each kind of damage starts in an empty folder, so journals or files from the one before
    // can't get into the picture.
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    damage.make(_path);
    const auto before = FolderPicture(_dir.Path());

    LogCapture log;
    auto store = OpenStore();
    // A file of zero bytes has its own condition, Empty, but must be reported in the log and left
    // alone like the others.
    const StoreCondition expected =
        std::string(damage.name) == "zero bytes" ? StoreCondition::Empty : StoreCondition::Damaged;
    EXPECT_EQ(store->Condition(), expected);
    EXPECT_FALSE(store->ConditionReason().empty());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(log.Contains(Console::Level::Error, "is damaged"));
    // A pending change followed by the store's end is the moment a write over the damaged file
    // would happen.
    store->Set("fresh", int32_t{1});
    store.reset();
    EXPECT_EQ(FolderPicture(_dir.Path()), before) << "the damaged file was changed or something was added";
  }
}

TEST_F(KeyValueStoreTest, AFileLockedByAnotherWriterIsLeftAlone) {
  {
    auto store = OpenStore();
    store->Set("level", int32_t{12});
  }
  RawDb other(_path);
  // In WAL mode this shuts out other writers but not readers. That is why the store can still read
  // the rows and yet isn't persistent.
  other.Exec("BEGIN EXCLUSIVE");
  other.Exec("UPDATE prefs SET value = 13 WHERE key = 'level'");  // not committed

  LogCapture log;
  auto store = OpenStore();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "locked"));
  EXPECT_EQ(store->Condition(), StoreCondition::Locked);
  // The last committed state is still served from memory.
  ASSERT_TRUE(store->Has("level"));
  // The 13 isn't committed, so it must not be seen; 12 is the last committed value.
  EXPECT_EQ(std::get<int32_t>(*store->Get("level")), 12);
  store->Set("level", int32_t{99});
  EXPECT_TRUE(store->Save());  // nothing to write to
  store.reset();

  other.Exec("ROLLBACK");
  EXPECT_EQ(FolderNames().front(), "prefs.db");
  for (const std::string& name : FolderNames()) EXPECT_EQ(name.find("corrupt"), std::string::npos);
  auto reopened = OpenStore();
  EXPECT_TRUE(reopened->IsPersistent());
  // Neither the rolled-back 13 nor the 99 set on the store that couldn't write has reached the
  // file.
  EXPECT_EQ(std::get<int32_t>(*reopened->Get("level")), 12);
}

TEST_F(KeyValueStoreTest, AFileLockedInRollbackModeIsLeftUntouched) {
  {
    RawDb other(_path);
    // The table is made by hand to leave the file in SQLite's default rollback mode instead of
    // WAL. There an exclusive lock keeps readers out too, so the store can't even read the rows.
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
    // Nothing was changed in this transaction; committing it only lets go of the lock.
    other.Exec("COMMIT");
  }
  // Compared inside EXPECT_TRUE so that a failure doesn't print the bytes of a whole database.
  EXPECT_TRUE(ReadBytes(_path) == before) << "the locked file was changed";
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.db"});
  auto store = OpenStore();
  // Once the lock is gone the file opens as usual, and the row with type 0 is read as an int.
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
  // Takes the write lock after the store has opened, so it is the save that fails and not the
  // open.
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

  // No new Set or Delete comes in between, so only changes kept from the failed save can be
  // written here: the new text for "keep" and the removal of "gone".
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
    // Each row breaks the match between type and value in its own way. "int too wide", for
    // example, holds 3000000000 under type 0, which is beyond the int limit of 2147483647 and must
    // not be cut down to fit. The row without a key is possible because SQLite lets a TEXT primary
    // key be NULL.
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
  // Bad rows are passed over one by one; they don't make the file damaged, and the store goes on
  // writing to it.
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
    // With no file behind the store a save has nothing to do and counts as a success.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(std::get<float>(*store->Get("b")), 1.5f);
    EXPECT_FALSE(store->Get("c").has_value());
  }
  EXPECT_TRUE(FolderNames().empty());
}

// Sets, deletes, "delete everything" and background saves in a seeded random order: whatever
// batches the writer merged, the file ends up holding exactly what the calls left in memory.
TEST_F(KeyValueStoreTest, BackgroundSavesLeaveTheFileAsTheCallsLeftTheStore) {
  // The calls follow entirely from the seed, so a failing one can be repeated, though how the
  // writer merges the batches may differ between runs.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    std::map<std::string, StoredValue> model;
    uint32_t state = seed * 2654435761u;
    // A small generator that gives a number from 0 to below - 1. The state wraps around as
    // unsigned arithmetic does, and the lowest 8 bits are dropped because they repeat after short
    // cycles in a generator of this kind.
    auto next = [&](uint32_t below) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % below;
    };
    {
      auto store = OpenStore();
      for (int step = 0; step < 400; ++step) {
        // With only 12 keys for 400 steps, sets and deletes keep hitting keys that are already
        // pending or being written.
        const std::string key = "k" + std::to_string(next(12));
        // Out of 20 draws, 1 deletes everything, 3 delete a key, 4 start a background save and the
        // other 12 set a value. Deleting everything is rare enough for the store to fill up in
        // between.
        switch (next(20)) {
          case 0:
            store->DeleteAll();
            model.clear();
            break;
          case 1:
          case 2:
          case 3:
            store->Delete(key);
            model.erase(key);
            break;
          case 4:
          case 5:
          case 6:
          case 7:
            store->SaveInBackground();
            break;
          default: {
            // The value carries the step number, so an older write that ends up over a newer one
            // shows as a wrong value. Mixing ints and strings makes keys change their type as
            // well.
            const StoredValue value = next(2) ? StoredValue{int32_t(step)} : StoredValue{"v" + std::to_string(step)};
            store->Set(key, value);
            model[key] = value;
          }
        }
      }
      store->SaveInBackground();
    }  // the last batch is written before the store closes
    auto reopened = OpenStore();
    std::map<std::string, StoredValue> read;
    // Read back through a new store, so the comparison with the model is about the file and not
    // the old store's memory.
    for (const std::string& key : reopened->Keys()) read[key] = *reopened->Get(key);
    EXPECT_EQ(read, model);
  }
}

TEST_F(KeyValueStoreTest, AFailedBackgroundSaveIsWrittenWithTheNextOne) {
  auto store = OpenStore();
  store->Set("coins", int32_t{1});
  ASSERT_TRUE(store->Save());
  {
    // The lock lasts only for this block; it makes the save of 2 fail while the file still holds
    // 1.
    RawDb other(_path);
    other.Exec("BEGIN EXCLUSIVE");
    store->Set("coins", int32_t{2});
    LogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_NE(store->LastSaveError(), "");
    other.Exec("COMMIT");
  }
  // Nothing new to hand over: the background save still takes the failed change out again.
  store->SaveInBackground();
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->LastSaveError(), "");
  RawDb raw(_path);
  EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"2"});
}

// A store as a killed game leaves it: the last saves are in the journal, which has no index beside
// it. Made by copying the files of a store that is still open.
void MakeKilledStore(const std::string& from, const std::string& to) {
  // Stays open until the copies are made. Closing the last connection would move the journal's
  // content into the database file and remove the journal, and the copy would no longer look like
  // that of a killed game.
  auto store = KeyValueStore::Open(from);
  store->Set("level", int32_t{4});
  ASSERT_TRUE(store->Save());
  store->Set("level", int32_t{5});
  store->Set("name", std::string("after the first save"));
  ASSERT_TRUE(store->Save());
  // Makes sure the journal holds something to copy. A failed ASSERT here leaves only this helper,
  // not the test that called it.
  ASSERT_GT(std::filesystem::file_size(from + "-wal"), 0u);
  std::filesystem::copy_file(from, to);
  std::filesystem::copy_file(from + "-wal", to + "-wal");
}

// Inspection reads what the last save left, and changes nothing in the folder: no store made,
// no journal index, nothing moved. (The index of a running game's journal is shared memory that
// readers mark; its bytes are not compared.)
TEST_F(KeyValueStoreTest, InspectionReadsTheLastSaveAndChangesNothingInTheFolder) {
  struct Case {
    const char* name;
    // A case that needs a store to stay open during the inspection leaves it in running; the
    // others leave it null.
    std::function<void(const std::string& folder, std::unique_ptr<KeyValueStore>& running)> make;
    StoreCondition condition;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"a closed store",
       [](const std::string& folder, std::unique_ptr<KeyValueStore>&) {
         auto store = KeyValueStore::Open(folder + "/prefs.db");
         store->Set("level", int32_t{5});
       },
       StoreCondition::ReadOnly, {"level"}},
      {"the store of a killed game",
       [&](const std::string& folder, std::unique_ptr<KeyValueStore>&) {
         MakeKilledStore(_dir.File("source.db"), folder + "/prefs.db");
       },
       StoreCondition::ReadOnly, {"level", "name"}},
      {"the store of a running game",
       [](const std::string& folder, std::unique_ptr<KeyValueStore>& running) {
         running = KeyValueStore::Open(folder + "/prefs.db");
         running->Set("level", int32_t{5});
         running->Set("name", std::string("saved"));
         ASSERT_TRUE(running->Save());
         // Set but not saved, so the inspection must not list it. The store that holds it is
         // closed only after the folder has been compared, since closing it writes the key.
         running->Set("unsaved", int32_t{1});
       },
       StoreCondition::ReadOnly, {"level", "name"}},
      {"no store", [](const std::string&, std::unique_ptr<KeyValueStore>&) {}, StoreCondition::Missing, {}},
      {"a damaged store",
       [](const std::string& folder, std::unique_ptr<KeyValueStore>&) {
         WriteBytes(folder + "/prefs.db", std::string(4096, 'x'));
       },
       StoreCondition::Damaged, {}},
      {"an empty file",
       [](const std::string& folder, std::unique_ptr<KeyValueStore>&) { WriteBytes(folder + "/prefs.db", ""); },
       StoreCondition::Empty, {}},
  };
  // Replaces the bytes of journal index files by a fixed word. An index that appears or disappears
  // still changes the picture, while a changed content doesn't.
  auto picture = [](const std::string& folder) {
    auto files = FolderPicture(folder);
    for (auto& [name, bytes] : files)
      if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) bytes = "<index>";
    return files;
  };
  StoreOpenOptions inspect;
  inspect.readOnly = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's place in the array names its folder, so each case works in a folder of its own.
    const std::string folder = _dir.File(std::string("case-") + std::to_string(&c - cases));
    std::filesystem::create_directories(folder);
    std::unique_ptr<KeyValueStore> running;
    c.make(folder, running);
    const auto before = picture(folder);
    {
      auto store = KeyValueStore::Open(folder + "/prefs.db", inspect);
      EXPECT_EQ(store->Condition(), c.condition) << store->ConditionReason();
      EXPECT_FALSE(store->IsPersistent());
      EXPECT_EQ(store->Keys(), c.keys);
      // Only the readable cases have the key; for the others Get would come back empty and must
      // not be dereferenced.
      if (c.condition == StoreCondition::ReadOnly) EXPECT_EQ(std::get<int32_t>(*store->Get("level")), 5);
    }
    EXPECT_EQ(picture(folder), before);
    running.reset();
  }
}

TEST_F(KeyValueStoreTest, ChangesToAStoreOpenedForReadingAreRefused) {
  { KeyValueStore::Open(_path)->Set("level", int32_t{5}); }
  StoreOpenOptions inspect;
  inspect.readOnly = true;
  auto store = KeyValueStore::Open(_path, inspect);
  EXPECT_TRUE(store->Save()) << "nothing to write is no failure";
  // The change is taken into memory without complaint; it is the Save that refuses it.
  store->Set("level", int32_t{6});
  LogCapture log;
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "reading only"));
  // The refused change is still pending when the store ends, so this also shows that destruction
  // doesn't write it. A new store must read 5, not 6.
  store.reset();
  EXPECT_EQ(std::get<int32_t>(*OpenStore()->Get("level")), 5);
}

// A file the player may not use is no damage: it is reported as such and left exactly as it was.
TEST_F(KeyValueStoreTest, AForbiddenFileIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    std::filesystem::perms file;
    std::filesystem::perms folder;
    bool inspect;
    StoreCondition expected;
  };
  using P = std::filesystem::perms;
  const P all = P::owner_all | P::group_all | P::others_all;
  const P readable = P::owner_read | P::group_read | P::others_read;
  const P readWrite = readable | P::owner_write | P::group_write | P::others_write;
  // The third row leaves the file itself writable and forbids only making files beside it, which
  // the journal needs. The folder keeps its execute bits there, since without them the file
  // couldn't be reached at all.
  const Case cases[] = {
      {"a file nobody may read", P::none, all, false, StoreCondition::NoAccess},
      {"a file that may only be read", readable, all, false, StoreCondition::NoAccess},
      {"a folder where no journal may be made", readWrite, readable | P::owner_exec | P::others_exec, false,
       StoreCondition::NoAccess},
      {"inspecting a file that may only be read", readable, all, true, StoreCondition::ReadOnly},
      {"inspecting a file nobody may read", P::none, all, true, StoreCondition::NoAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = _dir.File(std::string("case-") + std::to_string(&c - cases));
    const std::string path = folder + "/prefs.db";
    std::filesystem::create_directories(folder);
    { KeyValueStore::Open(path)->Set("level", int32_t{5}); }
    // The store was made and closed with full access; access is narrowed only now, so the row is
    // in the file even where nobody may read it.
    std::filesystem::permissions(path, c.file);
    std::filesystem::permissions(folder, c.folder);
    const auto before = FolderPicture(folder);
    // Permission bits don't hold back a privileged user such as root, so the store is opened
    // without those rights. The answer comes back as one int: twice the condition, plus 1 if the
    // saved value was read.
    const int seen = testing::RunUnprivileged([&] {
      StoreOpenOptions options;
      options.readOnly = c.inspect;
      options.busyTimeoutMilliseconds = SHORT_WAIT_MS;
      auto store = KeyValueStore::Open(path, options);
      // The condition, and whether the saved value was read.
      return static_cast<int>(store->Condition()) * 2 + (store->Has("level") ? 1 : 0);
    });
    EXPECT_EQ(seen / 2, static_cast<int>(c.expected)) << "condition " << ConditionName(StoreCondition(seen / 2));
    // The value may be served only where reading was allowed and asked for; a forbidden file gives
    // the condition and no rows.
    EXPECT_EQ(seen % 2, c.expected == StoreCondition::ReadOnly ? 1 : 0);
    // Access is opened again before the folder is read for the comparison.
    std::filesystem::permissions(folder, all);
    std::filesystem::permissions(path, readWrite);
    EXPECT_EQ(FolderPicture(folder), before);
  }
}

// The test write at the open finds a store that can be read but not written (here: its journal
// may not grow, as on a full disk), and what it holds is served all the same.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsFoundAtTheOpen) {
  const std::string path = _dir.File("grown.db");
  {
    const std::string source = _dir.File("source.db");
    auto store = KeyValueStore::Open(source);
    // Each save adds the pages it changed to the journal. Twelve values of 3000 bytes are 36000
    // bytes before any page overhead, enough to take the journal past the limit set below, and the
    // assertion after the loop makes sure of it.
    for (int i = 0; i < 12; ++i) {
      store->Set("page" + std::to_string(i), std::string(3000, static_cast<char>('a' + i)));
      ASSERT_TRUE(store->Save());
    }
    ASSERT_GT(std::filesystem::file_size(source + "-wal"), 40'000u);
    // Copied while the source store is still open, so that its journal is still there to be copied
    // with the database.
    std::filesystem::copy_file(source, path);
    std::filesystem::copy_file(source + "-wal", path + "-wal");
  }
  // Runs in a child process because the size limit and the ignored signal hold for a whole process
  // and would otherwise stay for the tests after this one.
  const int seen = testing::RunInChild([&] {
    // No file may grow past the journal index's size: the journal, already longer, can't take more.
    ::signal(SIGXFSZ, SIG_IGN);
    // The journal is longer than 40000 bytes and the limit is 32768, so adding to it fails. The
    // ignored signal would otherwise end the process at that write; now the write returns an error
    // the store can handle.
    const rlimit limit{32768, 32768};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    Console::SetMinimumLevel("off");
    auto store = KeyValueStore::Open(path, SHORT_WAIT_MS);
    // "page11" is the last key saved, so finding it shows that the journal was read to its end.
    // The result is packed as in the test of forbidden files.
    return static_cast<int>(store->Condition()) * 2 + (store->Has("page11") ? 1 : 0);
  });
  EXPECT_EQ(seen / 2, static_cast<int>(StoreCondition::Unwritable))
      << "condition " << ConditionName(StoreCondition(seen / 2));
  EXPECT_EQ(seen % 2, 1) << "the rows were read";
  // Opened in the parent process, where the limit doesn't hold, and all twelve keys must still be
  // there.
  EXPECT_EQ(KeyValueStore::Open(path)->Keys().size(), 12u) << "the failed write lost nothing";
}

}  // namespace
}  // namespace drovanel
