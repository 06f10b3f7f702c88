#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "items/RequiredItem.h"

namespace drovanel {

// How an item is made: by hand (no workstation) or at the named workstation, from the required
// items, in `Duration` whole seconds. Where a recipe may be missing it is passed as a pointer:
// null means "no recipe".
class Recipe {
 public:
  Recipe() = default;
  Recipe(int32_t duration, std::string workstation, std::vector<RequiredItem> requiredItems)
      : m_Duration(duration), m_Workstation(std::move(workstation)), m_RequiredItems(std::move(requiredItems)) {}

  int32_t Duration() const { return m_Duration; }
  const std::string& Workstation() const { return m_Workstation; }
  const std::vector<RequiredItem>& RequiredItems() const { return m_RequiredItems; }
  bool operator==(const Recipe&) const = default;

 private:
  int32_t m_Duration = 1;
  std::string m_Workstation;
  std::vector<RequiredItem> m_RequiredItems;
};

}  // namespace drovanel
