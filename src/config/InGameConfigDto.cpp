#include "config/InGameConfigDto.h"

#include <algorithm>

namespace drovanel {

int32_t InGameConfigDto::EntryForLevel(const std::vector<int32_t>& list, int32_t level) {
  if (list.empty()) return 0;
  // Levels start at 1; a level below that is treated as the first.
  const int64_t clamped = std::clamp<int64_t>(level, 1, static_cast<int64_t>(list.size()));
  return list[static_cast<size_t>(clamped - 1)];
}

}  // namespace drovanel
