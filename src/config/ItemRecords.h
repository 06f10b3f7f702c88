#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace drovanel {

// An item by name and count: starting items, pack contents, rewards, saves.
struct SimpleItemDto {
  std::string itemName;
  int32_t itemCount = 0;

  SimpleItemDto() = default;
  SimpleItemDto(std::string name, int32_t count) : itemName(std::move(name)), itemCount(count) {}

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("itemName", r.itemName);
    v("itemCount", r.itemCount);
  }

  bool operator==(const SimpleItemDto&) const = default;
};

// A loot entry: the item wins with probability `chance` (0..1).
struct SimpleItemChanceDto : SimpleItemDto {
  float chance = 0;

  SimpleItemChanceDto() = default;
  SimpleItemChanceDto(std::string name, int32_t count, float chanceToWin)
      : SimpleItemDto(std::move(name), count), chance(chanceToWin) {}

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    SimpleItemDto::Members(r, v);
    v("chance", r.chance);
  }

  bool operator==(const SimpleItemChanceDto&) const = default;
};

// A saved item in a slot of a container, with its float properties as parallel lists.
struct ItemDto : SimpleItemDto {
  int32_t slotId = -1;
  std::string parentContainer;
  std::vector<std::string> propertyNames;
  std::vector<float> propertyValues;

  // The value paired with the first entry of propertyNames equal to `name`, or -1.
  float GetPropertyValueByName(const std::string& name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    SimpleItemDto::Members(r, v);
    v("slotId", r.slotId);
    v("parentContainer", r.parentContainer);
    v("propertyNames", r.propertyNames);
    v("propertyValues", r.propertyValues);
  }

  bool operator==(const ItemDto&) const = default;
};

// An item with one float property (a tool with its durability, a torch with its fuel).
struct FloatPropertyItemDto : SimpleItemDto {
  std::string propertyName;
  float propertyValue = 0;

  FloatPropertyItemDto() = default;
  FloatPropertyItemDto(std::string name, int32_t count, std::string property, float value)
      : SimpleItemDto(std::move(name), count), propertyName(std::move(property)), propertyValue(value) {}

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    SimpleItemDto::Members(r, v);
    v("propertyName", r.propertyName);
    v("propertyValue", r.propertyValue);
  }

  bool operator==(const FloatPropertyItemDto&) const = default;
};

}  // namespace drovanel
