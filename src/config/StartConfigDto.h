#pragma once
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// What a new player finds in the inventory.
struct StartConfigDto {
  std::vector<SimpleItemDto> startItems;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("startItems", r.startItems);
  }

  bool operator==(const StartConfigDto&) const = default;
};

}  // namespace drovanel
