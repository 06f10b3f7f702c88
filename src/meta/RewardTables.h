#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/binding/Observable.h"

namespace drovanel {

// One item stack of a reward table: a day of the calendar, an entry of the gift pool.
struct RewardTableItem {
  Sprite Icon;  // when the table gives none: the item database's icon of the item
  std::string Id;
  int32_t Count = 0;
};
using DailyRewardItem = RewardTableItem;
using RandomGiftItem = RewardTableItem;

// The calendar of daily rewards (built-in resource "DailyRewardData"): element 0 is day 1.
//   {"DailyRewards": [{"Id": "Stone", "Count": 10, "Icon": "icons/Resources/Stone"}, ...]}
struct DailyRewardData {
  static constexpr const char* RESOURCE = "DailyRewardData";
  std::vector<DailyRewardItem> DailyRewards;
};

// The pool of random gifts (built-in resource "RandomGiftData").
//   {"IntervalInMinutes": 5, "Items": [{"Id": "Jerky", "Count": 3}, ...]}
struct RandomGiftData {
  static constexpr const char* RESOURCE = "RandomGiftData";
  int32_t IntervalInMinutes = 0;
  std::vector<RandomGiftItem> Items;
};

// What a table's reader found, and what it dropped and why (each problem names the key).
template <class T>
struct RewardTableReading {
  T data;
  std::vector<std::string> problems;
};

// The answer of the item database for a name: whether it knows it, and its icon.
struct KnownItem {
  bool known = false;
  std::string icon;
};
using ItemLookup = std::function<KnownItem(std::string_view name)>;

// Readers of the two tables' text. An entry whose "Id" is not a known item name, whose "Count" is
// not a whole number from 1 to MAX_COUNT, or that is not an object is dropped (a problem each);
// a document that is not JSON, or whose list is missing or of the wrong type, gives an empty table.
// A missing or wrong "IntervalInMinutes" is 0 (the gift is off).
constexpr int32_t MAX_REWARD_COUNT = 9999;
RewardTableReading<DailyRewardData> ReadDailyRewardData(std::string_view text, const ItemLookup& lookup);
RewardTableReading<RandomGiftData> ReadRandomGiftData(std::string_view text, const ItemLookup& lookup);

// The built-in tables, read with the running game's item database (every name passes when there
// is none); the problems are logged under `category`, one error naming the resource each.
DailyRewardData LoadDailyRewardData(const char* category);
RandomGiftData LoadRandomGiftData(const char* category);
// The running game's item database as a lookup.
ItemLookup GameItemLookup();

}  // namespace drovanel
