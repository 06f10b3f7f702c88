/*
 * Converts the inbox between its stored JSON text and a list of entries. Reading is tolerant:
 * blank text gives an empty inbox, text that is not a JSON array marks the whole reading as
 * unreadable, and a bad element is left out with a line in `problems` while the others are kept.
 * ReadInboxText first reads the elements one by one, then gives repeated ids new values in a
 * second pass over what was kept. WriteInboxText uses the same field names the reader looks for.
 */
#include "items/InboxItemDto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/json/Json.h"

namespace drovanel {

std::string InboxItemDto::ToString() const {
  return "InboxItemDto Id:" + std::to_string(Id) + ", itemName: " + ItemName +
         ", itemCount: " + std::to_string(ItemCount);
}

namespace {

// The entry's count as the store holds it: a whole number, possibly out of range.
std::optional<int64_t> WholeCount(const json::Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      // A plain cast of a value above the int64_t maximum would turn negative, and the entry would
      // be refused as having nothing to take. Capping it keeps the count large, so it is lowered
      // to the limit instead.
      const uint64_t u = value.get<uint64_t>();
      return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                            : static_cast<int64_t>(u);
    }
    return value.get<int64_t>();
  }
  if (value.is_number_float()) {
    // 5.0 is read as 5; 2.5, NaN and the infinities are not whole numbers.
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    // Casting a double outside the int64_t range is undefined. The bounds lie just inside that
    // range, which ends near 9.22e18, so the cast below only sees values that fit.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Reads one element; nullopt (and `why` set) when it cannot stand for an entry.
std::optional<InboxItemDto> ReadEntry(const json::Json& element, std::string& why, bool& clamped) {
  if (!element.is_object()) {
    why = "expected an object, got " + std::string(json::KindName(element));
    return std::nullopt;
  }
  InboxItemDto entry;
  // A field that makes json::Read throw costs only this entry; the error text becomes the reason
  // reported for it.
  try {
    json::Read(element, "Id", entry.Id, "Id");
    json::Read(element, "itemName", entry.ItemName, "itemName");
    json::Read(element, "gameSku", entry.GameSku, "gameSku");
  } catch (const json::JsonError& e) {
    why = e.what();
    return std::nullopt;
  }
  if (entry.ItemName.empty()) {
    why = "no item name";
    return std::nullopt;
  }
  const json::Json* count = json::Find(element, "itemCount");
  const std::optional<int64_t> whole = count ? WholeCount(*count) : std::nullopt;
  if (!whole) {
    why = count ? "the count is not a whole number" : "no count";
    return std::nullopt;
  }
  // Zero and negative counts drop the entry, whereas a count that is too large is lowered and the
  // entry kept.
  if (*whole <= 0) {
    why = "the count " + std::to_string(*whole) + " leaves nothing to take";
    return std::nullopt;
  }
  clamped = *whole > MAX_INBOX_ITEM_COUNT;
  // The minimum is taken in 64 bits before narrowing, so a huge count ends at the limit rather
  // than at its cut-off low bits.
  entry.ItemCount = static_cast<int32_t>(std::min<int64_t>(*whole, MAX_INBOX_ITEM_COUNT));
  return entry;
}

}  // namespace

InboxReading ReadInboxText(std::string_view text, int32_t nextId,
                           const std::function<bool(std::string_view)>& isKnown) {
  InboxReading reading;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return reading;
  std::string error;
  const std::optional<json::Json> document = json::Parse(text, &error);
  if (!document || !document->is_array()) {
    reading.unreadable = true;
    reading.problems.push_back(document ? "expected a JSON array, got " + std::string(json::KindName(*document))
                                        : "not JSON: " + error);
    return reading;
  }
  std::vector<InboxItemDto> read;
  // The index each kept entry had in the document. Once an element is left out, indices in `read`
  // shift: with element 0 dropped, read[0] came from position 1, and later messages must still
  // name position 1.
  std::vector<size_t> positions;
  for (size_t i = 0; i < document->size(); ++i) {
    std::string why;
    bool clamped = false;
    std::optional<InboxItemDto> entry = ReadEntry((*document)[i], why, clamped);
    if (!entry) {
      reading.problems.push_back("entry " + std::to_string(i) + " left out: " + why);
      continue;
    }
    if (clamped)
      reading.problems.push_back("entry " + std::to_string(i) + " (" + entry->ItemName + "): the count is lowered to " +
                                 std::to_string(MAX_INBOX_ITEM_COUNT));
    // An unknown name is only reported; the entry is kept. Without an `isKnown` function the check
    // is skipped.
    if (isKnown && !isKnown(entry->ItemName))
      reading.problems.push_back("entry " + std::to_string(i) + ": no item or pack is named \"" + entry->ItemName +
                                 "\"; it stays until the game knows it");
    read.push_back(std::move(*entry));
    positions.push_back(i);
  }
  // Ids for repeated entries come from above every id in use, so none is given twice.
  int32_t next = std::max(nextId, 0);
  // With nextId 5 and the ids 3, 9 and 9, `next` rises to 10; the second 9 then becomes 10 and
  // nextFreeId ends at 11.
  for (const InboxItemDto& entry : read)
    if (entry.Id >= next) next = entry.Id == std::numeric_limits<int32_t>::max() ? entry.Id : entry.Id + 1;
  std::set<int32_t> seen;
  for (size_t k = 0; k < read.size(); ++k) {
    InboxItemDto& entry = read[k];
    // The first entry with an id keeps it; only later repeats are renumbered.
    if (seen.insert(entry.Id).second) continue;
    const int32_t old = entry.Id;
    entry.Id = next++;
    seen.insert(entry.Id);
    reading.problems.push_back("entry " + std::to_string(positions[k]) + " repeats the id " + std::to_string(old) +
                               "; it is given the id " + std::to_string(entry.Id));
  }
  reading.items = std::move(read);
  reading.nextFreeId = next;
  return reading;
}

std::string WriteInboxText(const std::vector<InboxItemDto>& items) {
  std::string out;
  // A rough size estimate that saves reallocations; longer names still fit because the string
  // grows.
  out.reserve(16 + items.size() * 64);
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    const InboxItemDto& e = items[i];
    // The comma goes before each entry but the first, so an empty list is written as "[]".
    if (i) out += ',';
    out += "{\"Id\":";
    json::AppendNumber(out, int64_t{e.Id});
    out += ",\"itemName\":";
    json::AppendString(out, e.ItemName);
    out += ",\"itemCount\":";
    json::AppendNumber(out, int64_t{e.ItemCount});
    out += ",\"gameSku\":";
    json::AppendString(out, e.GameSku);
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace drovanel
