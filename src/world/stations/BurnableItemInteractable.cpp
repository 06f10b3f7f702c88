/*
 * Runs a fire that turns input items into output items for as long as the fuel lasts. Changes in
 * the three slots all lead to one decision, MayBurn, whose answer On_HolderUpdated turns into
 * IsBurning; the listener on that value switches flames, light, sound and damage area. While it
 * burns, Update cuts frame time into fixed ticks, and Tick counts down the times kept in the
 * items' own properties. Slot changes made inside a tick can come back through the same listeners
 * and put the fire out midway, so Tick looks at IsBurning again before charging the fuel.
 */
#include "world/stations/BurnableItemInteractable.h"

#include <vector>

#include "core/log/LogManager.h"
#include "items/ItemDatabase.h"
#include "items/ItemDtoUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "world/stations/IStationScreens.h"
#include "world/stations/StationCatchUp.h"
#include "world/stations/StationSlots.h"

namespace drovanel {
namespace {

ILog& BurnableItemInteractableLog() {
  static ILog& log = LogManager::GetLogger("BurnableItemInteractable");
  return log;
}

// The live station steps floats by tenths; a remainder this small is done.
constexpr float BURN_DONE = 1e-4f;

// Lets MayBurn dereference the property directly afterwards: a missing property, or one of another
// type, gives false, so Float() is reached only on a value that holds a float.
bool HasFloat(const SavableItem& item, const std::string& name) {
  const auto value = item.FindPropertyValue(name);
  return value && value->Type() == ItemProperty::Type::Float;
}

// Changes a copy of the float record and stores the whole record back, so the default, which Tick
// reads as the full time, goes back with it.
void SetCurrent(ItemProperty::Value& value, float current) {
  ItemProperty::Float record = value.Float();
  record.SetCurrent(current);
  value.SetValue(ItemProperty::Type::Float, record);
}

void Show(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void BurnableItemInteractable::Awake() {
  ProgressInteractableObject::Awake();
  _fuel = std::make_shared<ItemHolder>();
  _input = std::make_shared<ItemHolder>();
  _output = std::make_shared<ItemHolder>();
  _fuel->SetSlotId(0);
  _input->SetSlotId(1);
  _output->SetSlotId(2);
}

void BurnableItemInteractable::Start() {
  ProgressInteractableObject::Start();
  _fuelListener = _fuel->Updated.AddListener([this](const ItemHolder&) { On_HolderUpdated(); });
  _inputListener = _input->Updated.AddListener([this](const ItemHolder&) { On_HolderUpdated(); });
  // A full output puts the fire out; taking the results lights it again.
  _outputListener = _output->Updated.AddListener([this](const ItemHolder&) { On_HolderUpdated(); });
  _burningListener = IsBurning.AddChangeListener([this] { OnChanged_IsBurning(); });
  // The value already starts as false, so the update is forced: the listener added just above then
  // puts flames, light and sound into the unlit state.
  IsBurning.SetAndForceUpdate(false);
  _started = true;
  // A record wins even when its fuel slot is empty, so a station that has used up its initial fuel
  // does not get it again on the next load.
  if (std::optional<SmeltingStationDto> record = TakeRestoreData()) {
    Restore(std::move(*record));
  } else if (!m_InitialFuelName.empty() && m_InitialFuelCount > 0) {
    const SimpleItemDto fuel(m_InitialFuelName, m_InitialFuelCount);
    StationSlots::Restore(&fuel, *_fuel, Object());
  }
  // Changes to the slots before _started was set drew no reaction, so the decision is made here in
  // any case, whichever branch ran above.
  On_HolderUpdated();
}

void BurnableItemInteractable::OnDestroy() {
  // The listeners capture `this`, while Holders() hands out shared pointers: a holder can outlive
  // the station and must not keep a callback into it.
  _fuel->Updated.RemoveListener(_fuelListener);
  _input->Updated.RemoveListener(_inputListener);
  _output->Updated.RemoveListener(_outputListener);
  IsBurning.RemoveChangeListener(_burningListener);
  ProgressInteractableObject::OnDestroy();
}

// Asks only whether both properties are present; their types and values are checked in MayBurn.
bool BurnableItemInteractable::AcceptsInput(const ItemData& item) const {
  return item.HasProperty(m_WorkstationName) && item.HasProperty(m_InputProperyName);
}

bool BurnableItemInteractable::AcceptsFuel(const ItemData& item) const { return item.HasProperty(m_FuelProperyName); }

// Relies on _resultItemData being current, which is why MayBurn sets it before asking. With a
// stack size of 10, nine held items of the result's name leave room and ten do not. An empty
// output gives true even while no result is known.
bool BurnableItemInteractable::CanAddOutput() const {
  const auto& held = _output->CurrentItem();
  if (!held) return true;
  return _resultItemData && _resultItemData->Name() == held->Name() &&
         held->CurrentInStack() < _resultItemData->StackSize();
}

// Besides answering, this refreshes _resultItemData from the present input. The result is looked
// up before the fuel is tested, so ResultItemData() can name what the input becomes although
// nothing burns yet.
bool BurnableItemInteractable::MayBurn() {
  _resultItemData = nullptr;
  const auto& input = _input->CurrentItem();
  const auto& fuel = _fuel->CurrentItem();
  if (input) {
    const auto becomes = input->FindPropertyValue(m_WorkstationName);
    const ItemDatabase* database = StationSlots::Database();
    if (becomes && becomes->Type() == ItemProperty::Type::String && database) {
      _resultItemData = database->FindItemByName(becomes->String());
      if (!_resultItemData)
        ReportOnce("\"" + input->Name() + "\" becomes \"" + becomes->String() +
                   "\", which is not in the item database");
    }
  }
  if (!fuel || !input || !_resultItemData) return false;
  if (!HasFloat(*fuel, m_FuelProperyName) || !HasFloat(*input, m_InputProperyName)) return false;
  // A definition whose time is not positive would finish everything at once, every tick.
  if (!(fuel->GetPropertyValue(m_FuelProperyName)->Float().Default() > 0)) {
    ReportOnce("\"" + fuel->Name() + "\" has a " + m_FuelProperyName + " of 0");
    return false;
  }
  if (!(input->GetPropertyValue(m_InputProperyName)->Float().Default() > 0)) {
    ReportOnce("\"" + input->Name() + "\" has a " + m_InputProperyName + " of 0");
    return false;
  }
  return CanAddOutput();
}

void BurnableItemInteractable::On_HolderUpdated() {
  if (!_started) return;
  const bool may = MayBurn();
  if (may && !IsBurning.Get()) {
    // Both pointers are set before IsBurning turns true, because Tick puts the fire out when
    // either is null.
    m_FuelTimeProperty = _fuel->CurrentItem()->GetPropertyValue(m_FuelProperyName);
    m_BurnTimeProperty = _input->CurrentItem()->GetPropertyValue(m_InputProperyName);
    _sinceTick = 0;
    IsBurning.Set(true);
  } else if (may) {
    // The stack on top may have been swapped for another of the same kind.
    m_FuelTimeProperty = _fuel->CurrentItem()->GetPropertyValue(m_FuelProperyName);
    m_BurnTimeProperty = _input->CurrentItem()->GetPropertyValue(m_InputProperyName);
  } else if (IsBurning.Get()) {
    StopBurning();
  }
}

// Leaves the items' own current times alone: an input with 0.4 s to go when the fire dies still
// has 0.4 s to go when it is lit again.
void BurnableItemInteractable::StopBurning() {
  m_FuelTimeProperty.reset();
  m_BurnTimeProperty.reset();
  _sinceTick = 0;
  IsBurning.Set(false);
}

void BurnableItemInteractable::OnChanged_IsBurning() {
  const bool on = IsBurning.Get();
  Show(m_Fire, on);
  Show(m_FireLight, on);
  Show(m_DamageArea, on);
  if (AudioSource* source = m_FireSource.Get()) source->SetVolume(on ? m_FireVolume : 0.f);
  if (!on) {
    Progress.Set(0);
    TimeToFinish.Set(0);
  }
}

void BurnableItemInteractable::Update() {
  if (!IsBurning.Get()) return;
  _sinceTick += GetWorld().GetClock().DeltaTime();
  // A long frame is worked off in several ticks: 0.25 s gives two, and the remaining 0.05 s waits
  // for the next frame. IsBurning is tested each time because a tick can end the fire.
  while (_sinceTick >= UPDATE_INTERVAL - BURN_DONE && IsBurning.Get()) {
    _sinceTick -= UPDATE_INTERVAL;
    Tick();
  }
}

void BurnableItemInteractable::Tick() {
  if (!_fuel->HasItem() || !_input->HasItem() || !m_BurnTimeProperty || !m_FuelTimeProperty) {
    StopBurning();
    return;
  }
  // Kept alive through the slot changes below, which may let go of the item.
  const std::shared_ptr<ItemProperty::Value> burn = m_BurnTimeProperty;
  const std::shared_ptr<ItemProperty::Value> fuelTime = m_FuelTimeProperty;
  const float left = burn->Float().Current() - UPDATE_INTERVAL;
  SetCurrent(*burn, left);
  const float full = burn->Float().Default();
  // With a default of 2 s and 0.5 s current, left is 0.4 and progress is 1 - 0.4 / 2 = 0.8. After
  // a skip, left is negative and the clamp holds progress at 1.
  Progress.Set(std::clamp(1.f - left / full, 0.f, 1.f));
  TimeToFinish.Set(std::max(0.f, left));
  if (left <= BURN_DONE) {
    // If this add fills the output, its listener can put the fire out here already. The input unit
    // is still used up below, since its result now exists.
    if (_resultItemData) _output->TryAddItem(*_resultItemData, 1);
    if (_input->CurrentItem()->CurrentInStack() <= 1) {
      _input->SetItem(nullptr);
      StopBurning();
      // Leaving here also means the fuel is not charged for the tick that finished the last input.
      return;
    }
    // One current time serves the whole stack, so it is refilled for the next unit before the
    // count drops. Even if the fire is out by now, that unit starts with its full time later.
    SetCurrent(*burn, full);
    _input->RemoveFromStack(1);
    if (!IsBurning.Get()) return;
  }
  const float fuelLeft = fuelTime->Float().Current() - UPDATE_INTERVAL;
  SetCurrent(*fuelTime, fuelLeft);
  if (fuelLeft > BURN_DONE) return;
  // Fuel is used up unit by unit like the input: a stack of 3 with a default of 10 s lasts about
  // 30 s of burning.
  if (_fuel->CurrentItem()->CurrentInStack() > 1) {
    SetCurrent(*fuelTime, fuelTime->Float().Default());
    _fuel->RemoveFromStack(1);
  } else {
    _fuel->SetItem(nullptr);
    StopBurning();
  }
}

void BurnableItemInteractable::On_SkipSuccessed(int32_t amount) {
  ProgressInteractableObject::On_SkipSuccessed(amount);
  // Finishes only the unit on top, and not here but in the next Tick, which finds the time run
  // out. While unlit the pointer is null and nothing is skipped.
  if (m_BurnTimeProperty) SetCurrent(*m_BurnTimeProperty, 0);
}

Vector3 BurnableItemInteractable::HitPivotPoint() const {
  return GetTransform().Position() + Vector3(0, m_PivotHeight, 0);
}

void BurnableItemInteractable::OnInteract(PlayerEventHandler& /*player*/, FPManager& /*manager*/) {
  if (IBurningStationScreen* screen = GetWorld().FindObjectOfType<IBurningStationScreen>(true))
    screen->OpenStation(*this);
  else
    BurnableItemInteractableLog().WarnF("No {0} in the scene", "burning-station window");
}

// Whether the station was burning is not written; after a load that follows from the slots through
// MayBurn.
SmeltingStationDto BurnableItemInteractable::CurrentRecord() const {
  SmeltingStationDto record;
  if (_fuel->HasItem()) record.FuelItem = ItemDtoUtils::CreateFromItemHolder(*_fuel);
  if (_input->HasItem()) record.InputItem = ItemDtoUtils::CreateFromItemHolder(*_input);
  if (const auto& out = _output->CurrentItem()) record.LootItem = ItemDtoUtils::ToSimpleItemDto(*out);
  return record;
}

void BurnableItemInteractable::Restore(SmeltingStationDto record) {
  const std::string owner = Object().Name();
  if (const ItemDatabase* database = StationSlots::Database()) {
    // The catch-up works on the record before a slot is filled, so the slots receive what the time
    // away has left. Without a database they are filled as saved.
    const CatchUpResult result = CatchUpBurning(*database, m_WorkstationName, m_FuelProperyName, m_InputProperyName,
                                                record, SecondsAway(record.BackupTime));
    ReportOnce(result.why);
    if (result.ran && result.produced > 0)
      BurnableItemInteractableLog().InfoF("\"{0}\" made {1} while the game was closed ({2} s)", owner, result.produced, result.simulated);
  }
  // The input goes in last: _started is already true, so the fire may light on that change, and by
  // then MayBurn can see the restored output and fuel.
  RestoreSlot(record.LootItem, *_output);
  RestoreSlot(record.FuelItem, *_fuel);
  RestoreSlot(record.InputItem, *_input);
}

DROVANEL_COMPONENT(BurnableItemInteractable);
void BurnableItemInteractable::Register(ComponentRegistry& registry) {
  auto type = registry.Register<BurnableItemInteractable>("BurnableItemInteractable");
  AddFields(type);
  type.Field("m_Fire", &BurnableItemInteractable::m_Fire)
      .Field("m_FireLight", &BurnableItemInteractable::m_FireLight)
      .Field("m_FireSource", &BurnableItemInteractable::m_FireSource)
      .Field("m_FireVolume", &BurnableItemInteractable::m_FireVolume)
      .Field("m_DamageArea", &BurnableItemInteractable::m_DamageArea)
      .Field("m_WorkstationName", &BurnableItemInteractable::m_WorkstationName)
      .Field("m_FuelProperyName", &BurnableItemInteractable::m_FuelProperyName)
      .Field("m_InputProperyName", &BurnableItemInteractable::m_InputProperyName)
      .Field("m_PivotHeight", &BurnableItemInteractable::m_PivotHeight)
      .Field("m_InitialFuelName", &BurnableItemInteractable::m_InitialFuelName)
      .Field("m_InitialFuelCount", &BurnableItemInteractable::m_InitialFuelCount);
}

}  // namespace drovanel
