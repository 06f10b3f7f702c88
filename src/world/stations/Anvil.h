#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/StationRecords.h"
#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "core/hub/Value.h"
#include "items/ItemProperty.h"
#include "world/stations/RestorableStation.h"

namespace drovanel {

class ComponentRegistry;
class ItemHolder;
class Recipe;
class SavableItem;

// A material a repair takes: how many it needs and how many the player had when last counted.
struct AnvilRequiredItem {
  std::string Name;
  int32_t Needs = 0;
  int32_t Has = 0;
  bool HasEnough() const { return Has >= Needs; }
  bool operator==(const AnvilRequiredItem&) const = default;
};

// Mends worn craftable items. A worn item (a "Durability" below full) in the input slot is ready;
// the repair costs, of each material of the item's recipe, round(m_RequirementRatio × wear ×
// amount) + 1 (wear = 1 − durability ratio) and takes wear × the recipe's duration. Started with
// the window's button when the player has the materials; the time done is kept when the repair
// stops (the item taken away, the materials gone) and counted on when the same item comes back.
// Done, the item is at full durability in the result slot and the materials are taken from the
// player. A saved anvil keeps its slots and an interrupted repair, with the time the game was
// closed counted in (at most `m_MaxOfflineHours`).
class Anvil : public RestorableStation<AnvilDto> {
 public:
  static constexpr float UPDATE_INTERVAL = 0.1f;
  static void Register(ComponentRegistry& registry);

  Value<bool> InputItemReadyForRepair{false};
  Message<> RepairFinished;

  float m_RequirementRatio = 0.6f;

  ItemHolder& InputHolder() const { return *_input; }
  ItemHolder& ResultHolder() const { return *_result; }
  // The slots in window order.
  std::vector<std::shared_ptr<ItemHolder>> Holders() const { return {_input, _result}; }
  const std::vector<AnvilRequiredItem>& RequiredItems() const { return _required; }
  bool Repairing() const { return _repairing; }
  float ElapsedTime() const { return static_cast<float>(_elapsedTime); }
  // Seconds the current repair takes in all.
  float RequiredTime() const;

  // The materials of a repair of an item worn to `ratio` (current / full durability).
  std::vector<AnvilRequiredItem> CalculateRequiredItems(const Recipe& recipe, float ratio) const;
  bool HasRequiredItems();
  // The window's repair button: starts when the input is ready and the materials are there.
  bool TryStartRepairing();
  void StopRepairing();
  // Counts the player's materials again (the inventory changed); stops a repair they no longer cover.
  void RefreshRequirements();

  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  std::string DisplayName() const override { return "Anvil"; }
  void On_SkipSuccessed(int32_t amount) override;

  std::string_view HolderKey() const override { return "AnvilHolder"; }

 protected:
  AnvilDto CurrentRecord() const override;
  std::string_view RecordKind() const override { return "anvil"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void On_InputHolderUpdated();
  void On_RepairFinished();
  void FinishRepair();
  void Restore(const AnvilDto& record);
  std::shared_ptr<ItemProperty::Value> Durability() const;

  std::shared_ptr<ItemHolder> _input;
  std::shared_ptr<ItemHolder> _result;
  const Recipe* _recipe = nullptr;
  std::vector<AnvilRequiredItem> _required;
  std::weak_ptr<SavableItem> _repairedItem;  // the item the kept time belongs to
  double _elapsedTime = 0;                   // summed in double: many 0.1 s steps must land on the repair time
  std::vector<AnvilRequiredItem> _taking;    // the materials of the repair that just finished
  float _sinceTick = 0;
  bool _repairing = false;
  bool _checkMaterials = true;  // off for a repair resumed from a record: it pays at the end
  bool _started = false;
  ListenerId _inputListener = 0;
  ListenerId _finishedListener = 0;
};

}  // namespace drovanel
