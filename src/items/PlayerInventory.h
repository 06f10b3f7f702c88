#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace drovanel {

class ItemContainer;
class ItemData;
class ItemHolder;
class SavableItem;

// The rules by which every system gives items to, takes items from and counts items of the
// player: the "Pocket" first, then the "Bag", which takes new items and counts only while a
// backpack is worn (removals reach into it regardless). The inventory screen owns the two
// containers and answers through one of these; it holds no state of its own.
class PlayerInventory {
 public:
  using BackpackWorn = std::function<bool()>;

  // `isWearingBackpack` defaults to the stored player record's flag.
  PlayerInventory(ItemContainer* pocket, ItemContainer* bag, BackpackWorn isWearingBackpack = {});

  ItemContainer* Pocket() const { return m_Pocket; }
  ItemContainer* Bag() const { return m_Bag; }
  bool IsWearingBackpack() const;

  // Places the units of `item` (with copies of its property values): into the pocket, the rest
  // into the bag while a backpack is worn. True when every unit was placed: the caller then
  // empties its source. Otherwise the item keeps the units that did not fit (its count is
  // lowered to them) and the answer is false: the caller keeps the item. `added` (optional)
  // tells how many units were placed.
  bool AddItem(SavableItem& item, int32_t* added = nullptr);
  // Adds up to `amount` units of the named item: the pocket first, the rest into the bag while a
  // backpack is worn. `added` is the total placed.
  void AddItem(std::string_view itemName, int32_t amount, int32_t& added);
  int32_t AddToPocket(std::string_view itemName, int32_t amount);
  int32_t AddToBag(std::string_view itemName, int32_t amount);

  // Takes up to `amount` units: the pocket first, then the bag, backpack or not.
  void RemoveItem(std::string_view itemName, int32_t amount, int32_t& removed);
  int32_t RemoveFromPocket(std::string_view itemName, int32_t amount);
  int32_t RemoveFromBag(std::string_view itemName, int32_t amount);

  // The pocket can take all `amount` units in one slot, or the bag can while a backpack is worn.
  bool CanAddItem(std::string_view itemName, int32_t amount) const;
  // Units in the pocket, plus those in the bag while a backpack is worn.
  int32_t GetItemCount(std::string_view itemName) const;
  // The player carries every required item of the item's hand recipe (false without a recipe).
  bool IsEnoughResourcesToCraft(const ItemData& itemData) const;

  // Taking the backpack off: every occupied bag holder hands its item to a free pocket holder
  // (never `newHolder`, where the backpack is going). Refused, with nothing moved, when the
  // free pocket holders are fewer than the occupied bag holders.
  bool TryRepopulateBagEquipment(const ItemHolder* newHolder);
  // Where a split stack goes, given the container of the selected slot: for the pocket or the
  // bag, the first empty pocket holder, else (backpack worn) the first empty bag holder; for
  // another container, its first empty holder. Null when there is none.
  std::shared_ptr<ItemHolder> GetFreeSlot(const ItemContainer* selectedContainer) const;

 private:
  const ItemData* Find(std::string_view itemName) const;

  ItemContainer* m_Pocket;
  ItemContainer* m_Bag;
  BackpackWorn m_IsWearingBackpack;
};

}  // namespace drovanel
