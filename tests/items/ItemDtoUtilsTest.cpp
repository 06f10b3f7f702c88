/*
 * Checks how an item lying in a holder is flattened into plain records for saving and read back
 * from them. A small database built from JSON text supplies the definitions, the tests change a
 * value or a count, and the records are compared field by field. The round trip sends a record
 * through the database into a second holder, so the writing and the reading side have to agree on
 * names, values and count.
 */
#include "items/ItemDtoUtils.h"

#include <gtest/gtest.h>

#include "items/TestItems.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel {
namespace {

class ItemDtoUtilsTest : public ::testing::Test {
 protected:
  // Log is authored with Fuel Time ahead of Burn Time and with an Int property, so a converter
  // that merely copied the list in its own order would be noticed.
  std::shared_ptr<const ItemDatabase> db = testing::DatabaseFrom(R"({"categories": [{"name": "All", "items": [
    {"name": "Log", "stackSize": 20, "properties": [{"name": "Fuel Time", "type": "Float", "value": 30},
                                                     {"name": "Burn Time", "type": "Float", "value": 25},
                                                     {"name": "Defense", "type": "Int", "value": 1}]},
    {"name": "Stone", "stackSize": 20}]}]})");
};

TEST_F(ItemDtoUtilsTest, AHolderBecomesItsSlotItemAndSavedFloatPropertiesInAFixedOrder) {
  ItemHolder holder;
  holder.SetParentContainerName("Pocket");
  holder.SetSlotId(3);
  holder.TryAddItem(*db->FindItemByName("Log"), 7);
  // The current value 4.5 differs from the default 25, so the expected list {4.5, 30} shows that
  // current values are saved and stay paired with their reordered names.
  holder.CurrentItem()->GetPropertyValue("Burn Time")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(4.5f, 25));
  const ItemDto dto = ItemDtoUtils::CreateFromItemHolder(holder);
  EXPECT_EQ(dto.slotId, 3);
  EXPECT_EQ(dto.parentContainer, "Pocket");
  EXPECT_EQ(dto.itemName, "Log");
  EXPECT_EQ(dto.itemCount, 7);
  // "Burn Time" before "Fuel Time" whatever the authored order; "Defense" is not saved.
  EXPECT_EQ(dto.propertyNames, (std::vector<std::string>{"Burn Time", "Fuel Time"}));
  EXPECT_EQ(dto.propertyValues, (std::vector<float>{4.5f, 30}));

  ItemHolder empty;
  empty.SetSlotId(1);
  const ItemDto none = ItemDtoUtils::CreateFromItemHolder(empty);
  EXPECT_EQ(none.slotId, 1);
  EXPECT_EQ(none.itemName, "");
  EXPECT_EQ(none.itemCount, 0);
  EXPECT_TRUE(none.propertyNames.empty());
}

TEST_F(ItemDtoUtilsTest, RoundTripThroughTheDatabaseRestoresCountAndValues) {
  ItemHolder source;
  source.TryAddItem(*db->FindItemByName("Log"), 5);
  // A restore that fell back on the definition would give 30 for this property instead of the
  // saved 12.
  source.CurrentItem()->GetPropertyValue("Fuel Time")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(12, 30));
  const ItemDto saved = ItemDtoUtils::CreateFromItemHolder(source);
  ItemHolder restored;
  db->TryRestoreSlot(&saved, restored);
  // Stops here on failure, because the lines below dereference the restored item.
  ASSERT_TRUE(restored.HasItem());
  EXPECT_EQ(ItemDtoUtils::CreateFromItemHolder(restored).propertyValues, saved.propertyValues);
  EXPECT_EQ(restored.CurrentItem()->CurrentInStack(), 5);
}

TEST_F(ItemDtoUtilsTest, SimpleAndFloatPropertyRecords) {
  SavableItem log(*db->FindItemByName("Log"), 2);
  EXPECT_EQ(ItemDtoUtils::ToSimpleItemDto(log), SimpleItemDto("Log", 2));
  EXPECT_EQ(ItemDtoUtils::ToFloatPropertyItemDto(log, "Fuel Time"), FloatPropertyItemDto("Log", 2, "Fuel Time", 30));
  // A property the item lacks still gives a record with the asked name and the value 0, so 0 alone
  // does not tell a missing property from a spent one.
  EXPECT_EQ(ItemDtoUtils::ToFloatPropertyItemDto(log, "Durability"), FloatPropertyItemDto("Log", 2, "Durability", 0));
  EXPECT_EQ(ItemDtoUtils::ToFloatPropertyItemDto(log, ""), FloatPropertyItemDto("Log", 2, "", 0));
  ItemDto dto;
  ItemDtoUtils::TyrAddFloatProperty(nullptr, dto, "Fuel Time");
  ItemDtoUtils::TyrAddFloatProperty(&log, dto, "Durability");
  EXPECT_TRUE(dto.propertyNames.empty());
}

}  // namespace
}  // namespace drovanel
