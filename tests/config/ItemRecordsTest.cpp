/*
 * Pins down the item records: the values a new one holds, the constructors, the lookup of a
 * property by name, and the JSON text of a saved item. Property names and values are two parallel
 * lists, matched by index, and -1 stands for "no value" in the lookup and for an unset slotId.
 */
#include "config/ItemRecords.h"

#include <gtest/gtest.h>

#include "config/GameStateJson.h"

namespace drovanel {
namespace {

TEST(ItemRecordsTest, NewRecordsHoldTheirInitialValues) {
  const ItemDto item;
  EXPECT_EQ(item.itemName, "");
  EXPECT_EQ(item.itemCount, 0);
  EXPECT_EQ(item.slotId, -1);
  EXPECT_EQ(item.parentContainer, "");
  EXPECT_TRUE(item.propertyNames.empty());
  EXPECT_TRUE(item.propertyValues.empty());
  EXPECT_EQ(SimpleItemChanceDto().chance, 0.f);
  EXPECT_EQ(FloatPropertyItemDto().propertyValue, 0.f);
}

TEST(ItemRecordsTest, ConstructorsTakeNameCountAndProperty) {
  const SimpleItemDto simple("Rope", 3);
  EXPECT_EQ(simple.itemName, "Rope");
  EXPECT_EQ(simple.itemCount, 3);
  const FloatPropertyItemDto torch("Torch", 1, "Fuel Time", 42.5f);
  EXPECT_EQ(torch.itemName, "Torch");
  EXPECT_EQ(torch.itemCount, 1);
  EXPECT_EQ(torch.propertyName, "Fuel Time");
  EXPECT_EQ(torch.propertyValue, 42.5f);
}

// With "Durability" at index 0 and 2, the lookup takes the index of the first, giving 80 and not
// 3. Names are compared with regard to case.
TEST(ItemRecordsTest, PropertyValueByNameTakesTheFirstEqualNameOrMinusOne) {
  ItemDto item;
  item.propertyNames = {"Durability", "Burn Time", "Durability"};
  item.propertyValues = {80, 12.5f, 3};
  EXPECT_EQ(item.GetPropertyValueByName("Durability"), 80.f);
  EXPECT_EQ(item.GetPropertyValueByName("Burn Time"), 12.5f);
  EXPECT_EQ(item.GetPropertyValueByName("Fuel Time"), -1.f);
  EXPECT_EQ(item.GetPropertyValueByName("durability"), -1.f);
}

// The lists may differ in length; a name whose index lies beyond the values counts as not found.
TEST(ItemRecordsTest, PropertyNameWithoutAValueGivesMinusOne) {
  ItemDto item;
  item.propertyNames = {"Durability"};
  EXPECT_EQ(item.GetPropertyValueByName("Durability"), -1.f);
}

TEST(ItemRecordsTest, SavedItemReadsBackEqual) {
  ItemDto item;
  item.itemName = "StoneHatchet";
  item.itemCount = 1;
  item.slotId = 4;
  item.parentContainer = "Pocket";
  item.propertyNames = {"Durability"};
  item.propertyValues = {0.3f};
  const std::string text = ToJsonText(item);
  // The whole text is compared, so renaming or reordering a member fails here; 0.3f has to appear
  // as 0.3.
  EXPECT_EQ(text,
            R"({"itemName":"StoneHatchet","itemCount":1,"slotId":4,"parentContainer":"Pocket",)"
            R"("propertyNames":["Durability"],"propertyValues":[0.3]})");
  ItemDto read;
  FillFromJsonText(read, text);
  EXPECT_EQ(read, item);
}

TEST(ItemRecordsTest, ItemTextMissingMembersKeepsInitialValues) {
  ItemDto read;
  // The text is filled into a new record, so slotId stays at its initial -1 instead of becoming
  // slot 0.
  FillFromJsonText(read, R"({"itemName":"Rope"})");
  EXPECT_EQ(read.itemName, "Rope");
  EXPECT_EQ(read.slotId, -1);
}

}  // namespace
}  // namespace drovanel
