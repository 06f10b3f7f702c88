/*
 * Holds a value together with the one before it and tells listeners when it changes. Setting runs
 * the proposal through an optional filter, stores the result, and then notifies, so listeners can
 * read both values. The general form compares what was stored before and after, and moves the last
 * value even when nothing changed. The float, int and bool forms compare the raw proposal first
 * and skip the whole step if it equals the held value. Two further setters force or suppress the
 * notification.
 */
#include "core/hub/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {
namespace {

// Each notification as (last, current) seen by the listener.
template <class T>
struct Seen {
  T last;
  T current;
  // The defaulted comparison goes member by member and lets whole lists of records be compared at
  // once.
  bool operator==(const Seen&) const = default;
};

template <class T, class V>
std::vector<Seen<T>>& Record(V& value, std::vector<Seen<T>>& seen) {
  // The listener keeps references to both the value and the list, so both must live as long as the
  // value can notify.
  value.AddChangeListener([&] { seen.push_back({value.GetLastValue(), value.Get()}); });
  return seen;
}

TEST(Value, SetNotifiesOnlyWhenTheStoredValueChanges) {
  Value<int32_t> v(3);
  std::vector<Seen<int32_t>> seen;
  Record(v, seen);
  v.Set(5);
  v.Set(5);  // same again: stored, not announced
  v.Set(2);
  EXPECT_EQ(seen, (std::vector<Seen<int32_t>>{{3, 5}, {5, 2}}));
  EXPECT_EQ(v.Get(), 2);
  // The repeated 5 was silent but moved the last value from 3 to 5, which is also why the final
  // record reads 5 to 2.
  EXPECT_EQ(v.GetLastValue(), 5);
}

TEST(Value, PlainValueSetToTheSameValueStillMovesTheLastValue) {
  // Unlike the number values, the general value goes through the storing step every time.
  Value<int32_t> v(1);
  v.Set(4);
  v.Set(4);
  // The second call copies the held 4 over the earlier 1, although no change is announced.
  EXPECT_EQ(v.GetLastValue(), 4);
}

// A clamping filter on 0..100: proposed value, value before, what is stored, whether announced.
struct FilterCase {
  const char* name;
  float before;
  float proposed;
  float stored;
  bool announced;
};

class ValueFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ValueFilter, StoresTheFilteredValueAndAnnouncesRealChanges) {
  const FilterCase c = GetParam();
  Value<float> v(c.before);
  std::vector<std::pair<float, float>> filterCalls;
  // The filter receives the held value and the proposal, and what it returns is stored.
  v.SetFilter([&](const float& last, const float& proposed) {
    filterCalls.emplace_back(last, proposed);
    return std::clamp(proposed, 0.f, 100.f);
  });
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.Set(c.proposed);
  EXPECT_EQ(v.Get(), c.stored);
  EXPECT_EQ(v.GetLastValue(), c.before);
  // The filtered result decides: from 90, a proposal of 120 is stored as 100 and announced, but
  // from 100 the same proposal changes nothing.
  EXPECT_EQ(notified, c.announced ? 1 : 0);
  // The filter must run once per set, as one with side effects would otherwise repeat them.
  ASSERT_EQ(filterCalls.size(), 1u);
  EXPECT_EQ(filterCalls[0], std::make_pair(c.before, c.proposed));
}

INSTANTIATE_TEST_SUITE_P(Clamp, ValueFilter,
                         ::testing::Values(FilterCase{"ClampedIsStillAChange", 90, 120, 100, true},
                                           FilterCase{"ClampedToWhatItWasIsNoChange", 100, 120, 100, false},
                                           FilterCase{"ClampedFromBelowToWhatItWas", 0, -5, 0, false},
                                           FilterCase{"WithinTheRangeIsKept", 50, 60, 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Value, SetFilterReplacesTheOneFilter) {
  Value<int32_t> v(0);
  v.SetFilter([](const int32_t&, const int32_t& n) { return n * 10; });
  v.SetFilter([](const int32_t&, const int32_t& n) { return n + 1; });
  v.Set(4);
  // Only the second filter runs: 4 + 1 = 5. Chained after the first it would give 41.
  EXPECT_EQ(v.Get(), 5);
  // A null filter removes the current one, so the next proposal is stored as it is.
  v.SetFilter(nullptr);
  v.Set(4);
  EXPECT_EQ(v.Get(), 4);
}

TEST(Value, SetAndForceUpdateAnnouncesEvenWithoutChange) {
  Value<int32_t> v(7);
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.SetAndForceUpdate(7);
  EXPECT_EQ(notified, 1);
}

TEST(Value, SetAndDontUpdateStoresSilently) {
  Value<int32_t> v(7);
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.SetAndDontUpdate(9);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(v.Get(), 9);
  // Only the notification is left out; the last value still moves on to the 7 held before.
  EXPECT_EQ(v.GetLastValue(), 7);
}

TEST(Value, SettingTheLastValueBackWorks) {
  // The argument may refer to the value's own storage.
  Value<std::string> v(std::string("a"));
  v.Set("b");
  // The argument must be read before the storage shifts. If the held "b" were first copied over
  // the last value, the "a" being set would be lost.
  v.Set(v.GetLastValue());
  EXPECT_EQ(v.Get(), "a");
  EXPECT_EQ(v.GetLastValue(), "b");
}

TEST(Value, VectorsCompareExactly) {
  Value<Vector3> v(Vector3(0.0f));
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.Set(Vector3(0.0f));
  // The first set equals the held vector and is silent. This one differs by 0.0000001, which a
  // comparison with a tolerance would miss, so exactly one notification is expected.
  v.Set(Vector3(0, 0, 1e-7f));
  EXPECT_EQ(notified, 1);
}

TEST(Value, MissingPreviousObjectCountsAsDifferent) {
  Value<std::shared_ptr<int>> v;
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.Set(nullptr);  // nothing before, nothing now: still announced
  EXPECT_EQ(notified, 1);
  auto item = std::make_shared<int>(1);
  v.Set(item);
  v.Set(item);  // the same object again
  // Going from null to the item adds the second notification. Setting the same pointer again adds
  // none, because there is now a previous object to compare with.
  EXPECT_EQ(notified, 2);
}

TEST(Value, RemovedListenerIsNotCalled) {
  Value<int32_t> v(0);
  int calls = 0;
  const ListenerId id = v.AddChangeListener([&] { ++calls; });
  EXPECT_TRUE(v.RemoveChangeListener(id));
  v.Set(1);
  EXPECT_EQ(calls, 0);
}

TEST(Value, ListenerExceptionReachesTheSetterAndStopsLaterListeners) {
  Value<int32_t> v(0);
  bool laterCalled = false;
  v.AddChangeListener([] { throw std::runtime_error("listener failed"); });
  v.AddChangeListener([&] { laterCalled = true; });
  // The first listener's exception passes out of the setter, so the second is not called, but the
  // new value stays.
  EXPECT_THROW(v.Set(1), std::runtime_error);
  EXPECT_FALSE(laterCalled);
  EXPECT_EQ(v.Get(), 1) << "the value was stored before the listeners ran";
}

// The number values: setting the value held does nothing at all.
TEST(FloatValue, SettingTheHeldValueTouchesNothing) {
  FloatValue v(100);
  v.Set(80);
  ASSERT_EQ(v.GetLastValue(), 100);
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  // Equal to the held 80, so the call ends before storing. The general form would have moved the
  // last value to 80 here.
  v.Set(80);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(v.GetLastValue(), 100) << "the last value keeps its old value";
}

TEST(FloatValue, ChangeIsAnnouncedWithLastAndCurrent) {
  FloatValue v(100);
  std::vector<Seen<float>> seen;
  Record(v, seen);
  v.Set(60);
  EXPECT_EQ(seen, (std::vector<Seen<float>>{{100, 60}}));
}

TEST(FloatValue, ComparesTheProposedValueBeforeTheFilter) {
  // Proposing 150 to a value clamped at 100 that already holds 100 is a different proposal,
  // so it goes through and is announced although the stored value stays 100.
  FloatValue v(100);
  v.SetFilter([](const float&, const float& n) { return std::min(n, 100.f); });
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  // 150 differs from the held 100, so it passes the early check, and the filter brings it back to
  // 100. The general form compares the stored values and would stay silent.
  v.Set(150);
  EXPECT_EQ(v.Get(), 100);
  EXPECT_EQ(notified, 1);
}

TEST(IntValue, SameValueIgnoredOtherAnnounced) {
  IntValue v(0);
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.Set(0);
  v.Set(20);
  EXPECT_EQ(notified, 1);
  // The set to 0 is skipped, and the set to 20 leaves the starting 0 as the last value.
  EXPECT_EQ(v.GetLastValue(), 0);
}

TEST(BoolValue, SameValueIgnoredOtherAnnounced) {
  BoolValue v(true);
  int notified = 0;
  v.AddChangeListener([&] { ++notified; });
  v.Set(true);
  v.Set(false);
  v.Set(false);
  // Of the three sets only the one from true to false changes anything.
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(v.Get());
}

}  // namespace
}  // namespace drovanel
