#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "items/ItemCategory.h"
#include "items/ItemData.h"
#include "items/ItemProperty.h"
#include "items/Recipe.h"
#include "items/RecipeItem.h"

namespace drovanel {

class ItemHolder;
class SavableItem;
struct ItemDto;
struct SimpleItemDto;

// Every item definition of the game, in categories. Immutable once built, and it lives for the
// whole run: definitions are handed out as plain pointers that stay valid as long as the database.
//
// Every lookup walks the categories in order and the items of each in order; the first match
// wins. Names compare exactly (case-sensitive).
class ItemDatabase {
 public:
  ItemDatabase() = default;
  // Assigns ids 0, 1, 2 ... in database order and copies each category's name into its items.
  explicit ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> itemProperties = {});
  ItemDatabase(const ItemDatabase&) = delete;
  ItemDatabase& operator=(const ItemDatabase&) = delete;

  const std::vector<ItemCategory>& Categories() const { return m_Categories; }
  // The catalogue of property names and kinds offered to authors.
  const std::vector<ItemProperty::Definition>& ItemProperties() const { return m_ItemProperties; }

  const ItemData* FindItemByName(std::string_view name) const;
  const ItemData* FindItemById(int32_t id) const;
  // The recipe of the first item with that id, craftable or not; null when none.
  const Recipe* FindRecipeById(int32_t id) const;
  // The recipe of the first craftable item of that name (same-named items that are not
  // craftable are passed over); null when none.
  const Recipe* FindRecipeByName(std::string_view name) const;

  std::vector<std::string> GetAllItemNames() const;
  std::vector<std::string> GetAllCraftableItemNames() const;
  // Craftable items that have an "Unlock Level", by that level ascending; equal levels keep
  // database order.
  std::vector<const ItemData*> GetAllCraftableItemsByLevel() const;
  int32_t GetItemCount() const { return static_cast<int32_t>(m_ById.size()); }

  // The recipe by which `workstation` makes `itemData`, or null: none unless the item is
  // madable; the per-workstation recipe of that workstation when there is one, else the
  // default workstation recipe.
  static const Recipe* MadableRecipeForWorkstation(const ItemData& itemData, std::string_view workstation);
  // Which inputs `workstation` accepts and what each becomes: one entry per input item that
  // carries a property named after the workstation whose output's recipe there needs it.
  std::vector<RecipeItem> GetInputElements(std::string_view workstation) const;

  // Puts a saved item into `holder`: nothing for a missing record, a count of 0 or less or an
  // unknown name; otherwise `itemCount` units with the default property values (as far as the
  // holder takes them). The richer record also restores its saved float properties.
  void TryRestoreSlot(const SimpleItemDto* itemDto, ItemHolder& holder) const;
  void TryRestoreSlot(const ItemDto* itemDto, ItemHolder& holder) const;
  // Sets the Float `Current` of every saved property the item has (keeping its `Default`),
  // through SetValue so that listeners hear of it. Names without a saved value (lists of
  // different lengths) and names the item lacks are left alone.
  static void RestorePropertyValues(const ItemDto* itemDto, SavableItem* item);
  // The same for one saved name and value.
  static void RestorePropertyValue(SavableItem* item, std::string_view name, float value);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Index();

  std::vector<ItemCategory> m_Categories;
  std::vector<ItemProperty::Definition> m_ItemProperties;
  // Definitions in database order (position = id, since ids are assigned that way).
  std::vector<const ItemData*> m_ById;
  // The first definition of each name.
  std::unordered_map<std::string, const ItemData*, NameHash, std::equal_to<>> m_ByName;
};

}  // namespace drovanel
