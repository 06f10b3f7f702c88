/*
 * Tests how PrefsStorage maps typed values onto a KeyValueStore and back. Values go in through the
 * setters and are checked twice: as the raw StoredValue, which shows the type chosen, and through
 * the getters. The stored type matters because a getter of another type answers the caller's
 * default and does not convert. Most tests work in memory; the last one goes through a file and
 * needs Save before reopening.
 */
#include "storage/PrefsStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

class PrefsStorageTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStorage> storage = PrefsStorage::InMemory();
  // Reaches beneath the typed getters, so a test can check the stored type as well as the value.
  KeyValueStore& store() { return storage->Store(); }
};

TEST_F(PrefsStorageTest, BoolIsStoredAsTheIntOneOrZero) {
  storage->SetBool("on", true);
  storage->SetBool("off", false);
  EXPECT_EQ(store().Get("on"), StoredValue(int32_t{1}));
  EXPECT_EQ(store().Get("off"), StoredValue(int32_t{0}));
  // Each default is the opposite of the stored value, so a getter that missed the key would fail.
  EXPECT_TRUE(storage->GetBool("on", false));
  EXPECT_FALSE(storage->GetBool("off", true));
}

// The stored int -> what GetBool reads (with default true, then false).
struct BoolCase {
  int32_t stored;
  bool read;
};
class PrefsStorageBool : public ::testing::TestWithParam<BoolCase> {};

TEST_P(PrefsStorageBool, OnlyExactlyOneReadsAsTrue) {
  auto storage = PrefsStorage::InMemory();
  storage->SetInt("flag", GetParam().stored);
  // Asked with both defaults, so the answer must come from the stored int. A 2 or -1 is not zero,
  // yet it reads as false whatever the default.
  EXPECT_EQ(storage->GetBool("flag", true), GetParam().read);
  EXPECT_EQ(storage->GetBool("flag", false), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Ints, PrefsStorageBool,
                         ::testing::Values(BoolCase{1, true}, BoolCase{0, false}, BoolCase{2, false},
                                           BoolCase{-1, false}),
                         [](const auto& info) {
                           // GoogleTest does not accept a minus sign in a case name, so -1 becomes
                           // StoredMinus1 while 2 becomes Stored2.
                           return (info.param.stored < 0 ? "StoredMinus" : "Stored") + std::to_string(std::abs(info.param.stored));
                         });

TEST_F(PrefsStorageTest, AbsentKeysAnswerTheDefaults) {
  EXPECT_TRUE(storage->GetBool("none", true));
  EXPECT_EQ(storage->GetInt("none", 42), 42);
  EXPECT_EQ(storage->GetFloat("none", 1.5f), 1.5f);
  EXPECT_EQ(storage->GetDouble("none", 2.25), 2.25);
  EXPECT_EQ(storage->GetString("none", "dflt"), "dflt");
  EXPECT_EQ(storage->GetLong("none", -7), -7);
  // This getter takes no default, so absence is reported as nullopt.
  EXPECT_EQ(storage->GetObjectJson("none"), std::nullopt);
  EXPECT_FALSE(storage->HasKey("none"));
}

TEST_F(PrefsStorageTest, LongIsStoredAsDecimalText) {
  // Nineteen digits are more than a double holds exactly, so a detour through one would change the
  // number.
  const int64_t big = 1'234'567'890'123'456'789;
  storage->SetLong("stamp", big);
  EXPECT_EQ(store().Get("stamp"), StoredValue(std::string("1234567890123456789")));
  EXPECT_EQ(storage->GetLong("stamp", 0), big);
  // The lowest value has a magnitude one above the largest int64_t, so parsing the digits first
  // and negating afterwards would overflow.
  storage->SetLong("lowest", std::numeric_limits<int64_t>::min());
  EXPECT_EQ(storage->GetLong("lowest", 0), std::numeric_limits<int64_t>::min());
}

TEST_F(PrefsStorageTest, LongThatIsNotANumberAnswersTheDefaultAndLogs) {
  testing::LogCapture log;
  // Begins with digits on purpose: the whole text must be a number, so this gives the default 5
  // and not 12.
  storage->SetString("stamp", "12abc");
  EXPECT_EQ(storage->GetLong("stamp", 5), 5);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "stamp"));
}

TEST_F(PrefsStorageTest, ValueKeepsItsTypeAndOtherTypesReadTheDefault) {
  storage->SetInt("n", 3);
  storage->SetFloat("f", 0.5f);
  storage->SetString("s", "text");
  // Even close types do not convert: an int is not read as a float, a float not as a double, and
  // an int not as a long, which is kept as text.
  EXPECT_EQ(storage->GetFloat("n", -1), -1);
  EXPECT_EQ(storage->GetDouble("f", -1), -1);
  EXPECT_EQ(storage->GetInt("f", -1), -1);
  EXPECT_EQ(storage->GetInt("s", -1), -1);
  EXPECT_FALSE(storage->GetBool("s", false));
  EXPECT_EQ(storage->GetString("n", "d"), "d");
  EXPECT_EQ(storage->GetLong("n", 9), 9);
  EXPECT_EQ(storage->GetObjectJson("n"), std::nullopt);
  EXPECT_EQ(store().Get("f"), StoredValue(0.5f));
}

TEST_F(PrefsStorageTest, NumbersAndTextRoundTripExactly) {
  storage->SetInt("i", std::numeric_limits<int32_t>::min());
  storage->SetFloat("f", 79.4f);
  // Near 1.8e9 a float moves in steps of 128, so this value survives only if it is kept as a
  // double.
  storage->SetDouble("d", 1'800'000'000.123456);
  storage->SetString("s", "ünïcode and \"quotes\"");
  EXPECT_EQ(storage->GetInt("i", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(storage->GetFloat("f", 0), 79.4f);
  EXPECT_EQ(storage->GetDouble("d", 0), 1'800'000'000.123456);
  EXPECT_EQ(storage->GetString("s", ""), "ünïcode and \"quotes\"");
}

TEST_F(PrefsStorageTest, ObjectTextIsStoredAsText) {
  storage->SetObjectJson("bag", R"({"items":[]})");
  EXPECT_EQ(store().Get("bag"), StoredValue(std::string(R"({"items":[]})")));
  EXPECT_EQ(storage->GetObjectJson("bag"), R"({"items":[]})");
}

TEST_F(PrefsStorageTest, DeleteKeyAndDeleteAll) {
  storage->SetInt("a", 1);
  storage->SetInt("b", 2);
  storage->DeleteKey("a");
  EXPECT_FALSE(storage->HasKey("a"));
  // Deleting one key must leave its neighbour alone.
  EXPECT_TRUE(storage->HasKey("b"));
  storage->DeleteAll();
  EXPECT_FALSE(storage->HasKey("b"));
  EXPECT_EQ(storage->GetInt("b", -1), -1);
}

TEST_F(PrefsStorageTest, KeysAreCaseSensitive) {
  storage->SetInt("Key", 1);
  EXPECT_FALSE(storage->HasKey("key"));
}

TEST(PrefsStorageFile, SavedValuesSurviveReopening) {
  // Declared first and therefore destroyed last, after both stores that use a file inside it.
  testing::TempDir dir;
  const std::string path = dir.Path() + "/prefs.db";
  {
    // The scope ends this storage before the same path is opened again, so the values below come
    // from the file.
    PrefsStorage storage(KeyValueStore::Open(path));
    storage.SetBool("flag", true);
    storage.SetLong("stamp", 99);
    // Stops the test on failure, since the checks after reopening would mean nothing without a
    // saved file.
    ASSERT_TRUE(storage.Save());
  }
  PrefsStorage reopened(KeyValueStore::Open(path));
  EXPECT_TRUE(reopened.GetBool("flag", false));
  EXPECT_EQ(reopened.GetLong("stamp", 0), 99);
}

}  // namespace
}  // namespace drovanel
