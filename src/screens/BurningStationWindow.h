#pragma once
#include "platform/scene/Ref.h"
#include "screens/StationSlotsUIController.h"
#include "world/stations/IStationScreens.h"

namespace drovanel {

class BurnableItemInteractable;

// The window of a campfire or a furnace: fuel, input and output slots (0, 1, 2), whether it
// burns, and what it cooks or smelts (each accepted input and what it becomes). The fuel slot
// takes items that burn ("Fuel Time"), the input slot what this station works; nothing goes into
// the output.
class BurningStationWindow : public StationSlotsUIController, public IBurningStationScreen {
 public:
  static constexpr size_t FUEL_SLOT = 0;
  static constexpr size_t INPUT_SLOT = 1;
  static constexpr size_t OUTPUT_SLOT = 2;
  static void Register(ComponentRegistry& registry);

  bool OpenStation(BurnableItemInteractable& station) override;
  BurnableItemInteractable* Shown() const;

 protected:
  bool Accepts(size_t slot, const ItemData& item) const override;
  void Refresh() override;
  void OnClosed() override;

 private:
  Ref<BurnableItemInteractable> _shown;
  ListenerId _burningListener = 0;
};

}  // namespace drovanel
