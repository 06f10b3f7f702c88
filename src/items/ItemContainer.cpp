/*
 * Runs a list of shared item holders as one container. Setup comes first: it numbers the holders,
 * stores them and passes them to the slot view, and adds, counts and removals then work on that
 * stored list through CollectionUtils. The short overloads funnel into the longer ones, so name
 * and saved-item adds end in the same ItemData form. Name lookups go through Database(), which
 * caches the scene's source after finding it.
 */
#include "items/ItemContainer.h"

#include <utility>

#include "core/log/ClassLogger.h"
#include "items/ContainerLog.h"
#include "items/CollectionUtils.h"
#include "items/IItemDatabaseSource.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {
DROVANEL_LOGGER_AS(ContainerLogger, "ItemContainer", Color{0, 1, 1, 1}, LogLevel::Error);

DROVANEL_COMPONENT(ItemContainer);
void ItemContainer::Register(ComponentRegistry& registry) {
  // Only these members are bound by name; the holders, the slot view set in code, the database and
  // the slot filter are supplied at run time.
  registry.Register<ItemContainer>("ItemContainer")
      .Field("_Name", &ItemContainer::_Name)
      .Field("m_Window", &ItemContainer::m_Window)
      .Field("m_isSlotsInteractable", &ItemContainer::m_isSlotsInteractable)
      .Field("m_SlotTemplate", &ItemContainer::m_SlotTemplate)
      .Field("m_SlotsParent", &ItemContainer::m_SlotsParent)
      .Field("m_PreviewSize", &ItemContainer::m_PreviewSize)
      .Field("m_RequiredCategories", &ItemContainer::m_RequiredCategories)
      .Field("m_RequiredProperties", &ItemContainer::m_RequiredProperties);
}

ItemHolder* ItemContainer::GetHolder(size_t index) const {
  return index < m_ItemHolders.size() ? m_ItemHolders[index].get() : nullptr;
}

// A container with no window assigned counts as open once set up. One whose window was assigned
// but no longer resolves counts as closed, which is why the id is tested before the pointer.
bool ItemContainer::IsOpen() const {
  if (!m_SetUp) return false;
  if (!m_Window.Id()) return true;
  const UIWindow* window = m_Window.Get();
  return window && window->IsOpen();
}

IContainerSlotView* ItemContainer::SlotView() const {
  if (IContainerSlotView* view = m_SlotView.Get()) return view;
  return GetComponent<IContainerSlotView>();
}

void ItemContainer::Setup(HolderList holders) {
  if (!World::Current()) {
    ContainerLogger().Err("You can't create the container when the application is not playing.");
    return;
  }
  IContainerSlotView* view = SlotView();
  // Refusal comes before any member changes, so a container that was already set up keeps its
  // former holders.
  if (view && !view->CanBuildSlots(*this)) return;

  // Nulls go before numbering, so slot ids have no gaps: {A, null, B} gives A slot 0 and B slot 1,
  // and the loop can dereference freely.
  std::erase(holders, nullptr);
  m_ItemHolders = std::move(holders);
  for (size_t i = 0; i < m_ItemHolders.size(); ++i) {
    m_ItemHolders[i]->SetParentContainerName(_Name);
    m_ItemHolders[i]->SetSlotId(static_cast<int32_t>(i));
  }
  // The view is called last, when each holder already carries its container name and slot id.
  if (view) view->ShowHolders(*this, m_ItemHolders);
  m_SetUp = true;
}

// A null holder is dropped by the list form, leaving a container with no slots.
void ItemContainer::Setup(std::shared_ptr<ItemHolder> holder) { Setup(HolderList{std::move(holder)}); }

// The database set in code wins. Otherwise the scene is searched only while the cached reference
// is empty, and with no world or no source the result is null.
const ItemDatabase* ItemContainer::Database() const {
  if (m_Database) return m_Database.get();
  if (!m_DatabaseSource) {
    World* world = World::Current();
    m_DatabaseSource = world ? world->FindObjectOfType<IItemDatabaseSource>(true) : nullptr;
  }
  const IItemDatabaseSource* source = m_DatabaseSource.Get();
  return source ? source->Database() : nullptr;
}

bool ItemContainer::TryAddItem(const ItemData& itemData, int32_t amount, int32_t& added,
                               const ItemProperty::ValueList* customPropertyValues) {
  // A partial add still counts as success: if 10 are asked for and 4 fit, `added` is 4 and the
  // result true, so callers that must place everything have to compare the two.
  CollectionUtils::AddItem(itemData, amount, m_ItemHolders, added, customPropertyValues);
  return added > 0;
}

bool ItemContainer::TryAddItem(const ItemData& itemData, int32_t amount) {
  int32_t added = 0;
  return TryAddItem(itemData, amount, added);
}

bool ItemContainer::TryAddItem(std::string_view itemName, int32_t amount, int32_t& added) {
  // Zeroed here because an unknown name returns before AddItem could write it.
  added = 0;
  const ItemDatabase* database = Database();
  const ItemData* itemData = database ? database->FindItemByName(itemName) : nullptr;
  return itemData && TryAddItem(*itemData, amount, added);
}

bool ItemContainer::TryAddItem(std::string_view itemName, int32_t amount) {
  int32_t added = 0;
  return TryAddItem(itemName, amount, added);
}

bool ItemContainer::TryAddItem(const SavableItem& item, int32_t& added) {
  added = 0;
  // An item without a definition cannot be stacked or placed, so nothing is added.
  if (!item.ItemData()) return false;
  return TryAddItem(*item.ItemData(), item.CurrentInStack(), added, &item.CurrentPropertyValues());
}

bool ItemContainer::TryAddItem(const SavableItem& item) {
  int32_t added = 0;
  return TryAddItem(item, added);
}

bool ItemContainer::CanAddItem(const ItemData& itemData, int32_t amount) const {
  return CollectionUtils::CanAddItem(itemData, amount, m_ItemHolders);
}

void ItemContainer::RemoveItems(std::string_view itemName, int32_t amount, int32_t& removed) {
  CollectionUtils::RemoveItems(itemName, amount, m_ItemHolders, removed);
}

void ItemContainer::RemoveItems(std::string_view itemName, int32_t amount) {
  int32_t removed = 0;
  RemoveItems(itemName, amount, removed);
}

bool ItemContainer::TryRemoveItem(const SavableItem& item) {
  for (const auto& holder : m_ItemHolders) {
    // Compares addresses, so another item of the same kind does not match.
    if (holder->CurrentItem().get() != &item) continue;
    holder->SetItem(nullptr);
    return true;
  }
  return false;
}

int32_t ItemContainer::GetItemCount(int32_t itemId) const {
  return CollectionUtils::GetItemCountById(itemId, m_ItemHolders);
}

int32_t ItemContainer::GetItemCount(std::string_view itemName) const {
  return CollectionUtils::GetItemCount(itemName, m_ItemHolders);
}

}  // namespace drovanel
