#include "screens/CharacterUIController.h"

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "platform/scene/ComponentCatalog.h"
#include "screens/CharacterEquipment.h"
#include "items/InventoryController.h"
#include "screens/InventoryUIController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(CharacterUIControllerLog, "CharacterUIController");

constexpr std::string_view CLOTH[] = {ContainerNames::HEAD, ContainerNames::TORSO, ContainerNames::LEGS,
                                      ContainerNames::FEET};
constexpr std::string_view TOOLS[] = {ContainerNames::MAIN_TOOL, ContainerNames::SECOND_TOOL, ContainerNames::BAG_TOOL,
                                      ContainerNames::POCKET_TOOL};

}  // namespace

DROVANEL_COMPONENT(CharacterUIController);
void CharacterUIController::Register(ComponentRegistry& registry) {
  registry.Register<CharacterUIController>("CharacterUIController")
      .Field("_character", &CharacterUIController::_character)
      .Field("_window", &CharacterUIController::_window);
}

CharacterUIController* CharacterUIController::I() { return FindService<CharacterUIController>(); }

CharacterUIController::CharacterUIController()
    : _clothHolders(InventoryController::CreateListOfHolders(4)),
      _toolsHolders(InventoryController::CreateListOfHolders(4)) {}

void CharacterUIController::Awake() {
  if (CharacterUIController* existing = FindService<CharacterUIController>(); existing && existing != this) {
    CharacterUIControllerLog().Err("A second character screen was created; it removes itself");
    Destroy();
    return;
  }
  ProvideService<CharacterUIController>(*this);
  ProvideService<ICharacterEquipment>(*this);
  _isInstance = true;
  if (!_character) _character = GetComponentInChildren<CharacterEquipment>(true);
  for (ItemContainer* container : Object().GetComponentsInChildren<ItemContainer>(true))
    _containers.emplace_back(container);
  for (size_t i = 0; i < 4; ++i) {
    if (ItemContainer* cloth = GetContainerByName(CLOTH[i])) cloth->Setup(_clothHolders[i]);
    if (ItemContainer* tool = GetContainerByName(TOOLS[i])) tool->Setup(_toolsHolders[i]);
  }
}

void CharacterUIController::Start() {
  if (!_isInstance) return;
  // Drag guidance: while an item from the inventory is dragged, the slots that would take it
  // light up.
  if (const InventoryUIController* inventory = InventoryUIController::I()) {
    for (const Ref<ItemContainer>& ref : inventory->Containers()) {
      ItemContainer* container = ref.Get();
      if (!container) continue;
      Subscription s;
      s.container = container;
      s.pointerDown = container->Slot_PointerDown.AddListener([this](const SlotPointerEvent& e) {
        const Slot* slot = e.Slot.Get();
        _selectedItem = slot ? slot->CurrentItem() : nullptr;
      });
      s.beginDrag = container->Slot_BeginDrag.AddListener([this](const SlotPointerEvent&) {
        if (_selectedItem) HighlightAllowedSlots(true);
      });
      s.endDrag =
          container->Slot_EndDrag.AddListener([this](const SlotPointerEvent&) { HighlightAllowedSlots(false); });
      _subscriptions.push_back(s);
    }
  }
  if (InventoryController* controller = InventoryController::Instance()) {
    _stateSource = controller;
    _stateListener = controller->State.AddChangeListener([this] { On_InventoryState(); });
  }
}

void CharacterUIController::OnDestroy() {
  if (!_isInstance) return;
  for (const Subscription& s : _subscriptions) {
    ItemContainer* container = s.container.Get();
    if (!container) continue;
    container->Slot_PointerDown.RemoveListener(s.pointerDown);
    container->Slot_BeginDrag.RemoveListener(s.beginDrag);
    container->Slot_EndDrag.RemoveListener(s.endDrag);
  }
  _subscriptions.clear();
  if (InventoryController* controller = _stateSource.Get()) controller->State.RemoveChangeListener(_stateListener);
  GetWorld().Services().Withdraw<CharacterUIController>(this);
  _isInstance = false;
}

void CharacterUIController::On_InventoryState() {
  UIWindow* window = _window.Get();
  const InventoryController* controller = _stateSource.Get();
  if (!window || !controller) return;
  if (controller->State.Get() == InventoryState::Normal)
    window->Open();
  else
    window->Close();
}

ItemContainer* CharacterUIController::FindQuietly(std::string_view name) const {
  for (const Ref<ItemContainer>& ref : _containers)
    if (ItemContainer* c = ref.Get(); c && c->Name() == name) return c;
  return nullptr;
}

ItemContainer* CharacterUIController::GetContainerByName(std::string_view name) const {
  ItemContainer* container = FindQuietly(name);
  if (!container) CharacterUIControllerLog().ErrF("Can't find container <b>{0}</b>", name);
  return container;
}

void CharacterUIController::HighlightAllowedSlots(bool on) {
  for (const Ref<ItemContainer>& ref : _containers) {
    ItemContainer* container = ref.Get();
    if (!container) continue;
    for (Slot* slot : container->Object().GetComponentsInChildren<Slot>(true)) {
      if (slot->Parent() != container) continue;
      slot->Higlight(on && _selectedItem && slot->AllowsItem(*_selectedItem));
    }
  }
  if (!on) _selectedItem.reset();
}

bool CharacterUIController::UpdateMainTool(const std::shared_ptr<SavableItem>& toolRef, bool updateUI) {
  // A copy: callers hand in the hub's own values (the previous item in hand), which the change
  // below overwrites.
  const std::shared_ptr<SavableItem> tool = toolRef;
  World* world = World::Current();
  PlayerEventHandler* player = world ? world->FindObjectOfType<PlayerEventHandler>() : nullptr;
  const bool equipped = player && player->ChangeEquippedItem.Try(tool, true);
  if (updateUI) {
    const bool shown = tool && tool->Name() != "BareHands" && tool->Name() != "BuildingPlan";
    MainToolHolder()->SetItem(shown ? tool : nullptr);
  }
  return equipped;
}

}  // namespace drovanel
