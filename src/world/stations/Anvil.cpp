/*
 * Runs a repair from an input slot to a result slot. A change of the input reaches
 * On_InputHolderUpdated, which decides whether the item is ready and works out its recipe and
 * materials; Update then counts time in fixed ticks. FinishRepair restores the durability and
 * sends RepairFinished, whose listener On_RepairFinished moves the item and takes the materials.
 * The slots exist from Awake and the listeners from Start, and `_started` holds the input handler
 * back until a saved record has filled both slots.
 */
#include "world/stations/Anvil.h"

#include <algorithm>
#include <cmath>

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemDtoUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "world/stations/StationSlots.h"

namespace drovanel {
namespace {

constexpr const char* DURABILITY = "Durability";
// Slack for comparing summed times, as steps of 0.1 have no exact binary form and could fall just
// short of the target.
constexpr float DONE = 1e-4f;

int32_t PlayerHas(const std::string& name) {
  const IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory) return 0;
  int32_t count = 0;
  if (const ItemContainer* pocket = inventory->PocketContainer()) count += pocket->GetItemCount(name);
  if (const ItemContainer* bag = inventory->BagContainer()) count += bag->GetItemCount(name);
  return count;
}

void TakeFromPlayer(const std::string& name, int32_t amount) {
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory || amount <= 0) return;
  int32_t removed = 0;
  if (ItemContainer* pocket = inventory->PocketContainer()) pocket->RemoveItems(name, amount, removed);
  // The bag covers only what the pocket could not: of 5 wanted, 2 from the pocket leave 3 for the
  // bag.
  if (ItemContainer* bag = inventory->BagContainer(); bag && removed < amount) bag->RemoveItems(name, amount - removed);
}

// Whole numbers, halves to the even neighbour.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

void Anvil::Awake() {
  ProgressInteractableObject::Awake();
  _input = std::make_shared<ItemHolder>();
  _result = std::make_shared<ItemHolder>();
  _input->SetSlotId(0);
  _result->SetSlotId(1);
}

void Anvil::Start() {
  ProgressInteractableObject::Start();
  _inputListener = _input->Updated.AddListener([this](const ItemHolder&) { On_InputHolderUpdated(); });
  _finishedListener = RepairFinished.AddListener([this] { On_RepairFinished(); });
  _started = true;
  if (const std::optional<AnvilDto> record = TakeRestoreData()) Restore(*record);
  // Needed when there is no record. After a restore it finds the same item in `_repairedItem`, so
  // the resumed repair and its time are left alone.
  On_InputHolderUpdated();
}

void Anvil::OnDestroy() {
  _input->Updated.RemoveListener(_inputListener);
  RepairFinished.RemoveListener(_finishedListener);
  ProgressInteractableObject::OnDestroy();
}

std::shared_ptr<ItemProperty::Value> Anvil::Durability() const {
  const auto& item = _input->CurrentItem();
  if (!item || !item->ItemData()) return nullptr;
  auto value = item->FindPropertyValue(DURABILITY);
  // A property of another type is treated as missing, so callers may call Float() on whatever is
  // returned.
  return value && value->Type() == ItemProperty::Type::Float ? value : nullptr;
}

float Anvil::RequiredTime() const {
  const auto durability = Durability();
  if (!durability || !_recipe) return 0;
  // An item at a quarter of its durability with a recipe of 40 s takes 0.75 x 40 = 30 s. The lower
  // bound covers a ratio above 1.
  return std::max(0.f, (1.f - durability->Float().Ratio()) * static_cast<float>(_recipe->Duration()));
}

std::vector<AnvilRequiredItem> Anvil::CalculateRequiredItems(const Recipe& recipe, float ratio) const {
  std::vector<AnvilRequiredItem> out;
  const float wear = std::clamp(1.f - ratio, 0.f, 1.f);
  for (const RequiredItem& item : recipe.RequiredItems()) {
    AnvilRequiredItem entry;
    entry.Name = item.Name();
    // With a requirement ratio of 0.6, half wear and an amount of 10, this gives 3 + 1 = 4. The
    // added 1 means even slight wear costs one of every material.
    entry.Needs = RoundHalfEven(m_RequirementRatio * (wear * static_cast<float>(item.Amount()))) + 1;
    entry.Has = PlayerHas(item.Name());
    out.push_back(std::move(entry));
  }
  return out;
}

void Anvil::On_InputHolderUpdated() {
  if (!_started) return;
  const auto durability = Durability();
  const auto& item = _input->CurrentItem();
  const ItemData* data = item ? item->ItemData() : nullptr;
  // An item without durability counts as full here and is therefore not ready.
  const float ratio = durability ? durability->Float().Ratio() : 1.f;
  const bool ready = durability && data && data->IsCraftable() && data->Recipe() && ratio != 1.f;
  if (!ready) {
    // `_elapsedTime` and `_repairedItem` are deliberately untouched on this path, so the same item
    // can be put back and carry on from its earlier time.
    _recipe = nullptr;
    _required.clear();
    InputItemReadyForRepair.SetAndForceUpdate(false);
    StopRepairing();
    return;
  }
  // Time done on another item does not count for this one.
  if (_repairedItem.lock() != item) {
    StopRepairing();
    _elapsedTime = 0;
    // A weak reference, so remembering the item does not keep it alive.
    _repairedItem = item;
  }
  _recipe = data->Recipe();
  _required = CalculateRequiredItems(*_recipe, ratio);
  InputItemReadyForRepair.SetAndForceUpdate(true);
}

void Anvil::RefreshRequirements() {
  if (!InputItemReadyForRepair.Get() || !_recipe) return;
  const auto durability = Durability();
  if (!durability) return;
  _required = CalculateRequiredItems(*_recipe, durability->Float().Ratio());
  InputItemReadyForRepair.SetAndForceUpdate(true);
  // The result can be ignored because HasRequiredItems itself stops the repair when something is
  // short.
  if (_repairing) HasRequiredItems();
}

// More than a query: a shortage also stops a running repair. It judges by the counts in
// `_required`, so RefreshRequirements has to run first for current numbers.
bool Anvil::HasRequiredItems() {
  for (const AnvilRequiredItem& item : _required)
    if (!item.HasEnough()) {
      StopRepairing();
      return false;
    }
  return true;
}

bool Anvil::TryStartRepairing() {
  if (_repairing || !InputItemReadyForRepair.Get()) return false;
  // The counts may date from when the item was put in, so they are taken again before the check.
  RefreshRequirements();
  if (!HasRequiredItems()) return false;
  _repairing = true;
  _checkMaterials = true;
  _sinceTick = 0;
  return true;
}

// Resets the displayed progress but not `_elapsedTime`, which a later start continues from.
void Anvil::StopRepairing() {
  if (!_repairing) return;
  _repairing = false;
  _sinceTick = 0;
  Progress.Set(0);
  TimeToFinish.Set(0);
}

void Anvil::Update() {
  if (!_repairing) return;
  // Materials used or sold meanwhile stop the repair (the time done is kept).
  if (_checkMaterials) {
    RefreshRequirements();
    if (!_repairing) return;
  }
  _sinceTick += GetWorld().GetClock().DeltaTime();
  // A long frame runs several ticks: 0.25 s gives two and leaves 0.05 s for later. Testing
  // `_repairing` again ends the loop once a tick has finished the repair.
  while (_repairing && _sinceTick >= UPDATE_INTERVAL - DONE) {
    _sinceTick -= UPDATE_INTERVAL;
    const double required = RequiredTime();
    // Time already at the target, after a skip or a long absence, is not increased further; the
    // check below then finishes the repair in the same tick.
    if (_elapsedTime < required - DONE) {
      _elapsedTime += UPDATE_INTERVAL;
      TimeToFinish.Set(static_cast<float>(std::max(0.0, required - _elapsedTime)));
      Progress.Set(required > 0 ? static_cast<float>(std::clamp(_elapsedTime / required, 0.0, 1.0)) : 1.f);
    }
    if (_elapsedTime >= required - DONE) FinishRepair();
  }
}

void Anvil::FinishRepair() {
  // Cleared first, so a StopRepairing reached through the changes below returns at once.
  _repairing = false;
  // Full durability makes the item no longer ready, which forgets the materials: keep them.
  _taking = _required;
  Progress.Set(0);
  TimeToFinish.Set(0);
  if (const auto durability = Durability()) {
    // The value is copied, changed and written back through SetValue, with the property's default
    // serving as full durability.
    ItemProperty::Float full = durability->Float();
    full.SetCurrent(full.Default());
    durability->SetValue(ItemProperty::Type::Float, full);
  }
  _elapsedTime = 0;
  // Sent last, because the listener moves the item out of the input slot and needs the mended
  // durability and `_taking` in place.
  RepairFinished.Send();
}

void Anvil::On_RepairFinished() {
  // Held by value so the item outlives the emptying of the input slot.
  const std::shared_ptr<SavableItem> item = _input->CurrentItem();
  const std::vector<AnvilRequiredItem> taken = std::move(_taking);
  _taking.clear();
  if (item) {
    if (_result->HasItem()) {
      // The result slot is taken: the mended item goes to the player (or to their feet).
      _input->SetItem(nullptr);
      StationSlots::GiveOrDrop(item, Object());
    } else {
      _input->SetItem(nullptr);
      _result->SetItem(item);
    }
  }
  for (const AnvilRequiredItem& material : taken) TakeFromPlayer(material.Name, material.Needs);
}

void Anvil::On_SkipSuccessed(int32_t amount) {
  ProgressInteractableObject::On_SkipSuccessed(amount);
  // Only the time is moved forward; a running repair is completed by the next tick in Update.
  _elapsedTime = RequiredTime();
}

void Anvil::OnInteract(PlayerEventHandler& /*player*/, FPManager& /*manager*/) {
  if (InventoryController* controller = InventoryController::Instance()) controller->OpenAnvil.Try(Ref<Anvil>(this));
}

AnvilDto Anvil::CurrentRecord() const {
  AnvilDto record;
  if (const auto& item = _input->CurrentItem())
    record.ItemToRepair = ItemDtoUtils::ToFloatPropertyItemDto(*item, DURABILITY);
  if (const auto& item = _result->CurrentItem())
    record.ItemRepaired = ItemDtoUtils::ToFloatPropertyItemDto(*item, DURABILITY);
  record.elapsedTime = static_cast<float>(_elapsedTime);
  return record;
}

void Anvil::Restore(const AnvilDto& record) {
  // Mutes On_InputHolderUpdated while the slots are filled; it runs once afterwards with both in
  // place.
  _started = false;
  RestoreSlot(record.ItemRepaired, *_result);
  RestoreSlot(record.ItemToRepair, *_input);
  _started = true;
  // Must come before the saved time is applied: it sets the recipe that RequiredTime reads and
  // resets `_elapsedTime` for a newly seen item.
  On_InputHolderUpdated();
  const float saved = std::isfinite(record.elapsedTime) ? record.elapsedTime : 0.f;
  if (!record.ItemToRepair || saved <= 0 || !InputItemReadyForRepair.Get()) return;
  // Time away counts in whole seconds, up to the repair's length: 12.5 s saved plus 100.7 s away
  // gives 112.5, cut to 60 for a 60 s repair, which the next tick finishes.
  _elapsedTime = std::min<double>(RequiredTime(), saved + std::floor(SecondsAway(record.BackupTime)));
  // An interrupted repair goes on without asking for the materials again; they are taken at the end.
  _repairing = true;
  _checkMaterials = false;
  _sinceTick = 0;
}

DROVANEL_COMPONENT(Anvil);
void Anvil::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Anvil>("Anvil");
  AddFields(type);
  type.Field("m_RequirementRatio", &Anvil::m_RequirementRatio);
}

}  // namespace drovanel
