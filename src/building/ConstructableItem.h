#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ItemRecords.h"
#include "world/IRestorableItem.h"
#include "world/InteractableObject.h"

namespace drovanel {

class ComponentRegistry;
class ItemHolder;

// One material slot of a blueprint: the item it takes and how many.
struct ConstructableSlotInfo {
  std::string m_name;
  int32_t m_amount = 1;
};

// A blueprint set down in the world: one slot per required material (slot i takes only
// m_RequiredItems[i].m_name, up to its amount); complete once every slot holds its amount, and a
// complete blueprint can no longer be targeted. Its record in the saved buildings adds "items"
// (the materials put in so far, [{"itemName", "itemCount"}]) and "positions" (each entry's slot);
// both are null once complete.
class ConstructableItem : public InteractableObject, public IRestorableItem {
 public:
  std::string m_sprite;
  std::vector<ConstructableSlotInfo> m_requiredItems;

  static void Register(ComponentRegistry& registry);

  const std::string& Sprite() const { return m_sprite; }
  const std::vector<ConstructableSlotInfo>& RequiredItems() const { return m_requiredItems; }
  bool IsConstructed() const { return _isConstructed; }
  const std::vector<std::shared_ptr<ItemHolder>>& ItemHolders() const { return _itemHolders; }

  bool CanBeOverlapped() const override;
  // There is no constructable window yet: the blueprint says what it still needs.
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;

  std::string_view HolderKey() const override { return "ConstructableItemInteractableHolder"; }
  std::string GetStorageData(const BuildablePieceDto& piece) const override;
  // A saved entry whose slot ("positions"[k]) is not a slot of this blueprint, is taken, or takes
  // another material goes to a free slot of its material, else to the player; each kind of fault
  // is reported once.
  void RestoreData(std::string_view record) override;

 protected:
  void Start() override;

 private:
  void On_HolderUpdated();

  std::vector<std::shared_ptr<ItemHolder>> _itemHolders;
  std::vector<SimpleItemDto> _restoredItems;
  std::vector<int32_t> _restoredPositions;
  bool _hasRestoreData = false;
  bool _restoredComplete = false;
  bool _isConstructed = false;
};

}  // namespace drovanel
