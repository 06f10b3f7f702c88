#pragma once
#include <string>
#include <utility>
#include <vector>

#include "items/ItemData.h"

namespace drovanel {

// A named group of item definitions, in authored order (resources, tools, clothing ...).
class ItemCategory {
 public:
  ItemCategory() = default;
  ItemCategory(std::string name, std::vector<ItemData> items) : m_Name(std::move(name)), m_Items(std::move(items)) {}

  const std::string& Name() const { return m_Name; }
  const std::vector<ItemData>& Items() const { return m_Items; }
  std::vector<ItemData>& Items() { return m_Items; }

 private:
  std::string m_Name;
  std::vector<ItemData> m_Items;
};

}  // namespace drovanel
