#include "screens/BurningStationWindow.h"

#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/StationWindow.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/StationRecipeText.h"
#include "world/stations/BurnableItemInteractable.h"
#include "world/stations/StationSlots.h"

namespace drovanel {

bool BurningStationWindow::OpenStation(BurnableItemInteractable& station) {
  OnClosed();
  _shown = &station;
  _burningListener = station.IsBurning.AddChangeListener([this] { Refresh(); });
  return OpenOn(station, station.Holders(), station.WorkstationName());
}

BurnableItemInteractable* BurningStationWindow::Shown() const { return _shown.Get(); }

void BurningStationWindow::OnClosed() {
  if (BurnableItemInteractable* station = _shown.Get()) station->IsBurning.RemoveChangeListener(_burningListener);
  _shown = nullptr;
  _burningListener = 0;
}

bool BurningStationWindow::Accepts(size_t slot, const ItemData& item) const {
  const BurnableItemInteractable* station = _shown.Get();
  if (!station) return false;
  if (slot == FUEL_SLOT) return station->AcceptsFuel(item);
  if (slot == INPUT_SLOT) return station->AcceptsInput(item);
  return false;
}

void BurningStationWindow::Refresh() {
  const BurnableItemInteractable* station = _shown.Get();
  if (!station) return;
  std::string text = Localize(station->IsBurning.Get() ? "StationBurningKey" : "StationNotBurningKey");
  const ItemDatabase* database = StationSlots::Database();
  if (database) text += "\n" + StationRecipeText(*database, station->WorkstationName());
  SetStatus(std::move(text));
}

DROVANEL_COMPONENT(BurningStationWindow);
void BurningStationWindow::Register(ComponentRegistry& registry) {
  auto type = registry.Register<BurningStationWindow>("BurningStationWindow");
  AddFields(type);
}

}  // namespace drovanel
