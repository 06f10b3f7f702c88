/*
 * Works input items into results in timed batches, without fuel. A change of input picks the
 * recipe and result in On_InputHolderUpdated, TryStart_Processing decides whether a batch can run,
 * and Update advances it in fixed steps until FinishBatch swaps inputs for a result and tries the
 * next one. The batch time belongs to the station, not to the item, so stopping loses it. Two
 * flags hold back the input listener while the station changes its own slots: _started during a
 * restore, _finishing at the end of a batch.
 */
#include "world/stations/OneItemInteractable.h"

#include <algorithm>
#include <cmath>

#include "core/log/LogManager.h"
#include "items/ItemDatabase.h"
#include "items/ItemDtoUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "world/stations/IStationScreens.h"
#include "world/stations/StationCatchUp.h"
#include "world/stations/StationSlots.h"

namespace drovanel {
namespace {

ILog& OneItemInteractableLog() {
  static ILog& log = LogManager::GetLogger("OneItemInteractable");
  return log;
}

// Slack for rounding in summed steps: a step or a batch counts as due when it is short by no more
// than this.
constexpr float WORK_DONE = 1e-4f;

}  // namespace

void OneItemInteractable::Awake() {
  ProgressInteractableObject::Awake();
  _input = std::make_shared<ItemHolder>();
  _output = std::make_shared<ItemHolder>();
  _input->SetSlotId(0);
  _output->SetSlotId(1);
}

void OneItemInteractable::Start() {
  ProgressInteractableObject::Start();
  // Must exist before the input is first looked at, since On_InputHolderUpdated dereferences it.
  _itemRestorer.emplace(m_WorkstationName);
  _inputListener = _input->Updated.AddListener([this](const ItemHolder&) { On_InputHolderUpdated(); });
  // Taking the results from a full output lets the next batch start.
  _outputListener = _output->Updated.AddListener([this](const ItemHolder&) {
    if (!_processing && !_finishing && _input->HasItem()) TryStart_Processing();
  });
  _started = true;
  // Done directly because StopProcessing returns early while nothing is being processed and would
  // leave the props as the scene has them.
  ShowProps(false);
  if (std::optional<OneItemDto> record = TakeRestoreData()) Restore(std::move(*record));
  // After a restore this is the second call; finding the same recipe already in process, it leaves
  // the resumed time alone.
  On_InputHolderUpdated();
}

void OneItemInteractable::OnDestroy() {
  _input->Updated.RemoveListener(_inputListener);
  _output->Updated.RemoveListener(_outputListener);
  ProgressInteractableObject::OnDestroy();
}

bool OneItemInteractable::AcceptsInput(const ItemData& item) const { return item.HasProperty(m_WorkstationName); }

bool OneItemInteractable::CanAddOutput() const {
  const auto& held = _output->CurrentItem();
  if (!held) return true;
  return _resultItemData && _resultItemData->Name() == held->Name() &&
         held->CurrentInStack() < _resultItemData->StackSize();
}

void OneItemInteractable::On_InputHolderUpdated() {
  if (!_started || _finishing) return;
  const auto& item = _input->CurrentItem();
  if (!item || !item->ItemData()) {
    StopProcessing();
    _recipe = nullptr;
    _resultItemData = nullptr;
    return;
  }
  const ItemDatabase* database = StationSlots::Database();
  std::string why;
  const ItemData* output = nullptr;
  const Recipe* recipe = database ? _itemRestorer->WorkableRecipe(*database, *item->ItemData(), output, why) : nullptr;
  // Only a change of recipe ends the running batch; adding more of the same input keeps its
  // elapsed time.
  if (recipe != _recipe) StopProcessing();
  _recipe = recipe;
  _resultItemData = output;
  if (!recipe) {
    ReportOnce(why);
    return;
  }
  if (!_processing) TryStart_Processing();
}

// Also called by FinishBatch while _processing is still true. It then only checks that another
// batch is possible and keeps _sinceTick, so batches follow each other without losing the rest of
// a frame. The call to front() needs a recipe with at least one required item.
bool OneItemInteractable::TryStart_Processing() {
  const auto& item = _input->CurrentItem();
  // One batch takes the recipe's amount: less than that cannot start.
  if (!_recipe || !_resultItemData || !item || item->CurrentInStack() < _recipe->RequiredItems().front().Amount() ||
      !CanAddOutput()) {
    StopProcessing();
    return false;
  }
  if (!_processing) {
    _processing = true;
    _sinceTick = 0;
    ShowProps(true);
  }
  return true;
}

// Keeps _recipe and _resultItemData, so the output listener can start again once there is room.
void OneItemInteractable::StopProcessing() {
  if (!_processing) return;
  _processing = false;
  _elapsedTime = 0;
  _sinceTick = 0;
  Progress.Set(0);
  TimeToFinish.Set(0);
  ShowProps(false);
}

void OneItemInteractable::ShowProps(bool on) {
  for (const Ref<GameObject>& prop : _proccessingObjects)
    if (GameObject* object = prop.Get()) object->SetActive(on);
}

void OneItemInteractable::Update() {
  if (!_processing || !_recipe) return;
  _sinceTick += GetWorld().GetClock().DeltaTime();
  // A frame of 0.12 s gives two steps and carries 0.02 s over. Testing _processing first matters:
  // a finished batch may have emptied the input and cleared _recipe, which the next step would
  // dereference.
  while (_processing && _sinceTick >= UPDATE_INTERVAL - WORK_DONE) {
    _sinceTick -= UPDATE_INTERVAL;
    const double required = _recipe->Duration();
    // Skipped when the time is already full, as after a skip. A duration of 0 never gets inside
    // either, so the division below has a positive divisor.
    if (_elapsedTime < required - WORK_DONE) {
      _elapsedTime += UPDATE_INTERVAL;
      TimeToFinish.Set(static_cast<float>(std::max(0.0, required - _elapsedTime)));
      Progress.Set(static_cast<float>(std::clamp(_elapsedTime / required, 0.0, 1.0)));
    }
    if (_elapsedTime >= required - WORK_DONE) FinishBatch();
  }
}

void OneItemInteractable::FinishBatch() {
  // Keeps On_InputHolderUpdated from reacting to the removal below, which could stop processing
  // halfway through the swap. What comes next is decided once, after both slots have changed.
  _finishing = true;
  _elapsedTime = 0;
  Progress.Set(0);
  if (_resultItemData) _output->TryAddItem(*_resultItemData, 1);
  _input->RemoveFromStack(_recipe->RequiredItems().front().Amount());
  _finishing = false;
  ProcessingFinished.Send();
  // The listener ignored the removal, so an emptied input is handled by hand to clear the recipe
  // and the result. With 5 items and 2 per batch, two batches run and TryStart_Processing stops at
  // the 1 left over.
  if (!_input->HasItem()) {
    On_InputHolderUpdated();
    return;
  }
  TryStart_Processing();
}

void OneItemInteractable::On_SkipSuccessed(int32_t amount) {
  ProgressInteractableObject::On_SkipSuccessed(amount);
  // The next step in Update sees a full batch and finishes it the usual way; later batches take
  // their normal time.
  if (_processing && _recipe) _elapsedTime = static_cast<float>(_recipe->Duration());
}

void OneItemInteractable::OnInteract(PlayerEventHandler& /*player*/, FPManager& /*manager*/) {
  if (IWorkstationScreen* screen = GetWorld().FindObjectOfType<IWorkstationScreen>(true))
    screen->OpenStation(*this);
  else
    OneItemInteractableLog().WarnF("No {0} in the scene", "workstation window");
}

OneItemDto OneItemInteractable::CurrentRecord() const {
  OneItemDto record;
  if (_input->HasItem()) record.InputItem = ItemDtoUtils::CreateFromItemHolder(*_input);
  if (_output->HasItem()) record.OutputItem = ItemDtoUtils::CreateFromItemHolder(*_output);
  record.elapsedTime = static_cast<float>(_elapsedTime);
  return record;
}

void OneItemInteractable::Restore(OneItemDto record) {
  const std::string owner = Object().Name();
  float resumeAt = 0;
  if (const ItemDatabase* database = StationSlots::Database()) {
    // The slots and the elapsed time are read from the record only after this call, so they
    // reflect the batches made while away.
    const CatchUpResult result = CatchUpWorkstation(*database, *_itemRestorer, record, SecondsAway(record.BackupTime));
    ReportOnce(result.why);
    if (result.ran) resumeAt = record.elapsedTime;
    if (result.produced > 0)
      OneItemInteractableLog().InfoF("\"{0}\" made {1} while the game was closed ({2} s)", owner, result.produced, result.simulated);
  }
  _started = false;  // the slots fill first; processing is decided once, below
  RestoreSlot(record.OutputItem, *_output);
  RestoreSlot(record.InputItem, *_input);
  _started = true;
  On_InputHolderUpdated();
  // Set last, because a batch starts from 0. If none could start, the saved time is dropped.
  if (_processing) _elapsedTime = resumeAt;
}

DROVANEL_COMPONENT(OneItemInteractable);
void OneItemInteractable::Register(ComponentRegistry& registry) {
  auto type = registry.Register<OneItemInteractable>("OneItemInteractable");
  // Adds the fields shared by interactable objects and m_MaxOfflineHours, so only this station's
  // own are listed below.
  AddFields(type);
  type.Field("m_WorkstationName", &OneItemInteractable::m_WorkstationName)
      .Field("_proccessingObjects", &OneItemInteractable::_proccessingObjects);
}

}  // namespace drovanel
