#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

// One entry of the inbox of received items: `ItemCount` units (or packs) of `ItemName` still to
// take. `Id` is unique within the inbox; `GameSku` is the product code of the purchase that
// delivered it, empty for gifts and pack rewards.
struct InboxItemDto {
  int32_t Id = 0;
  std::string ItemName;
  int32_t ItemCount = 0;
  std::string GameSku;

  InboxItemDto() = default;
  InboxItemDto(int32_t id, std::string name, int32_t count, std::string gameSku)
      : Id(id), ItemName(std::move(name)), ItemCount(count), GameSku(std::move(gameSku)) {}

  // "InboxItemDto Id:3, itemName: Stone, itemCount: 5", for logs.
  std::string ToString() const;

  bool operator==(const InboxItemDto&) const = default;
};

// The most units one entry holds; a stored count above it is read as this many.
inline constexpr int32_t MAX_INBOX_ITEM_COUNT = 1'000'000;

// The stored inbox read back. An entry that is not an object, has no item name, or a count that
// is not a positive whole number is left out; a count above MAX_INBOX_ITEM_COUNT is lowered to
// it; an entry that repeats an earlier id gets the next free id; an item name that `isKnown`
// rejects is kept (it may be taken once the game knows it) but reported. Every problem is one
// line of `problems`. `unreadable` is set when the text is not a JSON array at all (the entries
// are then empty).
struct InboxReading {
  std::vector<InboxItemDto> items;
  std::vector<std::string> problems;
  bool unreadable = false;
  // One above the highest id read (0 for none): the stored counter must not be below it.
  int32_t nextFreeId = 0;
};

// `nextId` is the stored counter; ids for repeated entries are taken from above both it and every
// id in the text. Empty text gives an empty inbox without a problem.
InboxReading ReadInboxText(std::string_view text, int32_t nextId,
                           const std::function<bool(std::string_view)>& isKnown = {});

// The JSON array of `items` in order, as the serializer writes it by default (compact), with the
// keys "Id", "itemName", "itemCount", "gameSku".
std::string WriteInboxText(const std::vector<InboxItemDto>& items);

}  // namespace drovanel
