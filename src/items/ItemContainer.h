#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub/Message.h"
#include "items/IContainerSlotView.h"
#include "items/ItemProperty.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class IItemDatabaseSource;
class ItemData;
class ItemDatabase;
class ItemHolder;
class SavableItem;
class Slot;
class UIWindow;
struct PointerEventData;

// A pointer notification of a slot, relayed by its container: the pointer data and the slot.
struct SlotPointerEvent {
  const PointerEventData* Pointer = nullptr;  // null for a selection made without the pointer
  Ref<drovanel::Slot> Slot;
};

// A named, ordered list of item holders shown one per slot ("Pocket", "Bag", "Main Tool", a
// station's slots). Every add, count and remove of the game goes through some container's
// holders in slot order. The holders belong to whoever gave them to Setup (the inventory
// screen, a station, a loot object); the container only shows and works on them.
class ItemContainer : public Component {
 public:
  using HolderList = std::vector<std::shared_ptr<ItemHolder>>;

  static void Register(ComponentRegistry& registry);

  // Relays of the slot widgets' notifications (sent by the slot view).
  Message<Ref<drovanel::Slot>> Slot_Refreshed;
  Message<SlotPointerEvent> Slot_PointerDown;
  Message<SlotPointerEvent> Slot_PointerUp;
  Message<SlotPointerEvent> Slot_Select;
  Message<SlotPointerEvent> Slot_BeginDrag;
  Message<SlotPointerEvent> Slot_Drag;
  Message<SlotPointerEvent> Slot_EndDrag;

  // The container's name, by which everything finds it (hides the scene object's name).
  const std::string& Name() const { return _Name; }
  void SetName(std::string name) { _Name = std::move(name); }

  const HolderList& ItemHolders() const { return m_ItemHolders; }
  // Holder `index` in slot order, or null.
  ItemHolder* GetHolder(size_t index) const;
  size_t HolderCount() const { return m_ItemHolders.size(); }
  bool IsSetUp() const { return m_SetUp; }
  // Set up, and its window (if it has one) is open.
  bool IsOpen() const;

  // Shows `holders` (one slot each, in order): each holder learns this container's name and its
  // slot index. Refused, with an error, outside a running game or when the slot view cannot
  // build slots.
  void Setup(HolderList holders);
  void Setup(std::shared_ptr<ItemHolder> holder);

  // Adds up to `amount` units following the stacking rule (CollectionUtils::AddItem); true when
  // any went in. The name forms look the item up in Database() and answer false when unknown.
  bool TryAddItem(const ItemData& itemData, int32_t amount, int32_t& added,
                  const ItemProperty::ValueList* customPropertyValues = nullptr);
  bool TryAddItem(const ItemData& itemData, int32_t amount);
  bool TryAddItem(std::string_view itemName, int32_t amount, int32_t& added);
  bool TryAddItem(std::string_view itemName, int32_t amount);
  // Adds the units of `item` with copies of its current property values. The item itself is
  // neither placed nor changed: the caller decides what becomes of its source (see `added` for
  // how many units went in).
  bool TryAddItem(const SavableItem& item, int32_t& added);
  bool TryAddItem(const SavableItem& item);
  bool CanAddItem(const ItemData& itemData, int32_t amount) const;

  void RemoveItems(std::string_view itemName, int32_t amount, int32_t& removed);
  void RemoveItems(std::string_view itemName, int32_t amount);
  // Empties the first slot whose item is that very object; false when none holds it.
  bool TryRemoveItem(const SavableItem& item);

  int32_t GetItemCount(int32_t itemId) const;
  int32_t GetItemCount(std::string_view itemName) const;

  // The database the name forms use: the one set here, else the scene's (the inventory
  // controller's).
  const ItemDatabase* Database() const;
  void SetDatabase(std::shared_ptr<const ItemDatabase> database) { m_Database = std::move(database); }

  // Screen-side settings, read by the slot view.
  // The slot view: the one set here, else a component on this object that implements it.
  void SetSlotView(Ref<IContainerSlotView> view) { m_SlotView = view; }
  IContainerSlotView* SlotView() const;
  // The window that shows the container, if any: the container counts as open only while it is.
  const Ref<UIWindow>& Window() const { return m_Window; }
  void SetWindow(Ref<UIWindow> window) { m_Window = window; }
  bool IsSlotsInteractable() const { return m_isSlotsInteractable; }
  const Ref<GameObject>& SlotTemplate() const { return m_SlotTemplate; }
  const Ref<GameObject>& SlotsParent() const { return m_SlotsParent; }
  int32_t PreviewSize() const { return m_PreviewSize; }
  const std::vector<std::string>& RequiredCategories() const { return m_RequiredCategories; }
  const std::vector<std::string>& RequiredProperties() const { return m_RequiredProperties; }

  // What each slot takes beyond the restrictions above, set while the container shows something
  // whose slots differ (a station's fuel slot takes fuel, its output slot nothing). A drop the
  // filter refuses goes back where it came from. Unset (null): every slot takes what the
  // restrictions allow.
  using SlotFilter = std::function<bool(size_t slot, const SavableItem& item)>;
  void SetSlotFilter(SlotFilter filter) { m_SlotFilter = std::move(filter); }
  bool SlotAccepts(size_t slot, const SavableItem& item) const { return !m_SlotFilter || m_SlotFilter(slot, item); }

 private:
  std::string _Name;
  Ref<UIWindow> m_Window;
  bool m_isSlotsInteractable = true;
  Ref<GameObject> m_SlotTemplate;
  Ref<GameObject> m_SlotsParent;
  int32_t m_PreviewSize = 0;
  std::vector<std::string> m_RequiredCategories;
  std::vector<std::string> m_RequiredProperties;
  HolderList m_ItemHolders;
  bool m_SetUp = false;
  Ref<IContainerSlotView> m_SlotView;
  std::shared_ptr<const ItemDatabase> m_Database;
  mutable Ref<IItemDatabaseSource> m_DatabaseSource;
  SlotFilter m_SlotFilter;
};

}  // namespace drovanel
