#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "items/ItemProperty.h"

namespace drovanel {

class ItemData;
class SavableItem;

// One place that holds at most one item stack: an inventory slot, an equipment slot, a
// station's input or output. Independent of any screen; containers and stations own their
// holders through std::shared_ptr, and slot widgets show them.
class ItemHolder {
 public:
  ItemHolder() = default;
  ~ItemHolder();
  ItemHolder(const ItemHolder&) = delete;
  ItemHolder& operator=(const ItemHolder&) = delete;

  // Sent with the holder whenever its item, the item's count or any of its properties changes.
  // One operation may send it more than once (a count change: once from the item, once from
  // the operation).
  Message<ItemHolder> Updated;

  const std::shared_ptr<SavableItem>& CurrentItem() const { return m_CurrentItem; }
  bool HasItem() const { return m_CurrentItem != nullptr; }

  // Set when a container shows the holder: the container's name and the slot's index in it.
  const std::string& ParentContainerName() const { return m_ParentContainerName; }
  void SetParentContainerName(std::string name) { m_ParentContainerName = std::move(name); }
  int32_t SlotId() const { return m_SlotId; }
  void SetSlotId(int32_t id) { m_SlotId = id; }

  // Adds up to `amount` units of `itemData`: tops up a stack of the same item (same id) or
  // starts a new one in an empty holder (with copies of `customPropertyValues`, else the
  // defaults), never beyond the stack size. `added` tells how many went in; the answer is
  // added > 0. A holder with another item takes nothing and is not notified; a non-positive
  // amount changes nothing.
  bool TryAddItem(const ItemData& itemData, int32_t amount, int32_t& added,
                  const ItemProperty::ValueList* customPropertyValues = nullptr);
  bool TryAddItem(const ItemData& itemData, int32_t amount,
                  const ItemProperty::ValueList* customPropertyValues = nullptr);
  // Empty holder: true. Another item: false. Same item: only while the count plus `amount`
  // stays strictly below the stack size.
  bool CanAddItem(const ItemData& itemData, int32_t amount) const;

  // Replaces the content (null empties the holder); the previous item is not changed.
  void SetItem(std::shared_ptr<SavableItem> item);

  // Takes up to `amount` units off the stack; taking all of them (or more) empties the holder.
  void RemoveFromStack(int32_t amount, int32_t& removed);
  void RemoveFromStack(int32_t amount);

 private:
  void Subscribe();
  void Unsubscribe();
  void OnItemChanged() { Updated.Send(*this); }

  std::shared_ptr<SavableItem> m_CurrentItem;
  std::string m_ParentContainerName;
  int32_t m_SlotId = 0;
  ListenerId m_PropertyListener = 0;
  ListenerId m_StackListener = 0;
};

}  // namespace drovanel
