#pragma once
#include "platform/scene/Ref.h"
#include "screens/StationSlotsUIController.h"

namespace drovanel {

class Anvil;
class Button;

// The anvil's window (the inventory service's OpenAnvil request): the worn item and the mended
// one (slots 0, 1), the materials of the repair with how many the player has of each, and the
// repair button, which starts the repair when the materials are there. The input slot takes
// items with a "Durability".
class AnvilWindow : public StationSlotsUIController {
 public:
  static constexpr size_t INPUT_SLOT = 0;
  static constexpr size_t RESULT_SLOT = 1;
  static void Register(ComponentRegistry& registry);

  Ref<Button> _repairButton;

  // The tryer of OpenAnvil.
  bool TryOpen(const Ref<Anvil>& anvil);
  Anvil* Shown() const { return _shown.Get(); }
  // The repair button's action.
  bool OnRepairPressed();

 protected:
  void Start() override;
  void OnDestroy() override;
  bool Accepts(size_t slot, const ItemData& item) const override;
  void Refresh() override;
  void OnClosed() override;

 private:
  Ref<Anvil> _shown;
  ListenerId _readyListener = 0;
  int32_t _clickToken = 0;
};

}  // namespace drovanel
