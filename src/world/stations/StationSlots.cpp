#include "world/stations/StationSlots.h"

#include <cmath>

#include "config/StationRecords.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "core/log/LogManager.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "storage/OfflineClock.h"

namespace drovanel::StationSlots {
namespace {

ILog& StationSlotsLog() {
  static ILog& log = LogManager::GetLogger("Stations");
  return log;
}

// Units the slot could not take go to the player rather than being lost.
void HandOverRest(const ItemData& data, int32_t rest, std::string_view owner) {
  if (rest <= 0) return;
  int32_t added = 0;
  if (IPlayerInventory* inventory = LocateService<IPlayerInventory>(true)) inventory->AddItem(data.Name(), rest, added);
  if (added < rest)
    StationSlotsLog().ErrF("\"{0}\": {1} saved \"{2}\" did not fit the slot nor the inventory", owner, rest - added,
                           data.Name());
  else
    StationSlotsLog().WarnF("\"{0}\": {1} saved \"{2}\" did not fit the slot and went to the inventory", owner, rest,
                            data.Name());
}

}  // namespace

const ItemDatabase* Database() {
  const InventoryController* controller = InventoryController::Instance();
  return controller ? controller->Database() : nullptr;
}

double ElapsedSince(const Clock& clock, int64_t stamp, float maxHours, std::string_view owner) {
  float hours = maxHours;
  if (!std::isfinite(hours) || hours <= 0) {
    StationSlotsLog().ErrF("\"{0}\": m_MaxOfflineHours is {1}; expected a positive number of hours, using {2}", owner,
                           maxHours, DEFAULT_MAX_OFFLINE_HOURS);
    hours = DEFAULT_MAX_OFFLINE_HOURS;
  }
  return OfflineClock(clock).ElapsedSince(stamp, static_cast<double>(hours) * 3600.0);
}

int64_t NowTicks(const Clock& clock) { return OfflineClock(clock).NowTicks(); }

bool Restore(const ItemDto* record, ItemHolder& holder, std::string_view owner) {
  if (!record || record->itemCount <= 0) return false;
  const ItemDatabase* database = Database();
  const ItemData* data = database ? database->FindItemByName(record->itemName) : nullptr;
  if (!data) {
    StationSlotsLog().ErrF("\"{0}\": saved item \"{1}\" is not in the item database; skipped", owner, record->itemName);
    return false;
  }
  int32_t added = 0;
  holder.TryAddItem(*data, record->itemCount, added);
  ItemDatabase::RestorePropertyValues(record, holder.CurrentItem().get());
  HandOverRest(*data, record->itemCount - added, owner);
  return added > 0;
}

bool Restore(const SimpleItemDto* record, ItemHolder& holder, std::string_view owner) {
  if (!record || record->itemCount <= 0) return false;
  ItemDto full;
  full.itemName = record->itemName;
  full.itemCount = record->itemCount;
  return Restore(&full, holder, owner);
}

void FillPiece(StationPieceDto& out, const BuildablePieceDto& piece) {
  out.objName = piece.objName;
  out.position = {piece.position.x, piece.position.y, piece.position.z};
  out.rotation = {piece.rotation.x, piece.rotation.y, piece.rotation.z};
}

}  // namespace drovanel::StationSlots
