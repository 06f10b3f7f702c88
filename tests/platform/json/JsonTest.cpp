/*
 * Pins down how JSON text is parsed, how members are found and how values are converted to C++
 * types. Doc turns test text into a Json value, Convert picks the conversion for a table row, and
 * ErrorOf turns a thrown JsonError into text that can be compared. Parse reports failure by its
 * return value and an error string, whereas the conversions and Read throw, with the path of the
 * value in the message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "platform/json/Json.h"

namespace drovanel::json {
namespace {

// Throws on broken text, so a mistake in a test's own document ends that test with the text shown
// instead of reaching the checks.
Json Doc(std::string_view text) {
  std::optional<Json> doc = Parse(text);
  if (!doc) throw std::runtime_error("test document is not JSON: " + std::string(text));
  return *doc;
}

// Answers a fixed marker when nothing is thrown, so a missing error shows up as a mismatch.
// Exceptions other than JsonError pass through and fail the test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonTest, ParseAnswersNulloptWithAReasonForBrokenText) {
  for (const char* text : {"{", "", "{\"a\": 1,}", "[1 2]", "{} trailing", "{'a': 1}"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(Parse(text, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  std::optional<Json> doc = Parse(R"({"a": [1, 2.5, "x"]})", &error);
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ((*doc)["a"][2], "x");
  EXPECT_TRUE(error.empty());
}

TEST(JsonTest, FindPrefersTheExactKeyThenIgnoresCase) {
  // Two keys differ in case alone, so an exact match must win over whichever comes first in a
  // case-blind search.
  const Json doc = Doc(R"({"maxHealth": 1, "MaxHealth": 2, "Speed": 3})");
  ASSERT_NE(Find(doc, "MaxHealth"), nullptr);
  EXPECT_EQ(*Find(doc, "MaxHealth"), 2);
  EXPECT_EQ(*Find(doc, "maxHealth"), 1);
  ASSERT_NE(Find(doc, "speed"), nullptr);
  EXPECT_EQ(*Find(doc, "speed"), 3);
  EXPECT_EQ(Find(doc, "spee"), nullptr);
  EXPECT_EQ(Find(doc, "Speed "), nullptr);
  // Neither an array nor a string has members, so the answer is nullptr and not an exception; "0"
  // is not taken as an index.
  EXPECT_EQ(Find(Doc("[1, 2]"), "0"), nullptr);
  EXPECT_EQ(Find(Doc("\"Speed\""), "Speed"), nullptr);
}

// One strict conversion: the JSON text of a value, the type read, and either the value that
// must come out or the exact error.
using Expected = std::variant<bool, int32_t, int64_t, float, double, std::string>;
enum class As { Bool, Int32, Int64, Float, Double, String };
struct ConversionCase {
  const char* json;
  As as;
  bool ok;
  // Must hold the exact type that is read: the variant comparison looks at the alternative as well
  // as the value, so an int32_t 3 does not equal a float 3.
  Expected value;     // when ok
  const char* error;  // when not
};

Expected Convert(const Json& v, As as) {
  switch (as) {
    case As::Bool:
      return AsBool(v, "rec.field");
    case As::Int32:
      return AsInt32(v, "rec.field");
    case As::Int64:
      return AsInt64(v, "rec.field");
    case As::Float:
      return AsFloat(v, "rec.field");
    case As::Double:
      return AsDouble(v, "rec.field");
    case As::String:
      return AsString(v, "rec.field");
  }
  return false;
}

TEST(JsonTest, ConversionsAreStrictAboutTypeAndRange) {
  constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
  constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
  // A fraction or an exponent makes a value a number and not an integer, even for 3.0 and 1e3.
  // 9223372036854775808 is one above the int64_t maximum. 1e39 exceeds the float maximum of about
  // 3.4e38 but fits a double. null reads as an empty string and is refused as an integer.
  const ConversionCase cases[] = {
      {"true", As::Bool, true, true, ""},
      {"1", As::Bool, false, {}, "rec.field: expected boolean, got integer"},
      {"\"true\"", As::Bool, false, {}, "rec.field: expected boolean, got string"},
      {"-42", As::Int32, true, int32_t{-42}, ""},
      {"2147483647", As::Int32, true, int32_t{2147483647}, ""},
      {"-2147483648", As::Int32, true, std::numeric_limits<int32_t>::min(), ""},
      {"2147483648", As::Int32, false, {}, "rec.field: expected 32-bit integer, got 2147483648"},
      {"-2147483649", As::Int32, false, {}, "rec.field: expected 32-bit integer, got -2147483649"},
      {"3.9", As::Int32, false, {}, "rec.field: expected integer, got number"},
      {"3.0", As::Int32, false, {}, "rec.field: expected integer, got number"},
      {"true", As::Int32, false, {}, "rec.field: expected integer, got boolean"},
      {"\"3\"", As::Int32, false, {}, "rec.field: expected integer, got string"},
      {"null", As::Int32, false, {}, "rec.field: expected integer, got null"},
      {"9223372036854775807", As::Int64, true, I64_MAX, ""},
      {"-9223372036854775808", As::Int64, true, I64_MIN, ""},
      // 2^53 + 1: a double would round it to 2^53.
      {"9007199254740993", As::Int64, true, int64_t{9007199254740993}, ""},
      {"9223372036854775808",
       As::Int64,
       false,
       {},
       "rec.field: expected 64-bit integer, got 9223372036854775808"},
      {"1e3", As::Int64, false, {}, "rec.field: expected integer, got number"},
      {"false", As::Int64, false, {}, "rec.field: expected integer, got boolean"},
      {"3", As::Float, true, 3.0f, ""},
      {"0.1", As::Float, true, 0.1f, ""},
      {"-2.5e-3", As::Float, true, -2.5e-3f, ""},
      {"1e39", As::Float, false, {}, "rec.field: expected number in float range, got 1e+39"},
      {"true", As::Float, false, {}, "rec.field: expected number, got boolean"},
      {"1e39", As::Double, true, 1e39, ""},
      {"18446744073709551615", As::Double, true, 18446744073709551615.0, ""},
      {"0.1", As::Double, true, 0.1, ""},
      {"[1]", As::Double, false, {}, "rec.field: expected number, got array"},
      {"\"hut\"", As::String, true, std::string("hut"), ""},
      {"null", As::String, true, std::string(), ""},
      {"5", As::String, false, {}, "rec.field: expected string, got integer"},
      {"{}", As::String, false, {}, "rec.field: expected string, got object"},
  };
  for (const ConversionCase& c : cases) {
    // The type is shown as its position in As, counted from 0: Int64 is #2.
    SCOPED_TRACE(std::string(c.json) + " as type #" + std::to_string(static_cast<int>(c.as)));
    const Json v = Doc(c.json);
    if (c.ok) {
      EXPECT_EQ(Convert(v, c.as), c.value);
    } else {
      EXPECT_EQ(ErrorOf([&] { Convert(v, c.as); }), c.error);
    }
  }
}

TEST(JsonTest, ReadReplacesPresentMembersAndKeepsAbsentOnes) {
  const Json doc = Doc(R"({"Name": "Axe", "weight": 2.5, "count": 3, "id": 9007199254740993,
                           "tags": ["tool", "metal"], "stack": [1, 2], "color": [0.5, 1],
                           "note": null})");
  std::string name = "old";
  float weight = 0;
  int32_t count = 0;
  int64_t id = 0;
  // Targets for absent members start at values a reset would change: true and 7 would turn into
  // false and 0.
  bool broken = true;
  double price = 7;
  std::string note = "old note";
  // Holds an entry beforehand to show that an array replaces the old contents and is not appended.
  std::vector<std::string> tags{"previous"};
  std::vector<int32_t> stack;
  std::vector<float> color;

  EXPECT_TRUE(Read(doc, "name", name, "item"));
  EXPECT_TRUE(Read(doc, "weight", weight, "item"));
  EXPECT_TRUE(Read(doc, "count", count, "item"));
  EXPECT_TRUE(Read(doc, "id", id, "item"));
  EXPECT_FALSE(Read(doc, "broken", broken, "item"));
  EXPECT_FALSE(Read(doc, "price", price, "item"));
  EXPECT_TRUE(Read(doc, "note", note, "item"));
  EXPECT_TRUE(Read(doc, "tags", tags, "item"));
  EXPECT_TRUE(Read(doc, "stack", stack, "item"));
  EXPECT_TRUE(Read(doc, "color", color, "item"));

  EXPECT_EQ(name, "Axe");
  EXPECT_EQ(weight, 2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(id, 9007199254740993);
  EXPECT_TRUE(broken);
  EXPECT_EQ(price, 7);
  // A null member counts as present: Read answers true and the old text gives way to an empty one.
  EXPECT_EQ(note, "");
  EXPECT_EQ(tags, (std::vector<std::string>{"tool", "metal"}));
  EXPECT_EQ(stack, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(color, (std::vector<float>{0.5f, 1.f}));
}

TEST(JsonTest, ReadErrorsNameThePathAndLeaveTheTargetAlone) {
  const Json doc =
      Doc(R"({"count": 2.5, "tags": ["a", 3], "stack": {"a": 1}, "levels": [1, 1e10]})");
  int32_t count = 4;
  // The path carries the name as asked for, Count, although the document spells it count.
  EXPECT_EQ(ErrorOf([&] { Read(doc, "Count", count, "items[2]"); }),
            "items[2].Count: expected integer, got number");
  EXPECT_EQ(count, 4);

  std::vector<std::string> tags{"kept"};
  // The first element, "a", is good and the second fails; the target must still keep its old
  // contents, without a half-read list.
  EXPECT_EQ(ErrorOf([&] { Read(doc, "tags", tags, "items[2]"); }),
            "items[2].tags[1]: expected string, got integer");
  EXPECT_EQ(tags, std::vector<std::string>{"kept"});

  std::vector<int32_t> stack{9};
  EXPECT_EQ(ErrorOf([&] { Read(doc, "stack", stack, ""); }), "stack: expected array, got object");
  EXPECT_EQ(stack, std::vector<int32_t>{9});
  // 1e10 has an exponent, so it fails as a number, not as an integer out of range.
  EXPECT_EQ(ErrorOf([&] { Read(doc, "levels", stack, ""); }),
            "levels[1]: expected integer, got number");

  std::string name;
  // The container itself is wrong here, so the path stops at items[0] and does not include name.
  EXPECT_EQ(ErrorOf([&] { Read(Doc("[1]"), "name", name, "items[0]"); }),
            "items[0]: expected object, got array");
}

TEST(JsonTest, JoinBuildsDottedAndIndexedPaths) {
  EXPECT_EQ(Join("", "items"), "items");
  EXPECT_EQ(Join("items", "name"), "items.name");
  EXPECT_EQ(Join(Join("doc", "items"), size_t{12}), "doc.items[12]");
}

}  // namespace
}  // namespace drovanel::json
