#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace drovanel {

class IPlayerInventory;
class ItemDatabase;
class Random;
class SavableItem;
struct SimpleItemChanceDto;

// One entry of a loot table (mineables, bundles, rewards): an item, the chance that it yields
// and an amount range, from `m_MinAmount` up to but excluding `m_MaxAmount` (exactly
// `m_MinAmount` when the two are equal).
struct LootItem {
  std::string m_ItemName;
  float m_SpawnChance = 1;
  int32_t m_MinAmount = 1;
  int32_t m_MaxAmount = 1;

  const std::string& ItemName() const { return m_ItemName; }
  float SpawnChance() const { return m_SpawnChance; }

  // What is wrong with this entry, empty when nothing: an item `database` does not know (not
  // checked without a database), a chance outside 0..1, a minimum above the maximum.
  std::string Problem(const ItemDatabase* database) const;

  // An entry of the configuration's reward lists: both amounts are the entry's count.
  static LootItem FromChanceDto(const SimpleItemChanceDto& dto);

  // The amount this entry yields this time: a draw from the range, times `amountFactor`,
  // rounded up.
  int32_t RollAmount(Random& random, float amountFactor = 1) const;
  // Whether a uniform draw in [0, 1) lands at or below the entry's chance.
  bool RollChance(Random& random) const;

  // Adds a rolled amount of the item to the player's inventory; `added` tells how many fitted
  // (0 for an amount of 0 or less, or an item the inventory does not know).
  void AddToInventory(IPlayerInventory& inventory, int32_t& added, float amountFactor, Random& random) const;
};

// A starting item of a container placed in the scene: a named item in a stack of
// `m_StackSize`, or (`m_Random`) any item of the database in a small stack.
struct ItemToGenerate {
  bool m_Random = false;
  std::string m_CustomName;
  int32_t m_StackSize = 1;

  // The new item, or null when the name (or the drawn id) is not in the database.
  std::shared_ptr<SavableItem> TryGenerate(const ItemDatabase& database, Random& random) const;
};

}  // namespace drovanel
