#pragma once
#include <memory>
#include <vector>

namespace drovanel {

class ItemHolder;

// The character screen as the inventory service sees it: the worn-clothing holders (head,
// torso, legs, feet) and the tool holders (main tool, second tool, bag tool, pocket tool), each
// in that order. The character screen implements it on its component; the inventory controller
// finds that component in the running world.
class ICharacterEquipment {
 public:
  virtual ~ICharacterEquipment() = default;
  virtual const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const = 0;
  virtual const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const = 0;
};

// The player inventory screen as the inventory service sees it.
class IInventorySelection {
 public:
  virtual ~IInventorySelection() = default;
  // Forgets the selected slot (the inventory state changed).
  virtual void ClearSelection() = 0;
};

}  // namespace drovanel
