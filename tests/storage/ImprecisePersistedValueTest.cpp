/*
 * Checks a float value that is kept exactly in memory but written to the store only once it is
 * more than 0.5 away from the number last written. A CountingStorage behind LocalStorage shows
 * which changes caused a write, while Get, GetLastValue and the listeners show that those kept in
 * memory still count as changes.
 */
#include "storage/ImprecisePersistedValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/CountingStorage.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {

class ImprecisePersistedValueTest : public ::testing::Test {
 protected:
  ImprecisePersistedValueTest() {
    auto counting = std::make_unique<testing::CountingStorage>();
    // Taken before the move: LocalStorage then owns the object, and this plain pointer is good
    // until the destructor resets the backend.
    backend = counting.get();
    LocalStorage::SetBackend(std::move(counting));
  }
  ~ImprecisePersistedValueTest() override { LocalStorage::SetBackend(nullptr); }
  testing::CountingStorage* backend = nullptr;
};

TEST_F(ImprecisePersistedValueTest, SmallDriftsStayInMemoryUntilTheyAddUp) {
  ImprecisePersistedValue health("health", 100);
  health.Set(80);  // far from the last written value (0 at start): written
  ASSERT_EQ(LocalStorage::GetFloat("health"), 80);
  backend->writes.clear();

  health.Set(79.8f);
  EXPECT_TRUE(backend->writes.empty());
  EXPECT_EQ(LocalStorage::GetFloat("health"), 80);
  EXPECT_EQ(health.Get(), 79.8f);

  // Only 0.4 from the 79.8 before it, but 0.6 from the written 80: the distance is taken from the
  // store's number, so small steps cannot add up unseen.
  health.Set(79.4f);
  EXPECT_EQ(backend->writes, (std::vector<std::string>{"health"}));
  EXPECT_EQ(LocalStorage::GetFloat("health"), 79.4f);
}

TEST_F(ImprecisePersistedValueTest, ExactlyTheThresholdIsNotEnough) {
  ImprecisePersistedValue stamina("stamina", 100);
  stamina.Set(50);
  backend->writes.clear();
  // 50 and 50.5 are exact in a float, so the difference is 0.5 to the bit and tests the edge
  // itself.
  stamina.Set(50.5f);
  EXPECT_TRUE(backend->writes.empty());
  stamina.Set(50.75f);
  EXPECT_EQ(backend->writes.size(), 1u);
}

TEST_F(ImprecisePersistedValueTest, FirstChangeIsMeasuredFromZero) {
  // Nothing has been written yet, so even a tiny change of a loaded value is far from it.
  backend->Inner().SetFloat("thirst", 0.3f);
  ImprecisePersistedValue thirst("thirst", 100);
  thirst.Set(0.1f);
  // The stored 0.3 went in through Inner and left no entry, so the list needs no clearing first.
  EXPECT_TRUE(backend->writes.empty()) << "0.1 is within 0.5 of the 0 written so far";
  thirst.Set(60);
  EXPECT_EQ(LocalStorage::GetFloat("thirst"), 60);
}

TEST_F(ImprecisePersistedValueTest, SetToTheCurrentValueTouchesNothing) {
  ImprecisePersistedValue hunger("hunger", 100);
  hunger.Set(40);
  int heard = 0;
  hunger.AddChangeListener([&] { ++heard; });
  hunger.Set(40);
  EXPECT_EQ(heard, 0);
  // Still the 100 from before the first Set; had the repeated 40 counted as a change, this would
  // be 40.
  EXPECT_EQ(hunger.GetLastValue(), 100);
}

TEST_F(ImprecisePersistedValueTest, ListenersHearEveryChangeEvenUnwritten) {
  ImprecisePersistedValue health("health", 100);
  health.Set(80);
  std::vector<float> deltas;
  health.AddChangeListener([&] { deltas.push_back(health.Get() - health.GetLastValue()); });
  health.Set(79.75f);
  // Exactly 0.5 from the written 80, so neither step is written, yet both are heard. The last
  // value moves with each step, which makes both deltas -0.25.
  health.Set(79.5f);
  EXPECT_EQ(deltas, (std::vector<float>{-0.25f, -0.25f}));
}

}  // namespace
}  // namespace drovanel
