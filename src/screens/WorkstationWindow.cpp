/*
 * Binds the shared slot window to one workstation and answers from that station what may go in and
 * what the status text says. OpenStation sets _shown, which Accepts and Refresh read and OnClosed
 * clears.
 */
#include "screens/WorkstationWindow.h"

#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/StationWindow.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/StationRecipeText.h"
#include "world/stations/OneItemInteractable.h"
#include "world/stations/StationSlots.h"

namespace drovanel {

bool WorkstationWindow::OpenStation(OneItemInteractable& station) {
  // Drops the earlier station first; _shown is set before OpenOn so that an Accepts or Refresh
  // during opening sees the new station.
  OnClosed();
  _shown = &station;
  return OpenOn(station, station.Holders(), station.WorkstationName());
}

// The output slot refuses every item, and so does the input slot while no station is shown.
bool WorkstationWindow::Accepts(size_t slot, const ItemData& item) const {
  const OneItemInteractable* station = _shown.Get();
  return station && slot == INPUT_SLOT && station->AcceptsInput(item);
}

void WorkstationWindow::Refresh() {
  const OneItemInteractable* station = _shown.Get();
  if (!station) return;
  std::string text = Localize(station->Processing() ? "StationWorkingKey" : "StationIdleKey");
  // Without a database the status is just the working or idle line.
  if (const ItemDatabase* database = StationSlots::Database())
    text += "\n" + StationRecipeText(*database, station->WorkstationName());
  SetStatus(std::move(text));
}

DROVANEL_COMPONENT(WorkstationWindow);
void WorkstationWindow::Register(ComponentRegistry& registry) {
  auto type = registry.Register<WorkstationWindow>("WorkstationWindow");
  AddFields(type);
}

}  // namespace drovanel
