/*
 * Keeps one item stack and passes its changes on to whoever listens to the holder. While an item
 * is held, the holder listens to the item's property and stack messages and answers each with
 * Updated. Adding and removing units change the count on the item itself, so listeners hear of it
 * through that path and once more from the operation. Replacing or emptying goes through SetItem,
 * which moves the subscriptions along with the item.
 */
#include "items/ItemHolder.h"

#include <algorithm>
#include <utility>

#include "items/ItemData.h"
#include "items/SavableItem.h"

namespace drovanel {

// The listeners capture a raw `this`, and the shared item may outlive the holder, so they must be
// gone before the holder is.
ItemHolder::~ItemHolder() { Unsubscribe(); }

void ItemHolder::Subscribe() {
  if (!m_CurrentItem) return;
  m_PropertyListener = m_CurrentItem->PropertyChanged.AddListener([this](const ItemProperty::Value&) { OnItemChanged(); });
  m_StackListener = m_CurrentItem->StackChanged.AddListener([this] { OnItemChanged(); });
}

void ItemHolder::Unsubscribe() {
  if (!m_CurrentItem) return;
  m_CurrentItem->PropertyChanged.RemoveListener(m_PropertyListener);
  m_CurrentItem->StackChanged.RemoveListener(m_StackListener);
  m_PropertyListener = m_StackListener = 0;
}

bool ItemHolder::TryAddItem(const ItemData& itemData, int32_t amount, int32_t& added,
                            const ItemProperty::ValueList* customPropertyValues) {
  added = 0;
  if (m_CurrentItem && m_CurrentItem->Id() != itemData.Id()) return false;
  if (amount <= 0) return false;
  if (!m_CurrentItem) {
    m_CurrentItem = std::make_shared<SavableItem>(itemData, 1, customPropertyValues);
    m_CurrentItem->SetCurrentInStack(0);  // before subscribing: nobody hears of the empty stack
    Subscribe();
  }
  const int32_t previous = m_CurrentItem->CurrentInStack();
  // With a stack size of 10, 8 held and 5 offered, the total is 10 and 2 go in. The sum is taken
  // in 64 bits so a huge amount cannot overflow, and a stack size below 1 counts as 1.
  const int64_t total = std::min<int64_t>(static_cast<int64_t>(previous) + amount, std::max(1, itemData.StackSize()));
  // A stack already above the stack size (saved that way) is not cut down by an add.
  const int32_t next = static_cast<int32_t>(std::max<int64_t>(total, previous));
  const std::shared_ptr<SavableItem> item = m_CurrentItem;  // a listener may empty the holder
  item->SetCurrentInStack(next);
  added = next - previous;
  Updated.Send(*this);
  return added > 0;
}

bool ItemHolder::TryAddItem(const ItemData& itemData, int32_t amount,
                            const ItemProperty::ValueList* customPropertyValues) {
  int32_t added = 0;
  return TryAddItem(itemData, amount, added, customPropertyValues);
}

bool ItemHolder::CanAddItem(const ItemData& itemData, int32_t amount) const {
  if (!m_CurrentItem) return true;
  if (m_CurrentItem->Id() != itemData.Id()) return false;
  return static_cast<int64_t>(m_CurrentItem->CurrentInStack()) + amount < itemData.StackSize();
}

void ItemHolder::SetItem(std::shared_ptr<SavableItem> item) {
  // Must come before the assignment: the listener ids belong to the old item and are removed
  // through m_CurrentItem.
  Unsubscribe();
  m_CurrentItem = std::move(item);
  Subscribe();
  Updated.Send(*this);
}

void ItemHolder::RemoveFromStack(int32_t amount, int32_t& removed) {
  removed = 0;
  if (!m_CurrentItem || amount <= 0) return;
  const int32_t count = m_CurrentItem->CurrentInStack();
  if (amount < count) {
    const std::shared_ptr<SavableItem> item = m_CurrentItem;
    item->SetCurrentInStack(count - amount);
    removed = amount;
    Updated.Send(*this);
    return;
  }
  // Taking 10 from a stack of 7 reports 7. The item keeps its count, since it is dropped from the
  // holder and not changed.
  removed = count;
  SetItem(nullptr);
}

void ItemHolder::RemoveFromStack(int32_t amount) {
  int32_t removed = 0;
  RemoveFromStack(amount, removed);
}

}  // namespace drovanel
