#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ItemRecords.h"
#include "core/IInteractionHints.h"
#include "platform/scene/Ref.h"
#include "world/IRestorableItem.h"
#include "world/InteractableObject.h"
#include "world/LootItem.h"

namespace drovanel {

class ComponentRegistry;
class IPlayerInventory;
class ItemDatabase;
class ItemHolder;

// A container the player opens to take items from: a chest placed in the scene (its starting
// items rolled once, on its first frame, with the game's random source), a storage box the
// player built (its saved contents handed over before its first frame), or the carcass of a
// killed creature (filled from the creature's reward table). Using it opens the loot window on
// it; the window shows these holders, holder i with SlotId i.
class LootObject : public InteractableObject, public IInventoryTrigger, public IRestorableItem {
 public:
  int32_t m_Capacity = 8;
  Ref<GameObject> m_destroyOnEmpty;
  float m_DestroyTimer = 0;
  std::vector<ItemToGenerate> m_InitialItems;
  std::string _name;
  Ref<GameObject> m_Pivot;

  static void Register(ComponentRegistry& registry);

  const std::vector<std::shared_ptr<ItemHolder>>& ItemHolders() const { return _itemHolders; }
  // Creates the `m_Capacity` empty holders, once.
  void InitSlots();
  bool HasAnyItem() const;
  // The display-name key.
  const std::string& Name() const { return _name; }
  std::string DisplayName() const override { return _name; }
  Vector3 HitPivotPoint() const override;

  // Saved contents, taken on the first frame instead of the starting items. A record whose item
  // is unknown is skipped (logged); one whose "slotId" is not a slot of this container, or names
  // a slot already filled, goes to the first free slot (logged), or is dropped when none is free.
  void SetRestoredItems(std::vector<ItemDto> items) {
    _restoredItemsDto = std::move(items);
    _hasRestoredItems = true;
  }
  // One record per filled slot, in slot order.
  std::vector<ItemDto> GetStoredItems();

  // Fills the container from a creature's reward table: one roll per entry, entry i into slot i,
  // up to the capacity. The starting items are not rolled after this.
  void Init(const std::vector<SimpleItemChanceDto>& rewards);

  // Moves the stack of slot `index` to the player (the item object itself where it fits a free
  // slot whole); what does not fit stays. Answers the units moved.
  int32_t TakeItem(size_t index, IPlayerInventory& inventory);
  // TakeItem for every slot in order.
  int32_t TakeAll(IPlayerInventory& inventory);

  // When the container is empty and `m_destroyOnEmpty` is set: disables this component and
  // destroys that object after `m_DestroyTimer` seconds.
  void CheckLoot();

  // A built storage box's record: the common part plus "storedItems" (one item record per filled
  // slot). A restored item whose slot does not fit and finds no free one goes to the player.
  std::string_view HolderKey() const override { return "StorageBoxesHolder"; }
  std::string GetStorageData(const BuildablePieceDto& piece) const override;
  void RestoreData(std::string_view record) override;

  // Opens the loot window on this container.
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;

 protected:
  void Start() override;

 private:
  const ItemDatabase* Database() const;
  void Restore(const ItemDatabase& database);
  void Generate(const ItemDatabase& database);

  std::vector<std::shared_ptr<ItemHolder>> _itemHolders;
  std::vector<ItemDto> _restoredItemsDto;
  bool _hasRestoredItems = false;
  bool _isSlotInited = false;
  bool _isLootInitedFromServer = false;
  bool _removing = false;
};

}  // namespace drovanel
