#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace drovanel {

// One ingredient of a recipe: an item name and how many units it takes.
class RequiredItem {
 public:
  RequiredItem() = default;
  RequiredItem(std::string name, int32_t amount) : m_Name(std::move(name)), m_Amount(amount) {}

  const std::string& Name() const { return m_Name; }
  int32_t Amount() const { return m_Amount; }
  bool operator==(const RequiredItem&) const = default;

 private:
  std::string m_Name;
  int32_t m_Amount = 0;
};

}  // namespace drovanel
