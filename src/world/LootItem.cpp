/*
 * Turns loot entries into amounts, inventory items and new stacks, drawing from the random source
 * the caller passes in. Chance and amount are separate draws: AddToInventory rolls only the
 * amount, so a caller that wants the chance respected asks RollChance first.
 */
#include "world/LootItem.h"

#include <cmath>

#include "config/ItemRecords.h"
#include "core/IInventoryScreens.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"
#include "platform/math/Random.h"

namespace drovanel {

LootItem LootItem::FromChanceDto(const SimpleItemChanceDto& dto) {
  return LootItem{dto.itemName, dto.chance, dto.itemCount, dto.itemCount};
}

int32_t LootItem::RollAmount(Random& random, float amountFactor) const {
  const int32_t drawn = random.Range(m_MinAmount, m_MaxAmount);
  // Rounding up keeps small factors from giving nothing: a draw of 3 with a factor of 0.1 is 0.3
  // and yields 1.
  return static_cast<int32_t>(std::ceil(static_cast<float>(drawn) * amountFactor));
}

std::string LootItem::Problem(const ItemDatabase* database) const {
  if (database && !database->FindItemByName(m_ItemName)) return "names the unknown item \"" + m_ItemName + "\"";
  // Written as a negated range test so that a NaN chance, which fails both comparisons, is
  // reported too.
  if (!(m_SpawnChance >= 0 && m_SpawnChance <= 1))
    return "the chance of \"" + m_ItemName + "\" is " + std::to_string(m_SpawnChance) + ", outside 0..1";
  if (m_MinAmount > m_MaxAmount)
    return "the amounts of \"" + m_ItemName + "\" run from " + std::to_string(m_MinAmount) + " down to " +
           std::to_string(m_MaxAmount);
  return {};
}

bool LootItem::RollChance(Random& random) const { return random.Unit() <= m_SpawnChance; }

void LootItem::AddToInventory(IPlayerInventory& inventory, int32_t& added, float amountFactor, Random& random) const {
  // Cleared first, because the inventory is not asked at all for an amount of 0 or less.
  added = 0;
  const int32_t amount = RollAmount(random, amountFactor);
  if (amount > 0) inventory.AddItem(m_ItemName, amount, added);
}

std::shared_ptr<SavableItem> ItemToGenerate::TryGenerate(const ItemDatabase& database, Random& random) const {
  if (!m_Random) {
    const ItemData* data = database.FindItemByName(m_CustomName);
    return data ? std::make_shared<SavableItem>(*data, m_StackSize) : nullptr;
  }
  const int32_t count = database.GetItemCount();
  if (count <= 0) return nullptr;
  const ItemData* data = database.FindItemById(static_cast<int32_t>(random.Below(static_cast<uint32_t>(count))));
  if (!data) return nullptr;
  // A tenth of the full stack, cut to a whole number, plus one: 64 gives 6 + 1 = 7, and 1 gives 0
  // + 1 = 1, so the stack is not empty.
  return std::make_shared<SavableItem>(*data, static_cast<int32_t>(static_cast<float>(data->StackSize()) * 0.1f) + 1);
}

}  // namespace drovanel
