/*
 * Tests that a PersistedValue takes its start value from LocalStorage, or from its default when
 * the key is absent, and writes each real change back. After loading, the value lives in memory
 * and the store is only written to, except through CurrentValue. Tests seed the store through
 * backend->Inner() before they create the value, because later edits there go unseen. What the
 * value itself wrote is read from backend->writes.
 */
#include "storage/PersistedValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/CountingStorage.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {

class PersistedValueTest : public ::testing::Test {
 protected:
  PersistedValueTest() {
    // The counting backend has to be in place before a test creates its first PersistedValue,
    // which reaches the store through LocalStorage.
    auto counting = std::make_unique<testing::CountingStorage>();
    backend = counting.get();
    LocalStorage::SetBackend(std::move(counting));
  }
  ~PersistedValueTest() override { LocalStorage::SetBackend(nullptr); }
  testing::CountingStorage* backend = nullptr;
};

TEST_F(PersistedValueTest, AbsentKeyKeepsTheDefaultWithoutWriting) {
  PersistedValue<int32_t> coins("coins", 25);
  EXPECT_EQ(coins.Get(), 25);
  EXPECT_TRUE(backend->writes.empty());
  EXPECT_FALSE(LocalStorage::HasKey("coins"));
}

TEST_F(PersistedValueTest, LoadsTheStoredValueOnceWithoutWritingBack) {
  backend->Inner().SetInt("coins", 70);
  PersistedValue<int32_t> coins("coins", 25);
  EXPECT_EQ(coins.Get(), 70);
  EXPECT_TRUE(backend->writes.empty());
  // Later changes in the store are not picked up by the value, only by CurrentValue.
  backend->Inner().SetInt("coins", 90);
  EXPECT_EQ(coins.Get(), 70);
  EXPECT_EQ(coins.CurrentValue(), 90);
}

TEST_F(PersistedValueTest, EveryChangeIsWrittenBeforeOtherListenersRun) {
  PersistedValue<int32_t> level("level", 1);
  std::vector<int32_t> storedWhenHeard;
  // The listener asks the store, not the value. If it ran before the write, it would record -1 and
  // then 2 instead of 2 and 3.
  level.AddChangeListener([&] { storedWhenHeard.push_back(LocalStorage::GetInt("level", -1)); });
  level.Set(2);
  level.Set(3);
  EXPECT_EQ(storedWhenHeard, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(backend->writes, (std::vector<std::string>{"level", "level"}));
}

TEST_F(PersistedValueTest, SettingTheSameValueWritesNothing) {
  PersistedValue<std::string> name("name", "player5");
  // The new value is compared with the one in memory, so setting the default on an absent key
  // leaves the key absent.
  name.Set("player5");
  EXPECT_TRUE(backend->writes.empty());
  name.Set("Mara");
  EXPECT_EQ(LocalStorage::GetString("name"), "Mara");
  EXPECT_EQ(name.GetLastValue(), "player5");
}

TEST_F(PersistedValueTest, ValuesOfEachTypeSurviveANewInstance) {
  {
    // This scope ends the first instances, so those below can know the changes only from the
    // store. Their defaults differ from the values set here, so a failed load would show.
    PersistedValue<bool> flag("flag", true);
    PersistedValue<float> sens("sens", 0.5f);
    PersistedValue<int64_t> stamp("stamp", 0);
    PersistedValue<DateTime> died("died", DateTime::UnixEpoch());
    flag.Set(false);
    sens.Set(0.8f);
    // Larger than an int32_t can hold, so a narrowed value would not survive.
    stamp.Set(9'000'000'000);
    died.Set(DateTime::FromUnixSeconds(1'700'000'123));
  }
  PersistedValue<bool> flag("flag", true);
  PersistedValue<float> sens("sens", 0.5f);
  PersistedValue<int64_t> stamp("stamp", 0);
  PersistedValue<DateTime> died("died", DateTime::UnixEpoch());
  EXPECT_FALSE(flag.Get());
  EXPECT_EQ(sens.Get(), 0.8f);
  EXPECT_EQ(stamp.Get(), 9'000'000'000);
  EXPECT_EQ(died.Get().ToUnixSeconds(), 1'700'000'123.0);
}

TEST_F(PersistedValueTest, RemovedListenerIsNotCalledButTheValueStillWrites) {
  PersistedValue<int32_t> xp("xp", 0);
  int heard = 0;
  const ListenerId id = xp.AddChangeListener([&] { ++heard; });
  xp.RemoveChangeListener(id);
  xp.Set(10);
  EXPECT_EQ(heard, 0);
  // Writing does not depend on the listeners a caller adds or removes.
  EXPECT_EQ(LocalStorage::GetInt("xp"), 10);
}

TEST_F(PersistedValueTest, StoredValueOfAnotherTypeReadsTheTypesDefault) {
  // A present key with the wrong type differs from an absent one, which would give the
  // constructor's 1.
  backend->Inner().SetString("level", "3");
  PersistedValue<int32_t> level("level", 1);
  // The key exists, so its (mistyped) content is read: the store answers int 0.
  EXPECT_EQ(level.Get(), 0);
}

}  // namespace
}  // namespace drovanel
