/*
 * Rolls a bundle's entries into the player's inventory and keeps those that found no room. Lines
 * come from the scene and from Init, and both ways end in DropBadLines. Pickup then rebuilds the
 * list from the leftovers and removes the bundle once none remain.
 */
#include "world/ManyItemsPickup.h"

#include "config/MineableConfigDto.h"
#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/RandomBits.h"
#include "core/log/LogManager.h"
#include "items/InventoryController.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/LootFields.h"

namespace drovanel {

void ManyItemsPickup::Init(const MineableDto& dto) {
  for (const SimpleItemChanceDto& reward : dto.reward) m_Loot.push_back(LootItem::FromChanceDto(reward));
  // Checks the whole list again after appending. Lines found bad earlier are already gone, so they
  // are not reported twice.
  DropBadLines();
}

void ManyItemsPickup::Start() {
  ItemPickup::Start();
  DropBadLines();
}

void ManyItemsPickup::DropBadLines() {
  const InventoryController* inventory = InventoryController::Instance();
  // Without a controller or database item names go unchecked, but chances and amounts are still
  // tested.
  const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
  std::erase_if(m_Loot, [&](const LootItem& line) {
    const std::string problem = line.Problem(database);
    if (!problem.empty())
      LogManager::GetLogger("ManyItemsPickup")
          .ErrF("Bundle \"{0}\": a loot line {1}; left out", Object().Name(), problem);
    return !problem.empty();
  });
}

std::string ManyItemsPickup::PickupItemName() const {
  return m_Loot.empty() ? std::string() : m_Loot.front().m_ItemName;
}

int32_t ManyItemsPickup::Pickup(IPlayerInventory& inventory, PlayerEventHandler* player) {
  if (!CanPickup() || m_Loot.empty()) return 0;
  IMessageDisplayer* hud = IMessageDisplayer::Find();
  Random& random = GameRandom();
  int32_t taken = 0;
  std::vector<LootItem> left;
  for (const LootItem& entry : m_Loot) {
    // A failed roll drops the entry for good, since only entries that won and did not fit are
    // copied to `left`.
    if (!entry.RollChance(random)) continue;
    int32_t added = 0;
    inventory.AddItem(entry.m_ItemName, 1, added);
    if (added <= 0) {
      left.push_back(entry);
      continue;
    }
    taken += added;
    if (hud) {
      const LogArg args[] = {GetName(entry.m_ItemName), int64_t{added}};
      hud->PushMessage(Console::Format(Localize("PickedUpItemKey"), args), IMessageDisplayer::NO_COLOR, 16);
    }
  }
  // The list is replaced before the test below: of three entries with one taken, one failed and
  // one not fitting, one stays and the bundle remains.
  m_Loot = std::move(left);
  if (m_Loot.empty()) {
    Remove(player);
  } else if (hud) {
    hud->PushMessage(Localize("AutocraftInventoryFullKey"), IMessageDisplayer::NO_COLOR, 16);
  }
  return taken;
}

DROVANEL_COMPONENT(ManyItemsPickup);
void ManyItemsPickup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<ManyItemsPickup>("ManyItemsPickup");
  AddFields(type);
  // The member is inherited, so its pointer has the base class's type; the cast turns it into a
  // member pointer of the registered class.
  type.Field("m_PickupMethod", static_cast<PickupMethod ManyItemsPickup::*>(&ManyItemsPickup::m_PickupMethod))
      .Field("m_Loot", &ManyItemsPickup::m_Loot);
}

}  // namespace drovanel
