#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/StationRecords.h"
#include "core/hub/ListenerList.h"
#include "core/hub/Value.h"
#include "items/ItemProperty.h"
#include "platform/scene/Ref.h"
#include "world/stations/RestorableStation.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;
class ItemData;
class ItemHolder;

// A station that cooks or smelts over a fire: a campfire, a furnace (its kind, `m_WorkstationName`,
// is the text property an input carries to name what it becomes there). Three slots: fuel, input,
// output. While the fuel carries "Fuel Time", the input carries "Burn Time" and names an item
// that exists, and the output can take that item, it burns: every 0.1 s the top input item's
// burn time and the top fuel item's fuel time go down by 0.1; a finished input item becomes one
// output item. When the output can take no more the fire goes out (the input stays) and lights
// again once the output is emptied. A saved station comes back with the burning of the time the
// game was closed done in one step (at most `m_MaxOfflineHours`).
class BurnableItemInteractable : public RestorableStation<SmeltingStationDto> {
 public:
  static constexpr float UPDATE_INTERVAL = 0.1f;
  static void Register(ComponentRegistry& registry);

  Value<bool> IsBurning{false};

  Ref<GameObject> m_Fire;       // flames, shown while burning
  Ref<GameObject> m_FireLight;  // light, on while burning
  Ref<AudioSource> m_FireSource;
  float m_FireVolume = 0.6f;
  Ref<GameObject> m_DamageArea;  // active while burning
  std::string m_WorkstationName;
  std::string m_FuelProperyName = "Fuel Time";
  std::string m_InputProperyName = "Burn Time";
  // Where the crosshair aims at the station: this high above its base (the middle of the fire).
  float m_PivotHeight = 0.5f;
  // Fuel a station placed in the scene starts with (a saved station keeps its own).
  std::string m_InitialFuelName;
  int32_t m_InitialFuelCount = 0;

  const std::string& WorkstationName() const { return m_WorkstationName; }
  ItemHolder& FuelHolder() const { return *_fuel; }
  ItemHolder& InputHolder() const { return *_input; }
  ItemHolder& OutputHolder() const { return *_output; }
  // The definition the current input becomes, or null.
  const ItemData* ResultItemData() const { return _resultItemData; }

  // The slots in window order.
  std::vector<std::shared_ptr<ItemHolder>> Holders() const { return {_fuel, _input, _output}; }
  bool CanAddOutput() const;
  // Whether `item` may go into the input slot: it carries the workstation's property.
  bool AcceptsInput(const ItemData& item) const;
  bool AcceptsFuel(const ItemData& item) const;

  Vector3 HitPivotPoint() const override;
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  std::string DisplayName() const override { return m_WorkstationName; }
  void On_SkipSuccessed(int32_t amount) override;

  std::string_view HolderKey() const override { return "BurnableItemInteractableHolder"; }

 protected:
  SmeltingStationDto CurrentRecord() const override;
  std::string_view RecordKind() const override { return "burning station"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void On_HolderUpdated();
  void OnChanged_IsBurning();
  void StopBurning();
  void Tick();
  bool MayBurn();
  void Restore(SmeltingStationDto record);

  std::shared_ptr<ItemHolder> _fuel;
  std::shared_ptr<ItemHolder> _input;
  std::shared_ptr<ItemHolder> _output;
  std::shared_ptr<ItemProperty::Value> m_BurnTimeProperty;
  std::shared_ptr<ItemProperty::Value> m_FuelTimeProperty;
  const ItemData* _resultItemData = nullptr;
  float _sinceTick = 0;
  bool _started = false;
  ListenerId _fuelListener = 0;
  ListenerId _inputListener = 0;
  ListenerId _outputListener = 0;
  ListenerId _burningListener = 0;
};

}  // namespace drovanel
