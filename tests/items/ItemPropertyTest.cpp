/*
 * Checks the records a property can hold and the property value that stores them. Plain numbers
 * and ranges are tested for clamping and ratios, random ranges for their bounds and repeatability.
 * The value has a separate slot per kind: SetValue writes a record into the slot of the kind it is
 * given and notifies, while reading gives a copy that has to be stored back to take effect.
 * Cloning and the text names of the kinds come last.
 */
#include "items/ItemProperty.h"

#include <gtest/gtest.h>

#include <pcg_random.hpp>
#include <set>
#include <string>
#include <vector>

namespace drovanel {
// A namespace of its own: the property classes' names are brought in for this file only.
namespace item_property_test {

using namespace ItemProperty;
using ItemProperty::Value;  // not the hub's value

TEST(ItemPropertyRecords, RangesClampCurrentButBoundSettersDoNot) {
  FloatRange f(5, 0, 10);
  f.SetCurrent(12);
  EXPECT_EQ(f.Current(), 10);
  f.SetCurrent(-3);
  EXPECT_EQ(f.Current(), 0);
  f.SetCurrent(8);
  f.SetMax(4);  // the bound moves, the current value stays where it was
  EXPECT_EQ(f.Current(), 8);
  // The constructor clamps as SetCurrent does, so 20 becomes 10.
  EXPECT_EQ(FloatRange(20, 0, 10).Current(), 10);

  IntRange i(3, 1, 6);
  i.SetCurrent(9);
  EXPECT_EQ(i.Current(), 6);
  i.SetCurrent(0);
  EXPECT_EQ(i.Current(), 1);
  // Raising the minimum to 4 leaves the current value at 1, so a range can lie outside its own
  // bounds until SetCurrent is called again.
  i.SetMin(4);
  EXPECT_EQ(i.Current(), 1);

  Float plain(3, 10);
  plain.SetCurrent(-2);  // plain numbers are stored as given
  EXPECT_EQ(plain.Current(), -2);
}

// Plain numbers divide the current value by the default, ranges by the maximum. The minimum plays
// no part: FloatRange(3, 1, 4) gives 3 / 4 = 0.75, not 2 / 3 of the way from 1 to 4.
TEST(ItemPropertyRecords, RatiosDivideByDefaultOrMaximum) {
  EXPECT_FLOAT_EQ(Float(25, 100).Ratio(), 0.25f);
  EXPECT_FLOAT_EQ(FloatRange(3, 1, 4).Ratio(), 0.75f);
  EXPECT_FLOAT_EQ(Int(1, 4).Ratio(), 0.25f);  // in floating point, not integer division
  EXPECT_FLOAT_EQ(IntRange(2, 0, 8).Ratio(), 0.25f);
  EXPECT_EQ(Float(5, 0).Ratio(), 0.f);  // no full value: no bar rather than infinity
}

TEST(ItemPropertyRecords, RandomIntStaysInHalfOpenRangeAndReachesEveryValue) {
  pcg32 rng(7);
  const RandomInt range(-2, 3);
  std::set<int32_t> seen;
  // With five possible values, 2000 draws make a missed one practically impossible, and the fixed
  // seed gives the same draws on each run.
  for (int n = 0; n < 2000; ++n) {
    const int32_t v = range.RandomValue(rng);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
  // An empty range (4, 4) and a reversed one (4, 1) both answer with the first bound, so callers
  // get a number even when there is nothing to choose from.
  EXPECT_EQ(RandomInt(4, 4).RandomValue(rng), 4);
  EXPECT_EQ(RandomInt(4, 1).RandomValue(rng), 4);
}

TEST(ItemPropertyRecords, RandomIntIsRepeatableForOneSeed) {
  pcg32 a(99), b(99);
  const RandomInt range(0, 1000);
  for (int n = 0; n < 50; ++n) EXPECT_EQ(range.RandomValue(a), range.RandomValue(b));
}

TEST(ItemPropertyRecords, RandomFloatIncludesBothEnds) {
  const RandomFloat range(1.5f, 4.f);
  // Map turns a raw 32-bit draw into the range. The ends are checked on it directly, because 1000
  // random draws would hardly hit 0 or 0xFFFFFFFF, and with exact equality, so that rounding
  // cannot overshoot 4.
  EXPECT_EQ(range.Map(0), 1.5f);
  EXPECT_EQ(range.Map(0xFFFFFFFFu), 4.f);
  pcg32 rng(3);
  for (int n = 0; n < 1000; ++n) {
    const float v = range.RandomValue(rng);
    ASSERT_GE(v, 1.5f);
    ASSERT_LE(v, 4.f);
  }
}

std::shared_ptr<Value> Make(const std::string& name, Type type) { return std::make_shared<Value>(name, type); }

// Text forms by kind.
TEST(ItemPropertyValue, ToStringByKind) {
  struct Case {
    Type type;
    std::function<void(Value&)> set;
    std::string text;
  };
  // Ranges show current and maximum and leave the minimum out, so IntRange(4, 0, 6) reads "4 / 6",
  // while random ranges show both ends. Sound and None have no text of their own and fall back on
  // the property's name. The empty setters test slots that were not written.
  const std::vector<Case> cases = {
      {Type::Bool, [](Value& v) { v.SetValue(Type::Bool, true); }, "True"},
      {Type::Bool, [](Value&) {}, "False"},
      {Type::Int, [](Value& v) { v.SetValue(Type::Int, Int(-3, 5)); }, "-3"},
      {Type::Float, [](Value& v) { v.SetValue(Type::Float, Float(100, 100)); }, "100"},
      {Type::Float, [](Value& v) { v.SetValue(Type::Float, Float(0.1f, 1)); }, "0.1"},
      {Type::IntRange, [](Value& v) { v.SetValue(Type::IntRange, IntRange(4, 0, 6)); }, "4 / 6"},
      {Type::FloatRange, [](Value& v) { v.SetValue(Type::FloatRange, FloatRange(2.5f, 0, 5)); }, "2.5 / 5"},
      {Type::RandomInt, [](Value& v) { v.SetValue(Type::RandomInt, RandomInt(5, 11)); }, "5 - 11"},
      {Type::RandomFloat, [](Value& v) { v.SetValue(Type::RandomFloat, RandomFloat(0.5f, 2)); }, "0.5 - 2"},
      {Type::String, [](Value& v) { v.SetValue(Type::String, "CookedMeat"); }, "CookedMeat"},
      {Type::Sound, [](Value& v) { v.SetValue(Type::Sound, "sounds/eat"); }, "Prop"},
      {Type::None, [](Value&) {}, "Prop"},
  };
  for (const Case& c : cases) {
    auto value = Make("Prop", c.type);
    c.set(*value);
    EXPECT_EQ(value->ToString(), c.text) << TypeName(c.type);
  }
}

TEST(ItemPropertyValue, SetValueStoresIntoTheGivenKindAndNotifiesWithTheValue) {
  auto value = Make("Durability", Type::Float);
  std::vector<float> heard;
  value->Changed.AddListener([&](const Value& v) { heard.push_back(v.Float().Current()); });
  Float record = value->Float();
  record = Float(7, 10);
  value->SetValue(Type::Float, record);
  EXPECT_EQ(heard, (std::vector<float>{7}));
  // The slot of another kind is written even on a Float property; the reader picks the slot.
  value->SetValue(Type::Int, Int(2, 2));
  EXPECT_EQ(value->Int().Current(), 2);
  // The Int write is announced too, so the list grows even though this listener reads the Float
  // slot.
  EXPECT_EQ(heard.size(), 2u);
}

// The record's type must match the kind passed along with it; the property's own kind does not
// decide. A Float under Type::Int is therefore dropped although this property is a Float one.
TEST(ItemPropertyValue, KindNoneOrMismatchedRecordStoresNothingAndStaysQuiet) {
  auto value = Make("Durability", Type::Float);
  int calls = 0;
  value->Changed.AddListener([&](const Value&) { ++calls; });
  value->SetValue(Type::None, Float(1, 1));
  value->SetValue(Type::Int, Float(1, 1));
  value->SetValue(Type::Bool, std::string("x"));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(value->Float(), Float());
}

// Changing a value takes three steps: read the record, alter the copy, store it with SetValue.
// Until the last step neither the property nor its listeners know of the change. The whole record
// is stored, which is why the default 10 is still there afterwards.
TEST(ItemPropertyValue, RecordsAreCopiesUntilStoredBack) {
  auto value = Make("Durability", Type::Float);
  value->SetValue(Type::Float, Float(10, 10));
  Float copy = value->Float();
  copy.SetCurrent(3);
  EXPECT_EQ(value->Float().Current(), 10);
  value->SetValue(Type::Float, copy);
  EXPECT_EQ(value->Float().Current(), 3);
  EXPECT_EQ(value->Float().Default(), 10);
}

// Slots beyond the declared IntRange are filled as well, so a clone that copied just the slot of
// its own kind would fail here.
TEST(ItemPropertyValue, CloneCopiesEverySlotAndHasItsOwnNotifier) {
  auto original = Make("Mixed", Type::IntRange);
  original->SetValue(Type::Bool, true);
  original->SetValue(Type::IntRange, IntRange(2, 0, 6));
  original->SetValue(Type::Float, Float(4, 8));
  original->SetValue(Type::String, "text");
  original->SetValue(Type::Sound, "clip");
  int originalCalls = 0;
  original->Changed.AddListener([&](const Value&) { ++originalCalls; });

  auto clone = original->GetClone();
  EXPECT_EQ(clone->Name(), "Mixed");
  EXPECT_EQ(clone->Type(), Type::IntRange);
  EXPECT_TRUE(clone->Bool());
  EXPECT_EQ(clone->IntRange(), IntRange(2, 0, 6));
  EXPECT_EQ(clone->Float(), Float(4, 8));
  EXPECT_EQ(clone->String(), "text");
  EXPECT_EQ(clone->Sound(), "clip");
  // Had the listeners been copied, a change to the clone would be reported to those who watch the
  // original.
  EXPECT_EQ(clone->Changed.ListenerCount(), 0u);

  clone->SetValue(Type::IntRange, IntRange(5, 0, 6));
  EXPECT_EQ(originalCalls, 0);
  EXPECT_EQ(original->IntRange().Current(), 2);
}

TEST(ItemPropertyType, NamesReadBackAndUnknownNamesAreRefused) {
  // The kinds are numbered from 0 to 9. A kind added after them is not covered until this bound is
  // raised.
  for (int32_t k = 0; k <= 9; ++k) {
    const auto type = static_cast<Type>(k);
    EXPECT_EQ(ParseType(TypeName(type)), type);
  }
  EXPECT_EQ(ParseType("float"), std::nullopt);  // exact names only
  EXPECT_EQ(ParseType("Vector"), std::nullopt);
}

}  // namespace item_property_test
}  // namespace drovanel
