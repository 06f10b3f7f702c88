#include "items/ItemDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ItemRecords.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/TestItems.h"

namespace drovanel {
namespace {

using testing::DatabaseFrom;

// Two categories; "Twin" is defined twice (the first not craftable), and the levels are chosen
// so that a stable sort is visible.
constexpr const char* LOOKUPS = R"({"categories": [
  {"name": "First", "items": [
    {"name": "Twin", "properties": [{"name": "Unlock Level", "type": "Int", "value": 9}]},
    {"name": "Stone"},
    {"name": "Hatchet", "isCraftable": true, "recipe": {"duration": 5, "requiredItems": [{"name": "Stone", "amount": 2}]},
     "properties": [{"name": "Unlock Level", "type": "Int", "value": 2}]},
    {"name": "Spear", "isCraftable": true, "recipe": {"requiredItems": [{"name": "Stone", "amount": 1}]},
     "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}]}]},
  {"name": "Second", "items": [
    {"name": "Rope", "isCraftable": true, "recipe": {"requiredItems": [{"name": "Stone", "amount": 1}]}},
    {"name": "Bow", "isCraftable": true, "recipe": {"requiredItems": [{"name": "Rope", "amount": 3}]},
     "properties": [{"name": "Unlock Level", "type": "Int", "value": 2}]},
    {"name": "Club", "isCraftable": true, "recipe": {"requiredItems": [{"name": "Stone", "amount": 4}]},
     "properties": [{"name": "Unlock Level", "type": "Int", "value": 1}]}]}]})";

// The loader refuses duplicates, so the twin of this test is built by hand.
std::shared_ptr<const ItemDatabase> WithTwins() {
  auto loaded = DatabaseFrom(LOOKUPS);
  std::vector<ItemCategory> categories;
  for (const ItemCategory& c : loaded->Categories()) categories.emplace_back(c.Name(), c.Items());
  ItemData::Authored twin;
  twin.Name = "Twin";
  twin.IsCraftable = true;
  twin.Recipe = Recipe(7, "", {RequiredItem("Stone", 1)});
  twin.PropertyValues = {std::make_shared<ItemProperty::Value>("Unlock Level", ItemProperty::Type::Int)};
  categories[1].Items().emplace_back(std::move(twin));
  return std::make_shared<const ItemDatabase>(std::move(categories));
}

TEST(ItemDatabase, IdsRunOverAllCategoriesInOrderAndItemsKnowTheirCategory) {
  auto db = DatabaseFrom(LOOKUPS);
  EXPECT_EQ(db->GetItemCount(), 7);
  EXPECT_EQ(db->GetAllItemNames(), (std::vector<std::string>{"Twin", "Stone", "Hatchet", "Spear", "Rope", "Bow", "Club"}));
  for (int32_t id = 0; id < 7; ++id) {
    const ItemData* item = db->FindItemById(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Id(), id);
    EXPECT_EQ(item->Category(), id < 4 ? "First" : "Second");
  }
  EXPECT_EQ(db->FindItemById(7), nullptr);
  EXPECT_EQ(db->FindItemById(-1), nullptr);
}

TEST(ItemDatabase, NameLookupsAreExactAndTheFirstDefinitionWins) {
  auto db = WithTwins();
  const ItemData* twin = db->FindItemByName("Twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Id(), 0);
  EXPECT_FALSE(twin->IsCraftable());
  EXPECT_EQ(db->FindItemByName("twin"), nullptr);
  EXPECT_EQ(db->FindItemByName("Twin "), nullptr);
  // The recipe by name passes over the first, uncraftable twin.
  const Recipe* recipe = db->FindRecipeByName("Twin");
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->Duration(), 7);
  // By id: the recipe of that very item, craftable or not (the first twin has none).
  EXPECT_EQ(db->FindRecipeById(0), nullptr);
  ASSERT_NE(db->FindRecipeById(2), nullptr);
  EXPECT_EQ(db->FindRecipeById(2)->Duration(), 5);
}

TEST(ItemDatabase, CraftableNamesKeepDatabaseOrder) {
  auto db = WithTwins();
  EXPECT_EQ(db->GetAllCraftableItemNames(), (std::vector<std::string>{"Hatchet", "Spear", "Rope", "Bow", "Club", "Twin"}));
}

TEST(ItemDatabase, CraftablesByLevelSortStablyAndLeaveOutItemsWithoutLevel) {
  auto db = WithTwins();
  std::vector<std::string> names;
  for (const ItemData* item : db->GetAllCraftableItemsByLevel()) names.push_back(item->Name());
  // Level 1: Spear, Club; level 2: Hatchet, Bow (database order among equals). Rope has no
  // level. The craftable twin is looked up by name, which finds the uncraftable first twin
  // (level 9): it is listed once, as that definition.
  EXPECT_EQ(names, (std::vector<std::string>{"Spear", "Club", "Hatchet", "Bow", "Twin"}));
  EXPECT_EQ(db->GetAllCraftableItemsByLevel().back(), db->FindItemByName("Twin"));
}

constexpr const char* STATIONS = R"({"categories": [{"name": "All", "items": [
  {"name": "RawMeat", "properties": [
     {"name": "Campfire", "type": "String", "value": "Nowhere"},
     {"name": "Campfire", "type": "String", "value": "CookedMeat"},
     {"name": "DryingRack", "type": "String", "value": "Jerky"}]},
  {"name": "Nowhere"},
  {"name": "CookedMeat", "isMadable": true,
   "madableRecipe": {"duration": 10, "workstation": "Campfire", "requiredItems": [{"name": "RawMeat", "amount": 1}]}},
  {"name": "Jerky", "isMadable": true,
   "madableRecipe": {"workstation": "Campfire", "requiredItems": [{"name": "Stone", "amount": 9}]},
   "madableRecipes": [null, {"duration": 60, "workstation": "DryingRack", "requiredItems": [{"name": "Stone", "amount": 1}, {"name": "RawMeat", "amount": 2}]}]},
  {"name": "Stone", "properties": [{"name": "DryingRack", "type": "String", "value": "Jerky"}]},
  {"name": "Carrot", "properties": [{"name": "Campfire", "type": "String", "value": "Stew"}]},
  {"name": "Stew", "isMadable": true,
   "madableRecipe": {"workstation": "Campfire", "requiredItems": [{"name": "Berry", "amount": 1}]}},
  {"name": "Berry"}]}]})";

TEST(ItemDatabase, MadableRecipeForWorkstation) {
  auto db = DatabaseFrom(STATIONS);
  const ItemData& cooked = *db->FindItemByName("CookedMeat");
  const ItemData& jerky = *db->FindItemByName("Jerky");
  const ItemData& stone = *db->FindItemByName("Stone");
  // Without per-workstation recipes every workstation makes it by the default recipe.
  EXPECT_EQ(ItemDatabase::MadableRecipeForWorkstation(cooked, "Furnace"), cooked.MadableRecipe());
  // A matching entry wins; an empty entry is passed over; no match falls back to the default.
  ASSERT_NE(ItemDatabase::MadableRecipeForWorkstation(jerky, "DryingRack"), nullptr);
  EXPECT_EQ(ItemDatabase::MadableRecipeForWorkstation(jerky, "DryingRack")->Duration(), 60);
  EXPECT_EQ(ItemDatabase::MadableRecipeForWorkstation(jerky, "Campfire"), jerky.MadableRecipe());
  EXPECT_EQ(ItemDatabase::MadableRecipeForWorkstation(stone, "Campfire"), nullptr);  // not madable
}

TEST(ItemDatabase, InputElementsListWhatAWorkstationMakesFromEachInput) {
  auto db = DatabaseFrom(STATIONS);
  // RawMeat: its first Campfire property names an item nobody makes, so the walk goes on to
  // the second. Carrot's output needs berries, not carrots: no entry.
  EXPECT_EQ(db->GetInputElements("Campfire"),
            (std::vector<RecipeItem>{RecipeItem("RawMeat", "CookedMeat", "icons/All/RawMeat", "icons/All/CookedMeat", 1)}));
  // The amount is that of the input's own entry in the recipe, not the first entry's.
  EXPECT_EQ(db->GetInputElements("DryingRack"),
            (std::vector<RecipeItem>{RecipeItem("RawMeat", "Jerky", "icons/All/RawMeat", "icons/All/Jerky", 2),
                                     RecipeItem("Stone", "Jerky", "icons/All/Stone", "icons/All/Jerky", 1)}));
  EXPECT_TRUE(db->GetInputElements("Anvil").empty());
}

class RestoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<const ItemDatabase> db = testing::SmallDatabase();
  ItemHolder holder;
};

TEST_F(RestoreTest, SkipsMissingEmptyAndUnknownRecords) {
  db->TryRestoreSlot(static_cast<const SimpleItemDto*>(nullptr), holder);
  SimpleItemDto none("Stone", 0), negative("Stone", -4), unknown("Marble", 3);
  db->TryRestoreSlot(&none, holder);
  db->TryRestoreSlot(&negative, holder);
  db->TryRestoreSlot(&unknown, holder);
  EXPECT_FALSE(holder.HasItem());
}

TEST_F(RestoreTest, RestoresCountWithDefaultsAndSavedFloatProperties) {
  ItemDto saved;
  saved.itemName = "Axe";
  saved.itemCount = 1;
  saved.propertyNames = {"Sharpness", "Durability"};
  saved.propertyValues = {1, 3.5f};
  int updates = 0;
  holder.Updated.AddListener([&](const ItemHolder&) { ++updates; });
  db->TryRestoreSlot(&saved, holder);
  ASSERT_TRUE(holder.HasItem());
  const auto durability = holder.CurrentItem()->GetPropertyValue("Durability");
  EXPECT_EQ(durability->Float().Current(), 3.5f);
  EXPECT_EQ(durability->Float().Default(), 10);  // the full value stays the definition's
  EXPECT_FALSE(holder.CurrentItem()->HasProperty("Sharpness"));
  EXPECT_GE(updates, 3);  // creation (twice) and the restored property
  // The definition itself is untouched.
  EXPECT_EQ(db->FindItemByName("Axe")->FindPropertyValue("Durability")->Float().Current(), 10);
}

TEST_F(RestoreTest, CountIsCappedByTheStackSize) {
  SimpleItemDto many("Stone", 1000000);
  db->TryRestoreSlot(&many, holder);
  ASSERT_TRUE(holder.HasItem());
  EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 5);
}

TEST_F(RestoreTest, PropertyListsOfDifferentLengthsRestoreOnlyThePairs) {
  ItemDto saved;
  saved.itemName = "Meat";
  saved.itemCount = 2;
  saved.propertyNames = {"Burn Time", "Hunger Change"};
  saved.propertyValues = {4};
  db->TryRestoreSlot(&saved, holder);
  ASSERT_TRUE(holder.HasItem());
  EXPECT_EQ(holder.CurrentItem()->GetPropertyValue("Burn Time")->Float().Current(), 4);

  ItemDto longer = saved;
  longer.propertyNames = {"Burn Time"};
  longer.propertyValues = {6, 7, 8};
  ItemHolder other;
  db->TryRestoreSlot(&longer, other);
  EXPECT_EQ(other.CurrentItem()->GetPropertyValue("Burn Time")->Float().Current(), 6);
}

TEST(ItemDatabaseRestore, PropertyValuesAreAlwaysWrittenAsFloat) {
  auto db = testing::SmallDatabase();
  SavableItem meat(*db->FindItemByName("Meat"), 1);
  ItemDto saved;
  saved.propertyNames = {"Hunger Change"};
  saved.propertyValues = {2};
  ItemDatabase::RestorePropertyValues(&saved, &meat);
  const auto hunger = meat.GetPropertyValue("Hunger Change");
  EXPECT_EQ(hunger->Float().Current(), 2);
  EXPECT_EQ(hunger->RandomInt(), ItemProperty::RandomInt(5, 11));  // the slot the game reads is untouched
  ItemDatabase::RestorePropertyValues(nullptr, &meat);               // nothing to do, no crash
}

}  // namespace
}  // namespace drovanel
