#pragma once
#include "platform/scene/Ref.h"
#include "screens/StationSlotsUIController.h"
#include "world/stations/IStationScreens.h"

namespace drovanel {

class OneItemInteractable;

// The window of a drying rack, a tanning rack or a rain collector: input and output slots (0, 1),
// under the workstation's name, and what it makes from which input. The input slot takes only
// what this workstation works.
class WorkstationWindow : public StationSlotsUIController, public IWorkstationScreen {
 public:
  static constexpr size_t INPUT_SLOT = 0;
  static constexpr size_t OUTPUT_SLOT = 1;
  static void Register(ComponentRegistry& registry);

  bool OpenStation(OneItemInteractable& station) override;
  OneItemInteractable* Shown() const { return _shown.Get(); }

 protected:
  bool Accepts(size_t slot, const ItemData& item) const override;
  void Refresh() override;
  void OnClosed() override { _shown = nullptr; }

 private:
  Ref<OneItemInteractable> _shown;
};

}  // namespace drovanel
