#pragma once
#include <cstdint>
#include <vector>

#include "world/ItemPickup.h"
#include "world/LootItem.h"

namespace drovanel {

class ComponentRegistry;
struct MineableDto;

// A bundle lying in the world that rolls several items at once (a heap of plant fibre): each
// loot entry rolls its chance and gives one item. Only what really went into the inventory is
// announced (one HUD line per entry) and taken from the bundle; entries that did not fit stay,
// and the bundle stays in the world until every entry is taken or failed its roll. A loot line
// naming an unknown item, with a chance outside 0..1 or a minimum above its maximum is reported
// once, naming the bundle, and left out; the other lines stay.
class ManyItemsPickup : public ItemPickup {
 public:
  std::vector<LootItem> m_Loot;

  static void Register(ComponentRegistry& registry);

  // Appends one entry per reward of the mineable configuration's record.
  void Init(const MineableDto& dto);

  std::string PickupItemName() const override;
  int32_t Pickup(IPlayerInventory& inventory, PlayerEventHandler* player) override;

 protected:
  // Bad loot lines (LootItem::Problem) are reported, each once, and left out.
  void Start() override;

 private:
  void DropBadLines();
};

}  // namespace drovanel
