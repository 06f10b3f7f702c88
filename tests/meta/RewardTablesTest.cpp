/*
 * Feeds JSON texts to ReadDailyRewardData and ReadRandomGiftData and checks both halves of what
 * comes back: the data that was kept and the list of problems found. The readers learn which items
 * exist through a lookup passed in by the caller, so most cases use a small fake one, while the
 * last test builds its lookup from the game's own item database. A faulty day costs the calendar
 * that day alone, whereas a faulty gift table ends with an interval of 0.
 */
#include "meta/RewardTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/json/Json.h"

namespace drovanel {
namespace {

// Fake item lookup with two items and their icons. Other names get a default KnownItem, which the
// readers report as unknown; the cases with "Gold" depend on that.
KnownItem Known(std::string_view name) {
  if (name == "Stone") return {true, "icons/Resources/Stone"};
  if (name == "Meat") return {true, "icons/Food/Meat"};
  return {};
}

// Tables with one fault each: what is kept, and the key the one problem names.
struct TableCase {
  const char* name;
  const char* text;
  // Number of entries left after the faulty ones are dropped, not the number written in the text.
  size_t days;
  const char* problem;  // "" when the table is sound
};

class DailyRewardDataTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(DailyRewardDataTest, KeepsTheSoundDaysAndNamesTheFault) {
  const TableCase& c = GetParam();
  const RewardTableReading<DailyRewardData> reading = ReadDailyRewardData(c.text, Known);
  EXPECT_EQ(reading.data.DailyRewards.size(), c.days);
  // Wrapped in std::string because comparing the bare pointer with "" would compare addresses, not
  // text.
  if (std::string(c.problem).empty()) {
    EXPECT_TRUE(reading.problems.empty());
  } else {
    // An ASSERT, since front() on an empty list in the next line would be undefined behaviour.
    ASSERT_FALSE(reading.problems.empty());
    EXPECT_NE(reading.problems.front().find(c.problem), std::string::npos) << reading.problems.front();
  }
}

// The index in a problem counts places in the written list, from 0. In UnknownItem the second
// entry names "Gold", so the path is DailyRewards[1].Id and one day, the Stone, is left; in
// CountOfZero the first entry falls out and the Meat stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardDataTest,
    ::testing::Values(
        TableCase{"Sound", R"({"DailyRewards": [{"Id": "Stone", "Count": 2}, {"Id": "Meat", "Count": 1}]})", 2, ""},
        TableCase{"UnknownItem", R"({"DailyRewards": [{"Id": "Stone", "Count": 2}, {"Id": "Gold", "Count": 1}]})", 1,
                  "DailyRewards[1].Id: \"Gold\""},
        TableCase{"CountOfZero", R"({"DailyRewards": [{"Id": "Stone", "Count": 0}, {"Id": "Meat", "Count": 1}]})", 1,
                  "DailyRewards[0].Count"},
        TableCase{"CountAsText", R"({"DailyRewards": [{"Id": "Stone", "Count": "2"}, {"Id": "Meat", "Count": 1}]})", 1,
                  "DailyRewards[0].Count"},
        TableCase{"FractionalCount", R"({"DailyRewards": [{"Id": "Stone", "Count": 2.5}, {"Id": "Meat", "Count": 1}]})",
                  1, "DailyRewards[0].Count"},
        TableCase{"EntryNotAnObject", R"({"DailyRewards": [7, {"Id": "Meat", "Count": 1}]})", 1, "DailyRewards[0]"},
        TableCase{"EmptyCalendar", R"({"DailyRewards": []})", 0, "no days"},
        TableCase{"ListOfWrongType", R"({"DailyRewards": {"Id": "Stone"}})", 0, "DailyRewards: expected a list"},
        TableCase{"NotJson", R"({"DailyRewards": [)", 0, "not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardTablesTest, AnIconLeftOutIsTheItemDatabasesOne) {
  const auto reading = ReadDailyRewardData(R"({"DailyRewards": [{"Id": "Meat", "Count": 1},
                                              {"Id": "Stone", "Count": 1, "Icon": "icons/Special"}]})",
                                           Known);
  ASSERT_EQ(reading.data.DailyRewards.size(), 2u);
  EXPECT_EQ(reading.data.DailyRewards[0].Icon.path, "icons/Food/Meat");
  EXPECT_EQ(reading.data.DailyRewards[1].Icon.path, "icons/Special");
}

TEST(RewardTablesTest, AGiftTableWithoutASoundIntervalOrPoolIsOff) {
  // The sound table keeps its 5, which shows that the zeros below come from the faults and not
  // from the reader.
  EXPECT_EQ(ReadRandomGiftData(R"({"IntervalInMinutes": 5, "Items": [{"Id": "Stone", "Count": 1}]})", Known)
                .data.IntervalInMinutes,
            5);
  // In turn: an interval written as text, a negative one, a pool whose one item is unknown, no
  // pool at all, and a list where the table should be.
  for (const char* text :
       {R"({"IntervalInMinutes": "5", "Items": [{"Id": "Stone", "Count": 1}]})",
        R"({"IntervalInMinutes": -1, "Items": [{"Id": "Stone", "Count": 1}]})",
        R"({"IntervalInMinutes": 5, "Items": [{"Id": "Gold", "Count": 1}]})", R"({"IntervalInMinutes": 5})", R"([])"}) {
    const auto reading = ReadRandomGiftData(text, Known);
    EXPECT_EQ(reading.data.IntervalInMinutes, 0) << text;
    EXPECT_FALSE(reading.problems.empty()) << text;
  }
}

std::string ReadContent(const std::string& name) {
  // A file that cannot be opened gives an empty string here, not an error, so it shows up later as
  // a failed parse or a reported problem.
  std::ifstream in(std::string(DROVANEL_GAME_CONTENT_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped tables name only items of the shipped item database.
TEST(RewardTablesTest, TheGamesTablesAreSound) {
  const std::optional<json::Json> database = json::Parse(ReadContent("items/ItemDatabase.json"));
  ASSERT_TRUE(database);
  std::set<std::string> names;
  for (const json::Json& category : database->value("categories", json::Json::array()))
    for (const json::Json& item : category.value("items", json::Json::array())) names.insert(item.value("name", ""));
  // Holds names by reference, so the set has to outlive both reads below. The icon path stays
  // empty because this test checks names, not icons.
  const ItemLookup lookup = [&](std::string_view name) { return KnownItem{names.count(std::string(name)) > 0, ""}; };
  const auto daily = ReadDailyRewardData(ReadContent("DailyRewardData.json"), lookup);
  // The streamed front() is evaluated when the check fails, which is when the list has an entry.
  EXPECT_TRUE(daily.problems.empty()) << daily.problems.front();
  EXPECT_EQ(daily.data.DailyRewards.size(), 7u);
  const auto gift = ReadRandomGiftData(ReadContent("RandomGiftData.json"), lookup);
  EXPECT_TRUE(gift.problems.empty()) << gift.problems.front();
  // An interval of 0 is how a gift table that is off reads, so it must be above that.
  EXPECT_GT(gift.data.IntervalInMinutes, 0);
}

}  // namespace
}  // namespace drovanel
