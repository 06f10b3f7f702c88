/*
 * Turns the text of the two reward tables into checked data, noting a problem for what it has to
 * drop instead of failing. A loader fetches the resource, passes it with GameItemLookup to the
 * reader, logs the problems as one error and moves the data out. Both readers go through
 * ReadObject, FindList and ReadItems, which append to the same problem list.
 */
#include "meta/RewardTables.h"

#include "app/AppModel.h"
#include "config/ResourceManager.h"
#include "core/log/ClassLogger.h"
#include "items/GameController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/json/Json.h"

namespace drovanel {
namespace {

std::string Kind(const json::Json* value) { return value ? std::string(json::KindName(*value)) : "nothing"; }

// The entries of `list` (named `key` in the problems) that name a known item and a sound count.
std::vector<RewardTableItem> ReadItems(const json::Json& list, const std::string& key, const ItemLookup& lookup,
                                       std::vector<std::string>& problems) {
  // Kept entries close up: if entry 1 of three is dropped, entry 2 becomes element 1, so the
  // calendar's later rewards move a day earlier. The problems still name positions in the source
  // list.
  std::vector<RewardTableItem> items;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = key + "[" + std::to_string(i) + "]";
    const json::Json& entry = list[i];
    if (!entry.is_object()) {
      problems.push_back(where + ": expected an object {Id, Count, Icon}, got " + Kind(&entry) + "; dropped");
      continue;
    }
    const json::Json* id = json::Find(entry, "Id");
    if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) {
      problems.push_back(where + ".Id: expected an item name, got " + Kind(id) + "; dropped");
      continue;
    }
    const std::string name = id->get<std::string>();
    // An empty lookup lets every name pass with an empty icon, so an entry without its own "Icon"
    // then gets an empty path.
    const KnownItem known = lookup ? lookup(name) : KnownItem{true, {}};
    if (!known.known) {
      problems.push_back(where + ".Id: \"" + name + "\" is not an item of the item database; dropped");
      continue;
    }
    const json::Json* count = json::Find(entry, "Count");
    // The range is tested on the 64-bit value, before the narrowing to int32_t, so a huge number
    // cannot wrap into a valid count. 1 and 9999 are kept; 0 and 10000 are dropped.
    if (!count || !count->is_number_integer() || count->get<int64_t>() < 1 ||
        count->get<int64_t>() > MAX_REWARD_COUNT) {
      problems.push_back(where + ".Count: expected a whole number from 1 to " + std::to_string(MAX_REWARD_COUNT) +
                         ", got " + (count ? count->dump() : std::string("nothing")) + "; dropped");
      continue;
    }
    RewardTableItem item;
    item.Id = name;
    item.Count = static_cast<int32_t>(count->get<int64_t>());
    // A bad icon does not drop the entry: a missing or empty one falls back silently to the item's
    // icon, one of the wrong type does so with a problem noted.
    const json::Json* icon = json::Find(entry, "Icon");
    if (icon && icon->is_string() && !icon->get_ref<const std::string&>().empty()) {
      item.Icon.path = icon->get<std::string>();
    } else {
      if (icon && !icon->is_string()) problems.push_back(where + ".Icon: expected a sprite name, got " + Kind(icon));
      item.Icon.path = known.icon;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// The document's object, or null with the problem noted.
std::optional<json::Json> ReadObject(std::string_view text, std::vector<std::string>& problems) {
  std::string error;
  std::optional<json::Json> document = json::Parse(text, &error);
  if (!document) {
    problems.push_back("not JSON (" + error + ")");
    return std::nullopt;
  }
  if (!document->is_object()) {
    problems.push_back("expected an object, got " + Kind(&*document));
    return std::nullopt;
  }
  return document;
}

// The result points into `document`, which has to outlive it; the readers hold theirs in a local
// until the items are copied out.
const json::Json* FindList(const json::Json& document, const char* key, std::vector<std::string>& problems) {
  const json::Json* list = json::Find(document, key);
  if (!list || !list->is_array()) {
    problems.push_back(std::string(key) + ": expected a list, got " + Kind(list));
    return nullptr;
  }
  return list;
}

// Joins the problems with "; " into a single log entry; a reading without problems logs nothing.
template <class T>
void LogProblems(const RewardTableReading<T>& reading, const char* resource, const char* category) {
  if (reading.problems.empty()) return;
  std::string all;
  for (const std::string& problem : reading.problems) all += (all.empty() ? "" : "; ") + problem;
  ClassLogger(category).ErrF("The resource \"{0}\": {1}", resource, all);
}

}  // namespace

RewardTableReading<DailyRewardData> ReadDailyRewardData(std::string_view text, const ItemLookup& lookup) {
  RewardTableReading<DailyRewardData> reading;
  const std::optional<json::Json> document = ReadObject(text, reading.problems);
  if (!document) return reading;
  if (const json::Json* list = FindList(*document, "DailyRewards", reading.problems))
    reading.data.DailyRewards = ReadItems(*list, "DailyRewards", lookup, reading.problems);
  // A missing list is noted twice, by FindList and here; text that is not a JSON object has
  // already returned with its one problem.
  if (reading.data.DailyRewards.empty()) reading.problems.push_back("the calendar has no days; it stays closed");
  return reading;
}

RewardTableReading<RandomGiftData> ReadRandomGiftData(std::string_view text, const ItemLookup& lookup) {
  RewardTableReading<RandomGiftData> reading;
  const std::optional<json::Json> document = ReadObject(text, reading.problems);
  if (!document) return reading;
  const json::Json* interval = json::Find(*document, "IntervalInMinutes");
  // 0 is a valid way to turn the gift off and adds no problem. 1440 is still accepted; 1441 leaves
  // the default 0 and is noted.
  if (interval && interval->is_number_integer() && interval->get<int64_t>() >= 0 &&
      interval->get<int64_t>() <= 24 * 60) {
    reading.data.IntervalInMinutes = static_cast<int32_t>(interval->get<int64_t>());
  } else {
    reading.problems.push_back("IntervalInMinutes: expected whole minutes from 0 to 1440, got " +
                               (interval ? interval->dump() : std::string("nothing")) + "; the gift is off");
  }
  if (const json::Json* list = FindList(*document, "Items", reading.problems))
    reading.data.Items = ReadItems(*list, "Items", lookup, reading.problems);
  // After this step an interval above 0 guarantees a non-empty pool, so RandomGiftContext's
  // constructor can test the interval alone.
  if (reading.data.Items.empty() && reading.data.IntervalInMinutes > 0) {
    reading.problems.push_back("the gift pool is empty; the gift is off");
    reading.data.IntervalInMinutes = 0;
  }
  return reading;
}

// The lookup keeps a raw pointer to the database and must not outlive it; the loaders use it for
// one read only. Without a game or a database the returned function is empty.
ItemLookup GameItemLookup() {
  GameController* game = GameController::Instance();
  const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
  if (!database) return {};
  return [database](std::string_view name) {
    const ItemData* item = database->FindItemByName(name);
    return item ? KnownItem{true, item->Icon()} : KnownItem{};
  };
}

DailyRewardData LoadDailyRewardData(const char* category) {
  const std::optional<std::string> text = AppModel::ResourceManager().LoadTextAsset(DailyRewardData::RESOURCE);
  // A resource that gives no text yields the default empty table, with nothing logged here.
  if (!text) return {};
  RewardTableReading<DailyRewardData> reading = ReadDailyRewardData(*text, GameItemLookup());
  LogProblems(reading, DailyRewardData::RESOURCE, category);
  return std::move(reading.data);
}

RandomGiftData LoadRandomGiftData(const char* category) {
  const std::optional<std::string> text = AppModel::ResourceManager().LoadTextAsset(RandomGiftData::RESOURCE);
  // The default table has an interval of 0, so without its resource the gift is off.
  if (!text) return {};
  RewardTableReading<RandomGiftData> reading = ReadRandomGiftData(*text, GameItemLookup());
  LogProblems(reading, RandomGiftData::RESOURCE, category);
  return std::move(reading.data);
}

}  // namespace drovanel
