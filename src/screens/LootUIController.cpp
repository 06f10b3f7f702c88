/*
 * Shows the contents of one loot object in a window and moves its stacks to the player. The
 * inventory controller's OpenLootContainer leads to TryOpen, which binds the object's holders to
 * the container and listens to their updates. Slot taps and the take-all button go to TakeItem and
 * TakeAll, where the loot object itself does the transfer through IPlayerInventory. Close undoes
 * the binding, also when the inventory state becomes closed. _current is the object on show, null
 * when there is none.
 */
#include "screens/LootUIController.h"

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/Slot.h"
#include "platform/ui/EventData.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "world/LootObject.h"

namespace drovanel {

void LootUIController::Start() {
  if (Button* button = _takeAllButton.Get()) _takeAllToken = button->OnClick().AddListener([this] { TakeAll(); });
  // A tap on a slot (not the end of a drag, which the drag handler settles) takes that stack.
  if (ItemContainer* container = _container.Get())
    _tapToken = container->Slot_PointerUp.AddListener([this](const SlotPointerEvent& event) {
      const Slot* slot = event.Slot.Get();
      // The slot's id serves as the stack's index. A negative one must be stopped here, since the
      // cast to size_t would turn it into a huge index.
      if (slot && !(event.Pointer && event.Pointer->dragging) && slot->Id() >= 0)
        TakeItem(static_cast<size_t>(slot->Id()));
    });
  InventoryController* controller = InventoryController::Instance();
  if (!controller) return;
  // Remembered so that OnDestroy unhooks from this same controller, if it still exists.
  _controller = controller;
  controller->OpenLootContainer.SetTryer(this, &LootUIController::TryOpen);
  _stateListener = controller->State.AddChangeListener([this] { On_InventoryState(); });
  if (UIWindow* window = _window.Get(); window && window->IsOpen()) window->Close();
  Refresh();
}

void LootUIController::OnDestroy() {
  ForgetHolders();
  if (Button* button = _takeAllButton.Get()) button->OnClick().RemoveListener(_takeAllToken);
  if (ItemContainer* container = _container.Get()) container->Slot_PointerUp.RemoveListener(_tapToken);
  if (InventoryController* controller = _controller.Get()) {
    controller->State.RemoveChangeListener(_stateListener);
    // The tryer points at this object, so it must not outlive it.
    controller->OpenLootContainer.SetTryer(nullptr);
  }
}

LootObject* LootUIController::Current() const { return _current.Get(); }

// An open window alone is not enough: without a current loot object the screen counts as closed.
bool LootUIController::IsOpen() const {
  const UIWindow* window = _window.Get();
  return window && window->IsOpen() && _current.Get();
}

bool LootUIController::TakeAllInteractable() const {
  const Button* button = _takeAllButton.Get();
  return button && button->Interactable();
}

bool LootUIController::TryOpen(const Ref<LootObject>& ref) {
  LootObject* loot = ref.Get();
  ItemContainer* container = _container.Get();
  // Refuses before anything has changed, so loot already on show stays as it is.
  if (!loot || !container) return false;
  // Switching to another object closes the first one properly, which runs its CheckLoot. Opening
  // the same object again skips this and only binds it anew.
  if (_current.Get() && _current.Get() != loot) Close();
  loot->InitSlots();
  // Needed for that second case: without it, each reopening would add another listener to every
  // holder.
  ForgetHolders();
  _current = loot;
  container->Setup(loot->ItemHolders());
  for (const auto& holder : loot->ItemHolders())
    _holderListeners.emplace_back(holder, holder->Updated.AddListener([this](const ItemHolder&) { Refresh(); }));
  if (Label* title = _title.Get()) title->SetText(GetName(loot->Name()));
  if (UIWindow* window = _window.Get()) window->Open();
  // The inventory opens beside the window; the character screen stays closed.
  if (InventoryController* controller = _controller.Get();
      controller && controller->State.Get() != InventoryState::Loot)
    controller->SetState.Try(InventoryState::Loot);
  Refresh();
  return true;
}

int32_t LootUIController::TakeItem(size_t index) {
  LootObject* loot = _current.Get();
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  // With no loot on show or no player inventory, nothing moves and the answer is 0.
  const int32_t moved = loot && inventory ? loot->TakeItem(index, *inventory) : 0;
  Refresh();
  return moved;
}

int32_t LootUIController::TakeAll() {
  LootObject* loot = _current.Get();
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  const int32_t moved = loot && inventory ? loot->TakeAll(*inventory) : 0;
  Refresh();
  return moved;
}

void LootUIController::Close() {
  ForgetHolders();
  if (UIWindow* window = _window.Get()) window->Close();
  LootObject* loot = _current.Get();
  // Cleared before CheckLoot runs, so a state change set off by that call finds nothing on show
  // and does not enter Close again. The local pointer keeps the object reachable for the call.
  _current = nullptr;
  if (ItemContainer* container = _container.Get()) container->Setup(ItemContainer::HolderList{});
  if (loot) loot->CheckLoot();
  Refresh();
}

// Holders are remembered weakly, so the screen does not keep them alive; one that is already gone
// has no listener left to remove.
void LootUIController::ForgetHolders() {
  for (const auto& [weak, id] : _holderListeners)
    if (const std::shared_ptr<ItemHolder> holder = weak.lock()) holder->Updated.RemoveListener(id);
  _holderListeners.clear();
}

void LootUIController::Refresh() {
  const LootObject* loot = _current.Get();
  // The button is off both when nothing is on show and when the loot has been emptied.
  if (Button* button = _takeAllButton.Get()) button->SetInteractable(loot && loot->HasAnyItem());
}

void LootUIController::On_InventoryState() {
  const InventoryController* controller = _controller.Get();
  // Only a closed inventory ends the looting; the change to Loot that TryOpen asks for also
  // arrives here and must leave the window open.
  if (controller && controller->IsClosed() && _current.Get()) Close();
}

DROVANEL_COMPONENT(LootUIController);
void LootUIController::Register(ComponentRegistry& registry) {
  registry.Register<LootUIController>("LootUIController")
      .Field("_window", &LootUIController::_window)
      .Field("_container", &LootUIController::_container)
      .Field("_title", &LootUIController::_title)
      .Field("_takeAllButton", &LootUIController::_takeAllButton);
}

}  // namespace drovanel
