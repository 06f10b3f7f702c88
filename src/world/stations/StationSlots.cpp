#include "world/stations/StationSlots.h"

#include <algorithm>
#include <cmath>

#include "config/StationRecords.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "core/log/LogManager.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "storage/OfflineClock.h"
#include "world/ItemPickup.h"
#include "world/ItemTransfer.h"

namespace drovanel::StationSlots {
namespace {

ILog& StationSlotsLog() {
  static ILog& log = LogManager::GetLogger("Stations");
  return log;
}

}  // namespace

const ItemDatabase* Database() {
  const InventoryController* controller = InventoryController::Instance();
  return controller ? controller->Database() : nullptr;
}

double ElapsedSince(const Clock& clock, int64_t stamp, float maxHours, std::string_view owner) {
  float hours = maxHours;
  if (!std::isfinite(hours) || hours <= 0) {
    StationSlotsLog().ErrF("\"{0}\": m_MaxOfflineHours is {1}; expected a positive number of hours, using {2}", owner, maxHours,
                  DEFAULT_MAX_OFFLINE_HOURS);
    hours = DEFAULT_MAX_OFFLINE_HOURS;
  }
  return OfflineClock(clock).ElapsedSince(stamp, static_cast<double>(hours) * 3600.0);
}

int64_t NowTicks(const Clock& clock) { return OfflineClock(clock).NowTicks(); }

int32_t GiveOrDrop(const std::shared_ptr<SavableItem>& item, const GameObject& owner) {
  if (!item || item->CurrentInStack() <= 0) return 0;
  const int32_t count = item->CurrentInStack();
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  const int32_t given = inventory ? GiveItemToPlayer(*inventory, item) : 0;
  if (given >= count) return given;
  World& world = owner.GetWorld();
  const PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  const ItemPickup* dropped =
      player ? ItemPickup::SpawnInFrontOf(world, item, player->GetTransform())
             : ItemPickup::SpawnDropped(world, item, owner.GetTransform().Position() + Vector3(0, 0.5f, 0));
  if (dropped)
    StationSlotsLog().WarnF("\"{0}\": no room in the inventory for {1} \"{2}\"; dropped at the player's feet", owner.Name(),
                   item->CurrentInStack(), item->Name());
  return given;
}

bool Restore(const ItemDto* record, ItemHolder& holder, const GameObject& owner) {
  if (!record || record->itemCount <= 0) return false;
  const ItemDatabase* database = Database();
  const ItemData* data = database ? database->FindItemByName(record->itemName) : nullptr;
  if (!data) {
    StationSlotsLog().ErrF("\"{0}\": saved item \"{1}\" is not in the item database; skipped", owner.Name(), record->itemName);
    return false;
  }
  int32_t added = 0;
  holder.TryAddItem(*data, record->itemCount, added);
  ItemDatabase::RestorePropertyValues(record, holder.CurrentItem().get());
  const int32_t rest = record->itemCount - added;
  if (rest > 0)
    StationSlotsLog().WarnF("\"{0}\": {1} saved \"{2}\" did not fit the slot; they go to the player", owner.Name(), rest,
                   data->Name());
  // The rest leaves in stacks the item's size allows, each with the saved values.
  const int32_t stack = std::max(1, data->StackSize());
  for (int32_t left = rest; left > 0;) {
    const int32_t n = std::min(left, stack);
    auto item = std::make_shared<SavableItem>(*data, n);
    ItemDatabase::RestorePropertyValues(record, item.get());
    GiveOrDrop(item, owner);
    left -= n;
  }
  return added > 0;
}

bool Restore(const SimpleItemDto* record, ItemHolder& holder, const GameObject& owner) {
  if (!record || record->itemCount <= 0) return false;
  ItemDto full;
  full.itemName = record->itemName;
  full.itemCount = record->itemCount;
  return Restore(&full, holder, owner);
}

bool Restore(const FloatPropertyItemDto* record, ItemHolder& holder, const GameObject& owner) {
  if (!record) return false;
  ItemDto full;
  full.itemName = record->itemName;
  full.itemCount = record->itemCount;
  if (!record->propertyName.empty()) {
    full.propertyNames = {record->propertyName};
    full.propertyValues = {record->propertyValue};
  }
  return Restore(&full, holder, owner);
}

void FillPiece(StationPieceDto& out, const BuildablePieceDto& piece) {
  out.objName = piece.objName;
  out.position = {piece.position.x, piece.position.y, piece.position.z};
  out.rotation = {piece.rotation.x, piece.rotation.y, piece.rotation.z};
}

}  // namespace drovanel::StationSlots
