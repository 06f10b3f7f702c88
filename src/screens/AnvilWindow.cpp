/*
 * Ties the window to one anvil at a time. TryOpen, reached through the inventory's OpenAnvil
 * request, lets go of the previous anvil, listens to the new one and hands its holders to the base
 * class. A change of the anvil's readiness then runs Refresh, which rebuilds the status text and
 * the button state. OnClosed undoes the binding, so it runs on closing, before a new opening and
 * on destruction.
 */
#include "screens/AnvilWindow.h"

#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/StationWindow.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "world/stations/Anvil.h"

namespace drovanel {

void AnvilWindow::Start() {
  StationSlotsUIController::Start();
  if (Button* button = _repairButton.Get()) _clickToken = button->OnClick().AddListener([this] { OnRepairPressed(); });
  if (InventoryController* controller = InventoryController::Instance())
    controller->OpenAnvil.SetTryer(this, &AnvilWindow::TryOpen);
}

// OnClosed comes first because the readiness listener captures a plain this and must not stay on
// an anvil that outlives the window.
void AnvilWindow::OnDestroy() {
  OnClosed();
  if (Button* button = _repairButton.Get()) button->OnClick().RemoveListener(_clickToken);
  if (InventoryController* controller = InventoryController::Instance()) controller->OpenAnvil.SetTryer(nullptr);
  StationSlotsUIController::OnDestroy();
}

bool AnvilWindow::TryOpen(const Ref<Anvil>& ref) {
  Anvil* anvil = ref.Get();
  if (!anvil) return false;
  // Without this, opening a second anvil would overwrite _readyListener and the first anvil's
  // listener could no longer be removed.
  OnClosed();
  _shown = anvil;
  _readyListener = anvil->InputItemReadyForRepair.AddChangeListener([this] { Refresh(); });
  return OpenOn(*anvil, anvil->Holders(), "Anvil");
}

void AnvilWindow::OnClosed() {
  if (Anvil* anvil = _shown.Get()) anvil->InputItemReadyForRepair.RemoveChangeListener(_readyListener);
  _shown = nullptr;
  _readyListener = 0;
}

bool AnvilWindow::OnRepairPressed() {
  Anvil* anvil = _shown.Get();
  return anvil && anvil->TryStartRepairing();
}

bool AnvilWindow::Accepts(size_t slot, const ItemData& item) const {
  return _shown.Get() && slot == INPUT_SLOT && item.HasProperty("Durability");
}

// With two of five needed pieces carried, a material's line ends in "2 / 5".
void AnvilWindow::Refresh() {
  Anvil* anvil = _shown.Get();
  if (!anvil) return;
  const bool ready = anvil->InputItemReadyForRepair.Get();
  std::string text = Localize(ready ? "AnvilNeedsKey" : "AnvilPutWornItemKey");
  if (ready)
    for (const AnvilRequiredItem& item : anvil->RequiredItems())
      text += "\n" + GetName(item.Name) + " " + std::to_string(item.Has) + " / " + std::to_string(item.Needs);
  SetStatus(std::move(text));
  // Missing materials do not disable the button; a press then leaves the decision to
  // TryStartRepairing.
  if (Button* button = _repairButton.Get()) button->SetInteractable(ready && !anvil->Repairing());
}

DROVANEL_COMPONENT(AnvilWindow);
void AnvilWindow::Register(ComponentRegistry& registry) {
  auto type = registry.Register<AnvilWindow>("AnvilWindow");
  AddFields(type);
  type.Field("_repairButton", &AnvilWindow::_repairButton);
}

}  // namespace drovanel
