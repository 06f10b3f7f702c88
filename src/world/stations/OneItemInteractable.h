#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/StationRecords.h"
#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "items/ItemRestorer.h"
#include "platform/scene/Ref.h"
#include "world/stations/RestorableStation.h"

namespace drovanel {

class ComponentRegistry;
class ItemData;
class ItemHolder;
class Recipe;

// A workstation without fuel (drying rack, tanning rack, rain collector; the kind is
// `m_WorkstationName`). An accepted input names its result in a text property named after the
// workstation; the result's recipe there gives the batch time and the inputs one batch takes.
// While the input holds at least one batch and the output can take the result, batches run one
// after another: each takes the recipe's duration, then takes its inputs and adds one result.
// Stopping (input taken away, output full) drops the time of the unfinished batch. A recipe that
// cannot be worked (no duration, no input amount) is reported once and nothing is made. A saved
// workstation comes back with the batches of the time the game was closed done in one step.
class OneItemInteractable : public RestorableStation<OneItemDto> {
 public:
  static constexpr float UPDATE_INTERVAL = 0.05f;
  static void Register(ComponentRegistry& registry);

  // Sent when a batch is done (after its result went to the output).
  Message<> ProcessingFinished;

  std::string m_WorkstationName;
  std::vector<Ref<GameObject>> _proccessingObjects;  // shown while processing

  const std::string& WorkstationName() const { return m_WorkstationName; }
  ItemHolder& InputHolder() const { return *_input; }
  ItemHolder& OutputHolder() const { return *_output; }
  const Recipe* CurrentRecipe() const { return _recipe; }
  const ItemData* ResultItemData() const { return _resultItemData; }
  bool Processing() const { return _processing; }
  float ElapsedTime() const { return static_cast<float>(_elapsedTime); }

  // The slots in window order.
  std::vector<std::shared_ptr<ItemHolder>> Holders() const { return {_input, _output}; }
  bool CanAddOutput() const;
  bool AcceptsInput(const ItemData& item) const;

  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  std::string DisplayName() const override { return m_WorkstationName; }
  void On_SkipSuccessed(int32_t amount) override;

  std::string_view HolderKey() const override { return "OneItemInteractableHolder"; }

 protected:
  OneItemDto CurrentRecord() const override;
  std::string_view RecordKind() const override { return "workstation"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void On_InputHolderUpdated();
  bool TryStart_Processing();
  void StopProcessing();
  void FinishBatch();
  void ShowProps(bool on);
  void Restore(OneItemDto record);

  std::shared_ptr<ItemHolder> _input;
  std::shared_ptr<ItemHolder> _output;
  std::optional<ItemRestorer> _itemRestorer;
  const Recipe* _recipe = nullptr;
  const ItemData* _resultItemData = nullptr;
  double _elapsedTime = 0;  // summed in double: thousands of 0.05 s steps must land on the duration
  float _sinceTick = 0;
  bool _processing = false;
  bool _started = false;
  bool _finishing = false;
  ListenerId _inputListener = 0;
  ListenerId _outputListener = 0;
};

}  // namespace drovanel
