/*
 * Runs the part of a station window that is the same for all stations: opening on a station,
 * showing its holders as slots, moving items to and from the player, and closing. Derived classes
 * call OpenOn and supply Accepts, Refresh and OnClosed. `_current`, `_holders` and
 * `_holderListeners` describe the shown station and are set and dropped together, so code that
 * indexes `_holders` first checks `_current` and the range. The window follows the inventory:
 * OpenOn asks for the Loot state, and a closed inventory closes the window.
 */
#include "screens/StationSlotsUIController.h"

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/StationWindow.h"
#include "world/ItemTransfer.h"
#include "world/ProgressInteractableObject.h"

namespace drovanel {

void StationSlotsUIController::Start() {
  // The shared progress part is a template of its own inside the window.
  if (!_station.Get()) _station = GetComponentInChildren<StationWindow>(true);
  InventoryController* controller = InventoryController::Instance();
  // The window is closed directly, not through Close, so OnClosed doesn't run before anything was
  // opened.
  if (UIWindow* window = _window.Get(); window && window->IsOpen()) window->Close();
  if (!controller) return;
  _controller = controller;
  _stateListener = controller->State.AddChangeListener([this] { On_InventoryState(); });
}

void StationSlotsUIController::OnDestroy() {
  ForgetHolders();
  if (StationWindow* station = _station.Get()) station->Close();
  if (InventoryController* controller = _controller.Get()) controller->State.RemoveChangeListener(_stateListener);
}

bool StationSlotsUIController::IsOpen() const {
  const UIWindow* window = _window.Get();
  // Both are needed: a window whose station has been destroyed no longer counts as open.
  return window && window->IsOpen() && _current.Get();
}

bool StationSlotsUIController::OpenOn(ProgressInteractableObject& station,
                                      std::vector<std::shared_ptr<ItemHolder>> holders, const std::string& titleKey) {
  // Moving to another station goes through a full Close, OnClosed included. Reopening on the same
  // one does not, which is why the old listeners are also dropped on the next line.
  if (_current.Get() && _current.Get() != &station) Close();
  ForgetHolders();
  _current = &station;
  _holders = std::move(holders);
  if (ItemContainer* container = _container.Get()) {
    // A drag into a slot is refused exactly where PutFromPlayer would refuse the item.
    container->SetSlotFilter([self = Ref<StationSlotsUIController>(this)](size_t slot, const SavableItem& item) {
      // The container may keep the filter after this component is gone; the Ref then yields null
      // and the drag is refused.
      const StationSlotsUIController* window = self.Get();
      return window && item.ItemData() && window->Accepts(slot, *item.ItemData());
    });
    container->Setup(_holders);
  }
  // The listener list stores a weak pointer to the holder, so it doesn't keep a station's holder
  // alive.
  for (const auto& holder : _holders)
    _holderListeners.emplace_back(holder, holder->Updated.AddListener([this](const ItemHolder&) { Refresh(); }));
  if (Label* title = _title.Get()) title->SetText(GetName(titleKey));
  if (StationWindow* shared = _station.Get()) shared->Open(station);
  if (UIWindow* window = _window.Get()) window->Open();
  // The inventory opens beside the window, as for a container.
  if (InventoryController* controller = _controller.Get();
      controller && controller->State.Get() != InventoryState::Loot)
    controller->SetState.Try(InventoryState::Loot);
  // The listeners report later changes only, so the first view has to be drawn here.
  Refresh();
  return true;
}

void StationSlotsUIController::Close() {
  // Listeners go first, so nothing done to the slots below can call Refresh. OnClosed comes last,
  // when Current() is already null and the holders are gone.
  ForgetHolders();
  if (StationWindow* shared = _station.Get()) shared->Close();
  if (UIWindow* window = _window.Get()) window->Close();
  if (ItemContainer* container = _container.Get()) {
    container->Setup(ItemContainer::HolderList{});
    container->SetSlotFilter(nullptr);
  }
  _current = nullptr;
  _holders.clear();
  OnClosed();
}

void StationSlotsUIController::SetStatus(std::string text) {
  _statusText = std::move(text);
  if (Label* status = _status.Get()) status->SetText(_statusText);
}

// Searches the pocket before the bag. For 5 units into an empty slot from stacks of 3 and 4, the
// stack of 3 moves whole, then 2 units of the other are added to it, and 5 is returned if they
// fit.
int32_t StationSlotsUIController::PutFromPlayer(size_t slot, std::string_view itemName, int32_t amount) {
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  if (!_current.Get() || slot >= _holders.size() || !inventory || amount <= 0) return 0;
  ItemHolder& target = *_holders[slot];
  int32_t moved = 0;
  for (ItemContainer* from : {inventory->PocketContainer(), inventory->BagContainer()}) {
    if (!from) continue;
    for (const auto& holder : from->ItemHolders()) {
      const std::shared_ptr<SavableItem> item = holder->CurrentItem();
      if (moved >= amount || !item || item->Name() != itemName || !item->ItemData()) continue;
      if (!Accepts(slot, *item->ItemData())) return moved;
      const int32_t want = std::min(amount - moved, item->CurrentInStack());
      if (!target.HasItem() && want == item->CurrentInStack()) {
        // The whole stack moves as it is, live values (burn time, wear) and all.
        holder->SetItem(nullptr);
        // The player's holder was emptied first, so the one item object is never in two holders at
        // once.
        target.SetItem(item);
        moved += want;
        continue;
      }
      int32_t added = 0;
      // The stack's current property values go along with the units, as this path hands over item
      // data and a count, not the item itself.
      target.TryAddItem(*item->ItemData(), want, added, &item->CurrentPropertyValues());
      if (added > 0) holder->RemoveFromStack(added);
      moved += added;
      // Fewer units added than wanted means the slot takes no more, so further stacks aren't
      // tried.
      if (added < want) return moved;
    }
  }
  return moved;
}

int32_t StationSlotsUIController::TakeToPlayer(size_t slot) {
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  if (!_current.Get() || slot >= _holders.size() || !inventory) return 0;
  ItemHolder& holder = *_holders[slot];
  const std::shared_ptr<SavableItem> item = holder.CurrentItem();
  if (!item) return 0;
  holder.SetItem(nullptr);
  // Read before the item is handed over, since the call below works on the same shared object.
  const int32_t count = item->CurrentInStack();
  const int32_t moved = GiveItemToPlayer(*inventory, item);
  // The same item object returns to the slot whenever less than the whole stack moved, including
  // when nothing did.
  if (moved < count) holder.SetItem(item);
  return moved;
}

void StationSlotsUIController::ForgetHolders() {
  for (const auto& [weak, id] : _holderListeners)
    if (const std::shared_ptr<ItemHolder> holder = weak.lock()) holder->Updated.RemoveListener(id);
  _holderListeners.clear();
}

void StationSlotsUIController::On_InventoryState() {
  const InventoryController* controller = _controller.Get();
  // Runs on every inventory state change. The check on `_current` keeps OnClosed from being called
  // when no station is shown.
  if (controller && controller->IsClosed() && _current.Get()) Close();
}

}  // namespace drovanel
