/*
 * Tests LocalStorage's static calls against a CountingStorage that the fixture installs afresh for
 * each test. A test writes through LocalStorage and inspects what arrived through
 * backend->Inner(), or seeds Inner() itself, which leaves nothing in backend->writes. Values
 * travel by type: plain ones through a matching setter, dates as seconds, records as JSON text
 * through Bag. Types and texts that cannot be handled must end in a logged error and a default
 * value. The backend is shared static state, so the fixture replaces it again when the test ends.
 */
#include "storage/LocalStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/CountingStorage.h"
#include "platform/math/Math.h"
#include "storage/PrefsStorage.h"
#include "core/log/LogManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {

// A small record in the JSON-text convention.
struct Bag {
  int32_t slots = 0;
  bool ok = true;
  std::string ToJson() const { return "{\"slots\":" + std::to_string(slots) + "}"; }
  // Takes only text with the exact prefix and a closing brace. std::stoi reads the digits and
  // stops at the brace, so {"slots":12} gives 12. With no number after the prefix it throws before
  // slots is assigned, and a test below relies on that.
  bool FromJson(const std::string& text) {
    const std::string prefix = "{\"slots\":";
    if (text.empty() || text.rfind(prefix, 0) != 0 || text.back() != '}') return false;
    slots = std::stoi(text.substr(prefix.size()));
    return true;
  }
};

namespace {

class LocalStorageTest : public ::testing::Test {
 protected:
  LocalStorageTest() {
    auto counting = std::make_unique<testing::CountingStorage>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It
    // does not own the storage, so leave it alone once a test has set another backend.
    backend = counting.get();
    LocalStorage::SetBackend(std::move(counting));
  }
  ~LocalStorageTest() override { LocalStorage::SetBackend(nullptr); }
  testing::CountingStorage* backend = nullptr;
};

TEST_F(LocalStorageTest, ForwardsToTheBackendInForce) {
  LocalStorage::SetInt("n", 5);
  EXPECT_EQ(backend->Inner().GetInt("n", 0), 5);
  EXPECT_EQ(&LocalStorage::Backend(), backend);
  LocalStorage::SetBackend(PrefsStorage::InMemory());
  EXPECT_FALSE(LocalStorage::HasKey("n")) << "a new backend starts from its own contents";
}

TEST_F(LocalStorageTest, NullBackendGivesAFreshInMemoryOne) {
  LocalStorage::SetInt("n", 5);
  LocalStorage::SetBackend(nullptr);
  EXPECT_FALSE(LocalStorage::HasKey("n"));
  LocalStorage::SetInt("n", 6);
  EXPECT_EQ(LocalStorage::GetInt("n"), 6);
}

// The comparisons are exact on purpose: 0.1 squeezed through a float would come back as about
// 0.1000000015 and fail.
TEST_F(LocalStorageTest, PodRoundTripsThroughTheMatchingStoredType) {
  LocalStorage::SetPOD<int32_t>("i", -12);
  LocalStorage::SetPOD<double>("d", 0.1);
  LocalStorage::SetPOD<bool>("b", true);
  LocalStorage::SetPOD<float>("f", 79.8f);
  LocalStorage::SetPOD<int64_t>("l", 1'700'000'000'000);
  LocalStorage::SetPOD<std::string>("s", "player123");
  EXPECT_EQ(LocalStorage::GetPOD<int32_t>("i"), -12);
  EXPECT_EQ(LocalStorage::GetPOD<double>("d"), 0.1);
  EXPECT_TRUE(LocalStorage::GetPOD<bool>("b"));
  EXPECT_EQ(LocalStorage::GetPOD<float>("f"), 79.8f);
  EXPECT_EQ(LocalStorage::GetPOD<int64_t>("l"), 1'700'000'000'000);
  EXPECT_EQ(LocalStorage::GetPOD<std::string>("s"), "player123");
  // Each went through its own setter: the bool is an int, the long is text.
  EXPECT_EQ(backend->Inner().GetInt("b", -1), 1);
  EXPECT_EQ(backend->Inner().GetString("l", ""), "1700000000000");
  EXPECT_EQ(backend->Inner().GetFloat("f", 0), 79.8f);
}

// The one key "x" was never set, so each type must answer its own zero, and asking must not create
// the key.
TEST_F(LocalStorageTest, AbsentPodReadsTheZeroDefaults) {
  EXPECT_EQ(LocalStorage::GetPOD<int32_t>("x"), 0);
  EXPECT_EQ(LocalStorage::GetPOD<double>("x"), 0);
  EXPECT_FALSE(LocalStorage::GetPOD<bool>("x"));
  EXPECT_EQ(LocalStorage::GetPOD<float>("x"), 0);
  EXPECT_EQ(LocalStorage::GetPOD<int64_t>("x"), 0);
  EXPECT_EQ(LocalStorage::GetPOD<std::string>("x"), "");
  EXPECT_EQ(LocalStorage::GetPOD<DateTime>("x"), DateTime::UnixEpoch());
  EXPECT_TRUE(backend->writes.empty());
}

TEST_F(LocalStorageTest, DateTimeIsStoredAsEpochSecondsAndKeepsWholeSeconds) {
  // 2027-01-15 08:00:00 UTC and a fraction of a second.
  const DateTime stamp{DateTime::UNIX_EPOCH_TICKS + 1'800'000'000LL * DateTime::TICKS_PER_SECOND + 2'500'000};
  LocalStorage::SetPOD<DateTime>("when", stamp);
  // The 2'500'000 extra ticks are a quarter of a second, hence the .25.
  EXPECT_DOUBLE_EQ(backend->Inner().GetDouble("when", 0), 1'800'000'000.25);
  const DateTime back = LocalStorage::GetPOD<DateTime>("when");
  EXPECT_EQ(back.Ticks / DateTime::TICKS_PER_SECOND, stamp.Ticks / DateTime::TICKS_PER_SECOND);
  // A double near 1.8e9 moves in steps of about 2.4e-7 s, more than two ticks, so a fraction of a
  // second may come back a few ticks off.
  EXPECT_LE(std::llabs(back.Ticks - stamp.Ticks), 10) << "within a microsecond";
}

TEST_F(LocalStorageTest, DateTimeBeforeTheEpochRoundTrips) {
  // One day before 1970, so the stored number is negative. Whole seconds fit a double exactly,
  // which lets the checks below ask for equality.
  const DateTime old{DateTime::UNIX_EPOCH_TICKS - 86'400LL * DateTime::TICKS_PER_SECOND};
  LocalStorage::SetPOD<DateTime>("when", old);
  EXPECT_EQ(backend->Inner().GetDouble("when", 0), -86'400.0);
  EXPECT_EQ(LocalStorage::GetPOD<DateTime>("when"), old);
}

TEST_F(LocalStorageTest, UnsupportedPodTypeLogsStoresNothingAndReadsTheDefault) {
  testing::LogCapture log;
  LocalStorage::SetPOD<Vector3>("pos", Vector3(1, 2, 3));
  EXPECT_TRUE(backend->writes.empty());
  EXPECT_FALSE(LocalStorage::HasKey("pos"));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "is not POD use SetObject instead"));

  // Puts text under the key first, so the default read next comes from refusing the type and not
  // from a missing key.
  backend->Inner().SetString("pos", "[1,2,3]");
  EXPECT_EQ(LocalStorage::GetPOD<Vector3>("pos"), Vector3(0.0f));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "is not POD use GetObject instead"));
}

TEST_F(LocalStorageTest, UnsupportedTypeMessageNamesTheTypeAndCategory) {
  testing::LogCapture log;
  // uint16_t is only an alias, so the message shows the name of the type behind it.
  LocalStorage::SetPOD<uint16_t>("n", 3);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[LocalStorage]: Type: unsigned short is not POD use SetObject instead"));
}

TEST_F(LocalStorageTest, ObjectsTravelAsJsonText) {
  LocalStorage::SetObject("bag", Bag{12});
  EXPECT_EQ(backend->Inner().GetString("bag", ""), "{\"slots\":12}");
  EXPECT_EQ(LocalStorage::GetObject<Bag>("bag").slots, 12);
}

TEST_F(LocalStorageTest, AbsentObjectReadsTheRecordDefaults) {
  testing::LogCapture log;
  // A missing record is a normal case and logs nothing, unlike the unreadable text in the next
  // test.
  EXPECT_EQ(LocalStorage::GetObject<Bag>("bag").slots, 0);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalStorageTest, UnreadableObjectTextLogsAndReadsTheRecordDefaults) {
  testing::LogCapture log;
  // The prefix matches but the last character is ':', so FromJson returns false without throwing.
  backend->Inner().SetString("bag", "{\"slots\":");
  Bag read = LocalStorage::GetObject<Bag>("bag");
  EXPECT_EQ(read.slots, 0);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "bag"));
  // A reader that throws is contained the same way.
  backend->Inner().SetString("bag", "{\"slots\":x}");
  // Without the clear, the error from the first read would satisfy the last check. This time the
  // text passes both checks in FromJson and std::stoi throws on "x}".
  log.Clear();
  EXPECT_EQ(LocalStorage::GetObject<Bag>("bag").slots, 0);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "bag"));
}

TEST_F(LocalStorageTest, OnlyErrorsOfLocalStorageArePrinted) {
  // The class logger is at Error: information of that category is filtered out.
  testing::LogCapture log;
  LogManager::GetLogger("LocalStorage").Info("hidden");
  EXPECT_FALSE(log.Contains("hidden"));
}

}  // namespace
}  // namespace drovanel
