/*
 * Spreads items over two containers, offering them to the pocket before the bag. The containers do
 * the actual stacking and report how much they took; the combined methods pass the rest on to the
 * next one. Either pointer may be null, and a missing container simply takes, gives and counts
 * nothing. The containers are not owned, so they must outlive this object. Emptying the bag and
 * finding a free slot work on the holders directly.
 */
#include "items/PlayerInventory.h"

#include <utility>

#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

// Null when the container is missing or has no suitable holder. `except` is compared by address
// and keeps one empty holder out of the search.
std::shared_ptr<ItemHolder> FirstEmpty(const ItemContainer* container, const ItemHolder* except = nullptr) {
  if (!container) return nullptr;
  for (const auto& holder : container->ItemHolders())
    if (!holder->HasItem() && holder.get() != except) return holder;
  return nullptr;
}

}  // namespace

PlayerInventory::PlayerInventory(ItemContainer* pocket, ItemContainer* bag, BackpackWorn isWearingBackpack)
    : m_Pocket(pocket), m_Bag(bag), m_IsWearingBackpack(std::move(isWearingBackpack)) {}

// Asked anew on each call, so a backpack put on or taken off counts at once.
bool PlayerInventory::IsWearingBackpack() const {
  return m_IsWearingBackpack ? m_IsWearingBackpack() : RpgData::IsWearingBackPack().Get();
}

const ItemData* PlayerInventory::Find(std::string_view itemName) const {
  // One database answers for both containers; the bag's is used only when there is no pocket.
  const ItemContainer* container = m_Pocket ? m_Pocket : m_Bag;
  const ItemDatabase* database = container ? container->Database() : nullptr;
  return database ? database->FindItemByName(itemName) : nullptr;
}

bool PlayerInventory::AddItem(SavableItem& item, int32_t* added) {
  if (added) *added = 0;
  const ItemData* itemData = item.ItemData();
  const int32_t count = item.CurrentInStack();
  if (!itemData || count <= 0) return false;
  // With 10 units, a pocket that takes 6 and a bag that takes 3, `placed` ends at 9, the item
  // keeps 1 and the answer is false.
  int32_t placed = 0;
  if (m_Pocket) m_Pocket->TryAddItem(*itemData, count, placed, &item.CurrentPropertyValues());
  if (placed < count && m_Bag && IsWearingBackpack()) {
    int32_t inBag = 0;
    m_Bag->TryAddItem(*itemData, count - placed, inBag, &item.CurrentPropertyValues());
    placed += inBag;
  }
  if (added) *added = placed;
  if (placed >= count) return true;
  // What did not fit stays with the caller, in the item it handed over.
  if (placed > 0) item.SetCurrentInStack(count - placed);
  return false;
}

void PlayerInventory::AddItem(std::string_view itemName, int32_t amount, int32_t& added) {
  added = AddToPocket(itemName, amount);
  if (added < amount && IsWearingBackpack()) added += AddToBag(itemName, amount - added);
}

int32_t PlayerInventory::AddToPocket(std::string_view itemName, int32_t amount) {
  int32_t added = 0;
  if (m_Pocket) m_Pocket->TryAddItem(itemName, amount, added);
  return added;
}

// Doesn't ask about the backpack: AddItem does so before calling, and a direct caller has to
// decide for itself.
int32_t PlayerInventory::AddToBag(std::string_view itemName, int32_t amount) {
  int32_t added = 0;
  if (m_Bag) m_Bag->TryAddItem(itemName, amount, added);
  return added;
}

void PlayerInventory::RemoveItem(std::string_view itemName, int32_t amount, int32_t& removed) {
  removed = RemoveFromPocket(itemName, amount);
  if (removed < amount) removed += RemoveFromBag(itemName, amount - removed);
}

int32_t PlayerInventory::RemoveFromPocket(std::string_view itemName, int32_t amount) {
  int32_t removed = 0;
  if (m_Pocket) m_Pocket->RemoveItems(itemName, amount, removed);
  return removed;
}

int32_t PlayerInventory::RemoveFromBag(std::string_view itemName, int32_t amount) {
  int32_t removed = 0;
  if (m_Bag) m_Bag->RemoveItems(itemName, amount, removed);
  return removed;
}

bool PlayerInventory::CanAddItem(std::string_view itemName, int32_t amount) const {
  const ItemData* itemData = Find(itemName);
  if (!itemData) return false;
  if (m_Pocket && m_Pocket->CanAddItem(*itemData, amount)) return true;
  return m_Bag && IsWearingBackpack() && m_Bag->CanAddItem(*itemData, amount);
}

int32_t PlayerInventory::GetItemCount(std::string_view itemName) const {
  int32_t count = m_Pocket ? m_Pocket->GetItemCount(itemName) : 0;
  if (m_Bag && IsWearingBackpack()) count += m_Bag->GetItemCount(itemName);
  return count;
}

bool PlayerInventory::IsEnoughResourcesToCraft(const ItemData& itemData) const {
  const Recipe* recipe = itemData.Recipe();
  if (!recipe) return false;
  // A recipe that lists no items passes.
  for (const RequiredItem& required : recipe->RequiredItems())
    if (GetItemCount(required.Name()) < required.Amount()) return false;
  return true;
}

bool PlayerInventory::TryRepopulateBagEquipment(const ItemHolder* newHolder) {
  if (!m_Bag) return true;
  // Both counts are taken before anything moves, so a refusal leaves the items in place. With 3
  // free pocket holders and 4 occupied bag holders the answer is false; an empty bag passes even
  // without a pocket.
  size_t freePocket = 0, occupiedBag = 0;
  if (m_Pocket)
    for (const auto& holder : m_Pocket->ItemHolders())
      if (!holder->HasItem() && holder.get() != newHolder) ++freePocket;
  for (const auto& holder : m_Bag->ItemHolders())
    if (holder->HasItem()) ++occupiedBag;
  if (freePocket < occupiedBag) return false;
  for (const auto& holder : m_Bag->ItemHolders()) {
    if (!holder->HasItem()) continue;
    // The counts above leave a free holder for each item, so the result is used without a null
    // check.
    const std::shared_ptr<ItemHolder> target = FirstEmpty(m_Pocket, newHolder);
    std::shared_ptr<SavableItem> item = holder->CurrentItem();
    target->SetItem(std::move(item));
    holder->SetItem(nullptr);
  }
  return true;
}

std::shared_ptr<ItemHolder> PlayerInventory::GetFreeSlot(const ItemContainer* selectedContainer) const {
  // Must come first: a null argument would otherwise match a missing pocket or bag below.
  if (!selectedContainer) return nullptr;
  if (selectedContainer == m_Pocket || selectedContainer == m_Bag) {
    if (auto holder = FirstEmpty(m_Pocket)) return holder;
    return IsWearingBackpack() ? FirstEmpty(m_Bag) : nullptr;
  }
  return FirstEmpty(selectedContainer);
}

}  // namespace drovanel
