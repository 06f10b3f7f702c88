/*
 * Owns the item definitions and answers lookups by id and name, recipe queries and the restoring
 * of saved slots. The constructor takes the categories, numbers their items and then builds two
 * indexes of pointers into them, on which the queries rest. Restoring finds the definition by
 * name, adds the units to one holder and then writes the saved property values over the new item's
 * defaults.
 */
#include "items/ItemDatabase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/ItemRecords.h"
#include "items/CollectionUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel {

ItemDatabase::ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> itemProperties)
    : m_Categories(std::move(categories)), m_ItemProperties(std::move(itemProperties)) {
  // Ids run over all categories in database order; each item learns its category's name.
  int32_t id = 0;
  // Numbering does not restart per category: with 3 items in the first and 2 in the second, the
  // ids are 0 to 2 and 3 to 4.
  for (ItemCategory& category : m_Categories) {
    for (ItemData& item : category.Items()) {
      item.SetId(id++);
      item.SetCategory(category.Name());
    }
  }
  Index();
}

// Stores addresses of items inside m_Categories, so those vectors must not grow or be reordered
// afterwards. Pushing in the order the ids were given makes an item's id its position in m_ById.
void ItemDatabase::Index() {
  for (const ItemCategory& category : m_Categories) {
    for (const ItemData& item : category.Items()) {
      m_ById.push_back(&item);
      m_ByName.try_emplace(item.Name(), &item);  // the first of a name wins
    }
  }
}

const ItemData* ItemDatabase::FindItemByName(std::string_view name) const {
  const auto it = m_ByName.find(name);
  return it == m_ByName.end() ? nullptr : it->second;
}

const ItemData* ItemDatabase::FindItemById(int32_t id) const {
  // The negative test precedes the cast to an unsigned type; an id equal to the item count is
  // already out of range.
  if (id < 0 || static_cast<size_t>(id) >= m_ById.size()) return nullptr;
  return m_ById[static_cast<size_t>(id)];
}

const Recipe* ItemDatabase::FindRecipeById(int32_t id) const {
  const ItemData* item = FindItemById(id);
  return item ? item->Recipe() : nullptr;
}

const Recipe* ItemDatabase::FindRecipeByName(std::string_view name) const {
  const ItemData* first = FindItemByName(name);
  if (!first) return nullptr;
  // The first definition of the name decides if it is craftable, even when its recipe is null;
  // only otherwise are later ones tried.
  if (first->IsCraftable()) return first->Recipe();
  // A same-named craftable definition further on.
  for (const ItemData* item : m_ById)
    if (item->IsCraftable() && item->Name() == name) return item->Recipe();
  return nullptr;
}

std::vector<std::string> ItemDatabase::GetAllItemNames() const {
  std::vector<std::string> names;
  names.reserve(m_ById.size());
  for (const ItemData* item : m_ById) names.push_back(item->Name());
  return names;
}

std::vector<std::string> ItemDatabase::GetAllCraftableItemNames() const {
  std::vector<std::string> names;
  for (const ItemData* item : m_ById)
    if (item->IsCraftable()) names.push_back(item->Name());
  return names;
}

std::vector<const ItemData*> ItemDatabase::GetAllCraftableItemsByLevel() const {
  struct Entry {
    const ItemData* item;
    int32_t level;
  };
  std::vector<Entry> kept;
  for (const std::string& name : GetAllCraftableItemNames()) {
    const ItemData* item = FindItemByName(name);  // the first definition of that name
    const ItemProperty::Value* level = item ? item->FindPropertyValue("Unlock Level") : nullptr;
    // Items without an "Unlock Level" property are left out of the list.
    if (level) kept.push_back({item, level->Int().Current()});
  }
  // The stable sort keeps database order within a level: A at 3, B at 1 and C at 3 come out as B,
  // A, C.
  std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.level < b.level; });
  std::vector<const ItemData*> out;
  out.reserve(kept.size());
  for (const Entry& e : kept) out.push_back(e.item);
  return out;
}

const Recipe* ItemDatabase::MadableRecipeForWorkstation(const ItemData& itemData, std::string_view workstation) {
  if (!itemData.IsMadable()) return nullptr;
  // A recipe made for this workstation beats the default one; gaps in the list are skipped.
  for (const auto& recipe : itemData.MadableRecipes())
    if (recipe && recipe->Workstation() == workstation) return &*recipe;
  return itemData.MadableRecipe();
}

std::vector<RecipeItem> ItemDatabase::GetInputElements(std::string_view workstation) const {
  std::vector<RecipeItem> out;
  for (const ItemData* input : m_ById) {
    const ItemProperty::Value* property = nullptr;
    const ItemData* output = nullptr;
    const Recipe* recipe = nullptr;
    for (const auto& value : input->PropertyValues()) {
      // An input is marked by a property named after the workstation, whose text names the item it
      // turns into. The first such property that leads to a recipe is used and the rest are not
      // looked at.
      if (value->Name() != workstation) continue;
      const ItemData* candidate = FindItemByName(value->String());
      const Recipe* found = candidate ? MadableRecipeForWorkstation(*candidate, workstation) : nullptr;
      if (found) {
        property = value.get();
        output = candidate;
        recipe = found;
        break;
      }
    }
    if (!recipe) continue;
    const auto& required = recipe->RequiredItems();
    const auto it = std::find_if(required.begin(), required.end(),
                                 [&](const RequiredItem& r) { return r.Name() == input->Name(); });
    // The recipe must itself require the input, since the amount shown comes from that entry;
    // otherwise the item is left out.
    if (it == required.end()) continue;
    out.emplace_back(input->Name(), property->String(), input->Icon(), output->Icon(), it->Amount());
  }
  return out;
}

void ItemDatabase::TryRestoreSlot(const SimpleItemDto* itemDto, ItemHolder& holder) const {
  if (!itemDto || itemDto->itemCount <= 0) return;
  const ItemData* item = FindItemByName(itemDto->itemName);
  if (!item) return;
  CollectionUtils::AddItem(*item, itemDto->itemCount, holder);
}

void ItemDatabase::TryRestoreSlot(const ItemDto* itemDto, ItemHolder& holder) const {
  // An unknown name has to stop here: the step below would otherwise write the record's values
  // onto whatever item the holder already has.
  if (!itemDto || itemDto->itemCount <= 0 || !FindItemByName(itemDto->itemName)) return;
  // The cast picks the overload for the simple record; without it this method would call itself
  // without end.
  TryRestoreSlot(static_cast<const SimpleItemDto*>(itemDto), holder);
  RestorePropertyValues(itemDto, holder.CurrentItem().get());
}

void ItemDatabase::RestorePropertyValues(const ItemDto* itemDto, SavableItem* item) {
  if (!itemDto || !item) return;
  // Names and values are paired by index, so the shorter list sets the limit: 3 names with 2
  // values restore 2 properties.
  const size_t count = std::min(itemDto->propertyNames.size(), itemDto->propertyValues.size());
  for (size_t i = 0; i < count; ++i) RestorePropertyValue(item, itemDto->propertyNames[i], itemDto->propertyValues[i]);
}

void ItemDatabase::RestorePropertyValue(SavableItem* item, std::string_view name, float value) {
  if (!item) return;
  const auto* property = ItemProperty::FindIn(item->CurrentPropertyValues(), name);
  // A saved number that is not finite would never wear out or break: keep the current one.
  if (!property || !std::isfinite(value)) return;
  // Works on a copy and changes only its current value, so the rest of the record stays as the
  // item had it.
  ItemProperty::Float record = (*property)->Float();
  record.SetCurrent(value);
  (*property)->SetValue(ItemProperty::Type::Float, record);
}

}  // namespace drovanel
