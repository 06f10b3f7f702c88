#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class ItemHolder;

// One piece of the character preview (a helmet, a backpack): shown while the item it
// represents is worn.
class EquipmentUIPreviewElement : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  const std::string& ItemName() const { return m_itemName; }
  void SetItemName(std::string name) { m_itemName = std::move(name); }
  // The holder whose item the piece shows now (compared, never followed); null when hidden.
  const ItemHolder* CorrespondingHolder() const { return m_CorrespondingHolder; }
  void SetCorrespondingHolder(const ItemHolder* holder) { m_CorrespondingHolder = holder; }

 private:
  std::string m_itemName;
  const ItemHolder* m_CorrespondingHolder = nullptr;
};

}  // namespace drovanel
