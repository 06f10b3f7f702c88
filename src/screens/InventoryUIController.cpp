/*
 * Runs the player's inventory screen: its Pocket and Bag containers, the selected slot and the
 * action bar that goes with it. Awake registers the screen as a service and fills the containers
 * with holders; Start then connects the events of slots, player, inventory state and buttons. A
 * released pointer selects a slot, the bar offers what its item allows, and the button handlers
 * act on that selection. Adding and removing by collection name is passed on to the
 * InventoryController. _isInstance marks the one screen that did this setup, and Start and
 * OnDestroy do nothing without it.
 */
#include "screens/InventoryUIController.h"

#include <utility>

#include "core/ContainerNames.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWindow.h"
#include "storage/RpgData.h"
#include "world/ItemPickup.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(InventoryUIControllerLog, "InventoryUIController");

ItemContainer* FirstNamed(const std::vector<Ref<ItemContainer>>& containers, std::string_view name) {
  // The first match in list order wins; destroyed containers are skipped, and null means there is
  // no such name.
  for (const Ref<ItemContainer>& ref : containers)
    if (ItemContainer* c = ref.Get(); c && c->Name() == name) return c;
  return nullptr;
}

}  // namespace

DROVANEL_COMPONENT(InventoryUIController);
void InventoryUIController::Register(ComponentRegistry& registry) {
  registry.Register<InventoryUIController>("InventoryUIController")
      .Field("_pocketSize", &InventoryUIController::_pocketSize)
      .Field("_bagSize", &InventoryUIController::_bagSize)
      .Field("_window", &InventoryUIController::_window)
      .Field("_actionBar", &InventoryUIController::_actionBar)
      .Field("_splitButton", &InventoryUIController::_splitButton)
      .Field("_useButton", &InventoryUIController::_useButton)
      .Field("_buildButton", &InventoryUIController::_buildButton)
      .Field("_dropButton", &InventoryUIController::_dropButton);
}

InventoryUIController* InventoryUIController::I() { return FindService<InventoryUIController>(); }

ItemContainer* InventoryUIController::PocketContainer() const { return _pocket.Get(); }
ItemContainer* InventoryUIController::BagContainer() const { return _bag.Get(); }
Slot* InventoryUIController::SelectedSlot() const { return _selectedSlot.Get(); }

void InventoryUIController::Awake() {
  // A duplicate leaves before it registers anything. Its _isInstance stays false, so its Start and
  // OnDestroy cannot touch the services and listeners of the first screen.
  if (InventoryUIController* existing = FindService<InventoryUIController>(); existing && existing != this) {
    InventoryUIControllerLog().Err("A second inventory screen was created; it removes itself");
    Destroy();
    return;
  }
  // The same object answers under three service types, so other code can ask for just the
  // interface it needs.
  ProvideService<InventoryUIController>(*this);
  ProvideService<IPlayerInventory>(*this);
  ProvideService<IInventorySelection>(*this);
  _isInstance = true;
  for (ItemContainer* container : Object().GetComponentsInChildren<ItemContainer>(true))
    _containers.emplace_back(container);
  ItemContainer* pocket = FirstNamed(_containers, ContainerNames::POCKET);
  ItemContainer* bag = FirstNamed(_containers, ContainerNames::BAG);
  if (!pocket) InventoryUIControllerLog().Err("The inventory screen has no container named Pocket");
  if (!bag) InventoryUIControllerLog().Err("The inventory screen has no container named Bag");
  _pocket = pocket;
  _bag = bag;
  // Either container may be null here, after the errors logged above; setup goes on with whatever
  // was found.
  _inventory = PlayerInventory(pocket, bag);
  if (pocket) {
    // The holders are set up before the relay is connected, so refreshes raised during Setup are
    // not passed on through Slot_Refreshed.
    pocket->Setup(InventoryController::CreateListOfHolders(_pocketSize));
    _refreshRelay = pocket->Slot_Refreshed.AddListener([this](const Ref<Slot>& slot) { Slot_Refreshed.Send(slot); });
  }
  if (bag) bag->Setup(InventoryController::CreateListOfHolders(_bagSize));
  HideActionBar();
}

void InventoryUIController::Start() {
  if (!_isInstance) return;
  // The change listener below reports later changes only, so the current backpack state has to be
  // applied once by hand.
  ShowBag();
  _backpackListener = RpgData::IsWearingBackPack().AddChangeListener([this] { ShowBag(); });
  if (ItemContainer* pocket = _pocket.Get())
    _pocketPointerUp =
        pocket->Slot_PointerUp.AddListener([this](const SlotPointerEvent& e) { On_SlotPointerUp(e.Slot); });
  if (ItemContainer* bag = _bag.Get())
    _bagPointerUp = bag->Slot_PointerUp.AddListener([this](const SlotPointerEvent& e) { On_SlotPointerUp(e.Slot); });
  World* world = World::Current();
  if (PlayerEventHandler* player = world ? world->FindObjectOfType<PlayerEventHandler>() : nullptr) {
    _player = player;
    _consumeListener = player->ConsumeItem.AddListener([this](const Ref<Slot>& slot) { On_ConsumeItem(slot); });
  }
  if (InventoryController* controller = InventoryController::Instance()) {
    // The controller is remembered so that On_InventoryState reads, and OnDestroy unsubscribes
    // from, the one connected here.
    _stateSource = controller;
    _stateListener = controller->State.AddChangeListener([this] { On_InventoryState(); });
  }
  // Connects a button to a member function and keeps the button with its listener token, so
  // OnDestroy can pair them again. Buttons that are not assigned are skipped.
  auto wire = [this](const Ref<Button>& button, void (InventoryUIController::*action)()) {
    if (Button* b = button.Get())
      _buttonListeners.emplace_back(button, b->OnClick().AddListener([this, action] { (this->*action)(); }));
  };
  wire(_splitButton, &InventoryUIController::SplitSelectedSlot);
  wire(_useButton, &InventoryUIController::UseSelectedSlot);
  wire(_buildButton, &InventoryUIController::BuildSelectedSlot);
  wire(_dropButton, &InventoryUIController::DropSelectedSlot);
}

void InventoryUIController::OnDestroy() {
  if (!_isInstance) return;
  if (ItemContainer* pocket = _pocket.Get()) {
    pocket->Slot_Refreshed.RemoveListener(_refreshRelay);
    pocket->Slot_PointerUp.RemoveListener(_pocketPointerUp);
  }
  if (ItemContainer* bag = _bag.Get()) bag->Slot_PointerUp.RemoveListener(_bagPointerUp);
  // A token of 0 means that Start never subscribed, so there is nothing to remove.
  if (_backpackListener) RpgData::IsWearingBackPack().RemoveChangeListener(_backpackListener);
  if (PlayerEventHandler* player = _player.Get()) player->ConsumeItem.RemoveListener(_consumeListener);
  if (InventoryController* controller = _stateSource.Get()) controller->State.RemoveChangeListener(_stateListener);
  for (const auto& [button, token] : _buttonListeners)
    if (Button* b = button.Get()) b->OnClick().RemoveListener(token);
  _buttonListeners.clear();
  GetWorld().Services().Withdraw<InventoryUIController>(this);
  _isInstance = false;
}

void InventoryUIController::ShowBag() {
  // The bag is only shown or hidden with the backpack; its holders and their items are not touched
  // here.
  if (ItemContainer* bag = _bag.Get()) bag->Object().SetActive(RpgData::IsWearingBackPack().Get());
}

void InventoryUIController::On_InventoryState() {
  UIWindow* window = _window.Get();
  const InventoryController* controller = _stateSource.Get();
  if (!window || !controller) return;
  // Every state other than Closed opens the window, not just the Normal one.
  if (controller->IsClosed())
    window->Close();
  else
    window->Open();
}

bool InventoryUIController::AddToPocket(const SavableItem& item) {
  return AddToCollection(item, ContainerNames::POCKET);
}
bool InventoryUIController::AddToBag(const SavableItem& item) { return AddToCollection(item, ContainerNames::BAG); }

int32_t InventoryUIController::AddToCollection(std::string_view itemName, int32_t amount, std::string_view collection) {
  InventoryController* controller = InventoryController::Instance();
  // Stays 0 when there is no controller, so callers read "nothing added". The controller writes
  // the real amount through the last argument.
  int32_t added = 0;
  if (controller) controller->AddItemToCollection(itemName, amount, collection, added);
  return added;
}

bool InventoryUIController::AddToCollection(const SavableItem& item, std::string_view collection) {
  InventoryController* controller = InventoryController::Instance();
  return controller && controller->TryAddItem(&item, collection);
}

int32_t InventoryUIController::RemoveFromCollection(std::string_view itemName, int32_t amount,
                                                    std::string_view collection) {
  InventoryController* controller = InventoryController::Instance();
  int32_t removed = 0;
  if (controller) controller->RemoveItemFromCollection(itemName, amount, collection, removed);
  return removed;
}

bool InventoryUIController::CanAddToCollection(std::string_view itemName, int32_t amount,
                                               std::string_view collection) const {
  const InventoryController* controller = InventoryController::Instance();
  return controller && controller->CanAddItem(itemName, amount, collection);
}

std::shared_ptr<ItemHolder> InventoryUIController::GetFreeSlot() const {
  // The container of the selected slot is passed along to the search; with nothing selected it
  // gets null.
  const Slot* selected = SelectedSlot();
  return _inventory.GetFreeSlot(selected ? selected->Parent() : nullptr);
}

PlayerEventHandler* InventoryUIController::Player() const {
  // The player found in Start is preferred. If there was none, or it is gone, the current world is
  // searched on each call and the result is not stored.
  if (PlayerEventHandler* player = _player.Get()) return player;
  World* world = World::Current();
  return world ? world->FindObjectOfType<PlayerEventHandler>() : nullptr;
}

// ---- selection and actions ----

void InventoryUIController::On_SlotPointerUp(const Ref<Slot>& slot) { SelectSlot(slot.Get()); }

void InventoryUIController::SelectSlot(Slot* slot) {
  // The old highlight goes first, so that picking the same slot again ends with it highlighted.
  if (Slot* previous = _selectedSlot.Get()) previous->Higlight(false);
  // An empty slot is stored as the selection too, only without highlight or action bar. The action
  // handlers therefore check for an item themselves.
  _selectedSlot = slot;
  if (slot && slot->HasItem()) {
    slot->Higlight(true);
    ShowActionBar(slot);
  } else {
    HideActionBar();
  }
}

void InventoryUIController::ClearSelection() {
  if (Slot* previous = _selectedSlot.Get()) previous->Higlight(false);
  _selectedSlot.Reset();
  HideActionBar();
}

void InventoryUIController::ShowActionBar(const Slot* slot) {
  const std::shared_ptr<SavableItem> item = slot ? slot->CurrentItem() : nullptr;
  const ItemData* data = item ? item->ItemData() : nullptr;
  // Without item data the properties that choose the buttons cannot be read, so the bar is hidden.
  if (!data) {
    HideActionBar();
    return;
  }
  ActionBarState state;
  state.Visible = true;
  // A single item cannot be divided: a stack of 1 disables the button, a stack of 2 enables it if
  // the slot allows splitting.
  state.SplitInteractable = item->CurrentInStack() >= 2 && slot->CanSplit();
  // Consuming is tested first, so an item with both properties offers Use and not Build. An item
  // with neither still shows the Use button, but greyed out.
  if (data->HasProperty("Can Consume")) {
    state.ShowUse = true;
    state.UseInteractable = true;
  } else if (data->HasProperty("Is Placeable")) {
    state.ShowBuild = true;
  } else {
    state.ShowUse = true;
  }
  state.ShowDrop = true;
  // The whole state is stored even when some buttons are not assigned, so it describes the bar
  // independently of the widgets.
  _actionBarState = state;
  if (GameObject* bar = _actionBar.Get()) bar->SetActive(true);
  if (Button* split = _splitButton.Get()) split->SetInteractable(state.SplitInteractable);
  if (Button* use = _useButton.Get()) {
    use->Object().SetActive(state.ShowUse);
    use->SetInteractable(state.UseInteractable);
  }
  if (Button* build = _buildButton.Get()) build->Object().SetActive(state.ShowBuild);
  if (Button* drop = _dropButton.Get()) drop->Object().SetActive(state.ShowDrop);
}

void InventoryUIController::HideActionBar() {
  // Reset to defaults together with the bar, so the stored state never describes the buttons of an
  // earlier item.
  _actionBarState = ActionBarState{};
  if (GameObject* bar = _actionBar.Get()) bar->SetActive(false);
}

void InventoryUIController::AfterAction() {
  // Only the highlight and the bar go away; _selectedSlot keeps its slot, unlike in
  // ClearSelection.
  if (Slot* slot = _selectedSlot.Get()) slot->Higlight(false);
  HideActionBar();
}

void InventoryUIController::Confirm(const std::string& term, std::function<void()> onYes) {
  // With a confirmation handler set, the action is handed over and may run later or not at all.
  // Without one it runs at once, as if the player had agreed.
  if (_confirmation)
    _confirmation(term, std::move(onYes));
  else
    onYes();
}

void InventoryUIController::SplitSelectedSlot() {
  Slot* slot = SelectedSlot();
  const std::shared_ptr<SavableItem> item = slot ? slot->CurrentItem() : nullptr;
  // Checked again here and not left to the button state, since the slot may have changed since the
  // bar was shown.
  if (!item || !item->ItemData() || !slot->CanSplit()) return;
  const int32_t count = item->CurrentInStack();
  if (count < 2) return;
  const std::shared_ptr<ItemHolder> free = GetFreeSlot();
  // The free holder is found before the stack is reduced, so a full inventory leaves the stack as
  // it was.
  if (!free) return;
  // Integer division leaves the larger part in place: a stack of 5 gives 2 to the free holder and
  // keeps 3, a stack of 4 is divided into 2 and 2.
  const int32_t half = count / 2;
  item->SetCurrentInStack(count - half);
  free->TryAddItem(*item->ItemData(), half);
  AfterAction();
}

void InventoryUIController::UseSelectedSlot() {
  Slot* slot = SelectedSlot();
  PlayerEventHandler* player = Player();
  if (!slot || !slot->HasItem() || !player) return;
  // The player's vitals decide; on success they use one unit up and we hear of it below.
  player->ConsumeItem.Try(Ref<Slot>(slot));
}

void InventoryUIController::On_ConsumeItem(const Ref<Slot>& ref) {
  Slot* slot = ref.Get();
  if (!slot) return;
  const std::shared_ptr<SavableItem> item = slot->CurrentItem();
  // The last unit was used up, so the holder is emptied instead of keeping a stack of 0. With
  // units left, the item stays where it is.
  if (item && item->CurrentInStack() <= 0 && slot->ItemHolder()) slot->ItemHolder()->SetItem(nullptr);
  // An item may be consumed from a slot other than the selected one; the action bar then stays as
  // it is.
  if (slot == SelectedSlot()) AfterAction();
}

void InventoryUIController::BuildSelectedSlot() {
  Slot* slot = SelectedSlot();
  if (!slot || !slot->HasItem()) return;
  // Asks the player to open the building plan, then closes the inventory. The answer is not looked
  // at: the inventory is asked to close either way.
  if (PlayerEventHandler* player = Player()) player->OpenBuildingPlan.Try(true);
  if (InventoryController* controller = InventoryController::Instance())
    controller->SetState.Try(InventoryState::Closed);
  AfterAction();
}

void InventoryUIController::DropSelectedSlot() {
  if (!SelectedSlot() || !SelectedSlot()->HasItem()) return;
  // The slot reference is copied into the action, so a later confirmation still applies to the
  // slot chosen at the time of the click, even if another one has been selected since.
  Confirm("DropItem", [this, ref = _selectedSlot] {
    // Resolved again when the action runs, because the slot or its item may have gone while the
    // question was open.
    Slot* slot = ref.Get();
    // This shared pointer keeps the item alive after its holder has let go of it, so the same
    // object can be placed in the world below.
    const std::shared_ptr<SavableItem> item = slot ? slot->CurrentItem() : nullptr;
    InventoryController* controller = InventoryController::Instance();
    // The pickup is spawned only after the drop succeeded; otherwise the item would exist both in
    // the inventory and on the ground.
    if (item && controller && controller->Try_DropItem(item, *slot->ItemHolder())) {
      // The item itself lands in front of the player, to be picked up again as it was.
      if (const PlayerEventHandler* player = Player())
        ItemPickup::SpawnInFrontOf(GetWorld(), item, player->GetTransform());
    }
    AfterAction();
  });
}

void InventoryUIController::RemoveSelectedSlot() {
  if (!SelectedSlot() || !SelectedSlot()->HasItem()) return;
  Confirm("RemoveItem", [this, ref = _selectedSlot] {
    Slot* slot = ref.Get();
    const std::shared_ptr<SavableItem> item = slot ? slot->CurrentItem() : nullptr;
    // The item is already gone, so there is nothing to remove and the bar is left as it is.
    if (!item) return;
    if (InventoryController* controller = InventoryController::Instance()) controller->TryRemoveItem(*item);
    const ItemContainer* parent = slot->Parent();
    // An item in the main tool container is also in the player's hands. The player is asked to
    // switch to no item first, then the holder is emptied whatever the answer.
    if (parent && parent->Name() == ContainerNames::MAIN_TOOL) {
      if (PlayerEventHandler* player = Player()) player->ChangeEquippedItem.Try(nullptr, true);
      slot->ItemHolder()->SetItem(nullptr);
    }
    AfterAction();
  });
}

}  // namespace drovanel
