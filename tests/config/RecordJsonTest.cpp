/*
 * Holds the direct JSON writer for item records against the document writer: AppendJson must
 * produce the same bytes as building a document with ToJson and dumping it. A shared list of
 * awkward records is run through both, and the text is also read back into a record. A few texts
 * are spelled out in full, because the comparison alone would pass if both writers changed
 * together. Text that is not UTF-8 must be refused by both.
 */
#include "config/RecordJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {
namespace {

ItemDto Record(std::string name, int32_t count, int32_t slot, std::string container, std::vector<std::string> names,
               std::vector<float> values) {
  ItemDto record;
  record.itemName = std::move(name);
  record.itemCount = count;
  record.slotId = slot;
  record.parentContainer = std::move(container);
  record.propertyNames = std::move(names);
  record.propertyValues = std::move(values);
  return record;
}

std::string WrittenText(const ItemDto& record) {
  std::string text;
  config_json::AppendJson(text, record);
  return text;
}

std::string DocumentText(const ItemDto& record) { return config_json::ToJson(record).dump(); }

// Saved records as they may come from any save: odd names, odd numbers, odd lists.
const std::vector<ItemDto>& OddRecords() {
  // Built once and returned by reference. The entries cover escapes, control characters, text
  // beyond ASCII, the ends of the integer range, very small and very large floats, values that are
  // not finite, and property lists of unequal length.
  static const std::vector<ItemDto> records = {
      Record("Stone", 1, 0, "Pocket", {}, {}),
      Record("", 0, -1, "", {}, {}),
      Record("Say \"hi\"", 2, 3, "Back\\slash\\", {"\"quoted\""}, {1}),
      Record(std::string("nul\0in\x01the\x1f" "middle\x7f", 19), 5, 1, "tab\there\nnew\rline\bback\fform",
             {"\x02", "/slash"}, {2, 3}),
      Record("Käse – 薪 🔥", 7, 2, "Ба́г", {"Прочность", "🔥 Burn Time"}, {0.5f, 12.25f}),
      Record("Rope", -2147483647 - 1, 2147483647, "Bag", {"Durability"}, {0.1f}),
      Record("Tiny and huge", -5, -7, "Bag", {"a", "b", "c", "d", "e", "f"},
             {1e-7f, 3.4e38f, -0.0f, 0.0f, -1e-38f, std::numeric_limits<float>::denorm_min()}),
      Record("Round numbers", 99, 19, "Pocket", {"x", "y", "z", "w"}, {100, -250, 123456789.f, 1e15f}),
      Record("Not finite", 1, 0, "Main Tool", {"Fuel Time", "Durability", "Burn Time"},
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()}),
      Record("Uneven lists", 1, 0, "Bag", {"Durability", "Burn Time", "Fuel Time"}, {0.7f}),
      Record(std::string(300, 'L'), 1, 0, std::string(64, 'C'), std::vector<std::string>(40, "Durability"),
             std::vector<float>(40, 33.3f)),
  };
  return records;
}

TEST(RecordJsonTest, WrittenTextEqualsTheDumpedDocumentByteForByte) {
  for (const ItemDto& record : OddRecords()) {
    // Adds the record's text to a failure message, since the loop itself does not say which record
    // was at fault.
    SCOPED_TRACE(DocumentText(record));
    EXPECT_EQ(WrittenText(record), DocumentText(record));
  }
}

// (A number that is not finite is written as null, which does not read back as a number.)
TEST(RecordJsonTest, WrittenTextReadsBackAsTheSameRecord) {
  for (const ItemDto& record : OddRecords()) {
    SCOPED_TRACE(DocumentText(record));
    if (!std::all_of(record.propertyValues.begin(), record.propertyValues.end(), [](float v) { return std::isfinite(v); }))
      continue;
    ItemDto back;
    config_json::Fill(back, json::Json::parse(WrittenText(record)), "");
    EXPECT_EQ(back.itemName, record.itemName);
    EXPECT_EQ(back.itemCount, record.itemCount);
    EXPECT_EQ(back.slotId, record.slotId);
    EXPECT_EQ(back.parentContainer, record.parentContainer);
    EXPECT_EQ(back.propertyNames, record.propertyNames);
    ASSERT_EQ(back.propertyValues.size(), record.propertyValues.size());
    for (size_t i = 0; i < record.propertyValues.size(); ++i) {
      EXPECT_EQ(back.propertyValues[i], record.propertyValues[i]);
      // -0.0f and 0.0f compare equal, so the sign is checked separately; without this a lost minus
      // would go unnoticed.
      EXPECT_EQ(std::signbit(back.propertyValues[i]), std::signbit(record.propertyValues[i]));
    }
  }
}

// The exact text of a few records, so that the format itself cannot drift with the library.
TEST(RecordJsonTest, WrittenTextHasTheSavedFormat) {
  struct Case {
    ItemDto record;
    const char* text;
  };
  // Floats are written from the value they really hold: near 123456789 floats lie 8 apart, so the
  // nearest one gives 123456792.0. Whole numbers get ".0", negative zero keeps its sign, and NaN
  // becomes null.
  const Case cases[] = {
      {Record("Rope", 3, 4, "Bag", {"Durability"}, {0.1f}),
       R"({"itemName":"Rope","itemCount":3,"slotId":4,"parentContainer":"Bag","propertyNames":["Durability"],)"
       R"("propertyValues":[0.1]})"},
      {Record("a\"b\\c\n\x01", -1, -1, "", {}, {}),
       R"({"itemName":"a\"b\\c\n\u0001","itemCount":-1,"slotId":-1,"parentContainer":"","propertyNames":[],)"
       R"("propertyValues":[]})"},
      {Record("x", 0, 0, "é", {"a", "b", "c", "d", "e", "f"}, {1e-7f, 3.4e38f, -0.0f, 100, 123456789.f, NAN}),
       R"({"itemName":"x","itemCount":0,"slotId":0,"parentContainer":"é","propertyNames":["a","b","c","d","e","f"],)"
       R"("propertyValues":[1e-07,3.4e+38,-0.0,100.0,123456792.0,null]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrittenText(c.record), c.text);
}

// Every kind of float a save may hold, walked through their bit patterns: each is written as the
// document would write it.
TEST(RecordJsonTest, EveryFloatIsWrittenAsTheDocumentWritesIt) {
  ItemDto record = Record("Floats", 1, 0, "Bag", {}, {});
  uint32_t bits = 0x12345u;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so this steps through widely scattered patterns, and
    // the fixed start gives the same 20000 values on each run.
    bits = bits * 1664525u + 1013904223u;
    float value;
    // Copies the bits instead of converting the number, so any pattern can turn up, including NaN
    // and infinity. That is why the texts are compared below and not the values.
    std::memcpy(&value, &bits, sizeof value);
    record.propertyValues.push_back(value);
  }
  EXPECT_EQ(WrittenText(record), DocumentText(record));
}

// AppendJson must not clear its target, so a caller can build a list by adding record after record
// to one string.
TEST(RecordJsonTest, TextIsAppendedAfterWhatIsThere) {
  std::string text = "[";
  config_json::AppendJson(text, OddRecords()[0]);
  EXPECT_EQ(text, "[" + DocumentText(OddRecords()[0]));
}

TEST(RecordJsonTest, TextThatIsNotUtf8IsRefusedAsTheDocumentRefusesIt) {
  // The bytes ff and fe do not occur in UTF-8. The document refuses them when dumped, and the
  // direct writer has to throw as well rather than write a text that could not be read back.
  const ItemDto record = Record("bad \xff\xfe", 1, 0, "Bag", {}, {});
  EXPECT_ANY_THROW(DocumentText(record));
  std::string text;
  EXPECT_ANY_THROW(config_json::AppendJson(text, record));
}

}  // namespace
}  // namespace drovanel
