#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "core/IInventoryScreens.h"
#include "items/PlayerInventory.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class InventoryController;
class ItemContainer;
class ItemData;
class ItemHolder;
class PlayerEventHandler;
class SavableItem;
class Slot;
class UIWindow;

// The player inventory screen: it owns the "Pocket" and "Bag" containers and is where every
// other system gives items to, takes items from and counts items of the player (the rules are
// PlayerInventory's). It also keeps the selected slot and its actions: split, use, build, drop
// and remove. One per game scene, reachable as I().
class InventoryUIController : public Component, public IInventorySelection, public IPlayerInventory {
 public:
  // What the action bar under the inventory shows for the selected slot.
  struct ActionBarState {
    bool Visible = false;
    bool SplitInteractable = false;
    bool ShowUse = false;
    bool UseInteractable = false;
    bool ShowBuild = false;
    bool ShowDrop = false;
    bool operator==(const ActionBarState&) const = default;
  };
  // Asks the player to confirm `term` ("DropItem", "RemoveItem": title and description, with
  // the buttons "YesKey" and "NoKey") and calls `onYes` on yes.
  using Confirmation = std::function<void(const std::string& term, std::function<void()> onYes)>;

  static void Register(ComponentRegistry& registry);
  // The screen of the running game, or null.
  static InventoryUIController* I();

  // Relayed from the pocket's slots.
  Message<Ref<Slot>> Slot_Refreshed;

  ItemContainer* PocketContainer() const override;
  ItemContainer* BagContainer() const override;
  // Every container below the screen (active or not), in hierarchy order.
  const std::vector<Ref<ItemContainer>>& Containers() const { return _containers; }
  PlayerInventory& Inventory() { return _inventory; }

  // Gives the units of `item` to the player: the pocket, then the bag while a backpack is worn.
  // True when every unit was placed (the caller empties its source); otherwise the item keeps
  // the units that did not fit and the answer is false.
  bool AddItem(SavableItem& item) { return _inventory.AddItem(item); }
  void AddItem(std::string_view itemName, int32_t amount, int32_t& added) override {
    _inventory.AddItem(itemName, amount, added);
  }
  int32_t AddToPocket(std::string_view itemName, int32_t amount) { return _inventory.AddToPocket(itemName, amount); }
  int32_t AddToBag(std::string_view itemName, int32_t amount) { return _inventory.AddToBag(itemName, amount); }
  bool AddToPocket(const SavableItem& item);
  bool AddToBag(const SavableItem& item);
  int32_t AddToCollection(std::string_view itemName, int32_t amount, std::string_view collection);
  bool AddToCollection(const SavableItem& item, std::string_view collection);
  void RemoveItem(std::string_view itemName, int32_t amount, int32_t& removed) {
    _inventory.RemoveItem(itemName, amount, removed);
  }
  int32_t RemoveFromPocket(std::string_view itemName, int32_t amount) {
    return _inventory.RemoveFromPocket(itemName, amount);
  }
  int32_t RemoveFromBag(std::string_view itemName, int32_t amount) {
    return _inventory.RemoveFromBag(itemName, amount);
  }
  int32_t RemoveFromCollection(std::string_view itemName, int32_t amount, std::string_view collection);
  bool CanAddItem(std::string_view itemName, int32_t amount) const { return _inventory.CanAddItem(itemName, amount); }
  bool CanAddToCollection(std::string_view itemName, int32_t amount, std::string_view collection) const;
  int32_t GetItemCount(std::string_view itemName) const { return _inventory.GetItemCount(itemName); }
  bool IsEnoughResourcesToCraft(const ItemData& itemData) const {
    return _inventory.IsEnoughResourcesToCraft(itemData);
  }
  bool TryRepopulateBagEquipment(const ItemHolder* newHolder) {
    return _inventory.TryRepopulateBagEquipment(newHolder);
  }
  // Where a split of the selected slot goes (null when nowhere).
  std::shared_ptr<ItemHolder> GetFreeSlot() const;

  // Selection (a release over a slot of the pocket or the bag selects it).
  Slot* SelectedSlot() const;
  void SelectSlot(Slot* slot);
  void ClearSelection() override;
  const ActionBarState& ActionBar() const { return _actionBarState; }

  // The actions on the selected slot.
  void SplitSelectedSlot();
  void UseSelectedSlot();
  void BuildSelectedSlot();
  void DropSelectedSlot();
  void RemoveSelectedSlot();
  // Without one, drop and remove go ahead at once.
  void SetConfirmation(Confirmation confirmation) { _confirmation = std::move(confirmation); }

  // Authored sizes; set before the screen wakes.
  void SetPocketSize(int32_t size) { _pocketSize = size; }
  void SetBagSize(int32_t size) { _bagSize = size; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowBag();
  void On_SlotPointerUp(const Ref<Slot>& slot);
  void On_ConsumeItem(const Ref<Slot>& slot);
  void On_InventoryState();
  void ShowActionBar(const Slot* slot);
  void HideActionBar();
  void AfterAction();
  void Confirm(const std::string& term, std::function<void()> onYes);
  PlayerEventHandler* Player() const;

  int32_t _pocketSize = 20;
  int32_t _bagSize = 20;
  Ref<UIWindow> _window;
  Ref<GameObject> _actionBar;
  Ref<Button> _splitButton;
  Ref<Button> _useButton;
  Ref<Button> _buildButton;
  Ref<Button> _dropButton;

  std::vector<Ref<ItemContainer>> _containers;
  Ref<ItemContainer> _pocket;
  Ref<ItemContainer> _bag;
  PlayerInventory _inventory{nullptr, nullptr};
  Ref<Slot> _selectedSlot;
  ActionBarState _actionBarState;
  Confirmation _confirmation;

  bool _isInstance = false;
  ListenerId _refreshRelay = 0;
  ListenerId _pocketPointerUp = 0;
  ListenerId _bagPointerUp = 0;
  ListenerId _backpackListener = 0;
  ListenerId _consumeListener = 0;
  ListenerId _stateListener = 0;
  Ref<InventoryController> _stateSource;
  Ref<PlayerEventHandler> _player;
  std::vector<std::pair<Ref<Button>, int32_t>> _buttonListeners;
};

}  // namespace drovanel
