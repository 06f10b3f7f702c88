/*
 * Checks an item instance: its stack count, its own property values and its tie to a definition in
 * the database. An item built from a definition copies the values and relays their changes through
 * PropertyChanged, while one built from saved data has to be bound with OnLoad before it answers
 * questions about properties. The tests watch the notifiers to see who hears of a change and how
 * often. Log capture covers the cases where the item explains a refusal.
 */
#include "items/SavableItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/TestItems.h"
#include "items/ItemData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class SavableItemTest : public ::testing::Test {
 protected:
  std::shared_ptr<const ItemDatabase> db = testing::SmallDatabase();
  const ItemData& stone = *db->FindItemByName("Stone");  // stack 5
  const ItemData& meat = *db->FindItemByName("Meat");
  const ItemData& axe = *db->FindItemByName("Axe");
};

TEST_F(SavableItemTest, NewStackCountIsKeptWithinOneAndTheStackSize) {
  // Pairs of requested and resulting count for a stack size of 5. Zero and negative requests still
  // give one unit, and larger ones are cut to 5.
  const struct {
    int32_t asked, held;
  } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {4, 4}, {5, 5}, {6, 5}, {INT32_MAX, 5}};
  for (const auto& c : cases) EXPECT_EQ(SavableItem(stone, c.asked).CurrentInStack(), c.held) << c.asked;
}

TEST_F(SavableItemTest, CountSetterStoresAsGivenAndAlwaysNotifies) {
  SavableItem item(stone, 2);
  int sent = 0;
  item.StackChanged.AddListener([&] { ++sent; });
  // Setting the count to the 2 it already has notifies too. The 99 below is stored despite the
  // stack size of 5, so the clamp belongs to construction and users of the setter must keep to the
  // limits themselves.
  item.SetCurrentInStack(2);
  item.SetCurrentInStack(99);
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(item.CurrentInStack(), 99);
}

TEST_F(SavableItemTest, ItemsOwnPrivateCopiesOfTheDefinitionsValues) {
  SavableItem first(axe, 1), second(axe, 1);
  ASSERT_NE(first.GetPropertyValue("Durability"), second.GetPropertyValue("Durability"));
  std::vector<std::string> heardByFirst;
  int heardBySecond = 0;
  first.PropertyChanged.AddListener([&](const ItemProperty::Value& v) { heardByFirst.push_back(v.Name()); });
  second.PropertyChanged.AddListener([&](const ItemProperty::Value&) { ++heardBySecond; });

  const auto durability = first.GetPropertyValue("Durability");
  ItemProperty::Float record = durability->Float();
  record.SetCurrent(record.Current() - 1);
  // Storing the record makes the value notify its item, which passes the value on to its own
  // listeners. The first item now has 10 - 1 = 9, while the second and the definition keep 10.
  durability->SetValue(ItemProperty::Type::Float, record);

  EXPECT_EQ(heardByFirst, (std::vector<std::string>{"Durability"}));
  EXPECT_EQ(heardBySecond, 0);
  EXPECT_EQ(second.GetPropertyValue("Durability")->Float().Current(), 10);
  EXPECT_EQ(axe.FindPropertyValue("Durability")->Float().Current(), 10);
}

TEST_F(SavableItemTest, CustomValuesAreCopiedInTheirOrder) {
  SavableItem worn(axe, 1);
  const auto durability = worn.GetPropertyValue("Durability");
  durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(4, 10));
  // The passed list replaces the definition's values, so the copy starts at the worn 4 rather than
  // 10, but in objects of its own: later wear on one does not reach the other.
  SavableItem copy(axe, 1, &worn.CurrentPropertyValues());
  EXPECT_EQ(copy.GetPropertyValue("Durability")->Float().Current(), 4);
  EXPECT_NE(copy.GetPropertyValue("Durability"), durability);

  SavableItem meaty(meat, 1);
  std::vector<std::string> names;
  for (const auto& v : meaty.CurrentPropertyValues()) names.push_back(v->Name());
  // The order matters because description templates refer to properties by their index.
  EXPECT_EQ(names, (std::vector<std::string>{"Hunger Change", "Burn Time"}));
}

TEST_F(SavableItemTest, AValueKeptByAStationOutlivesItsItemSafely) {
  std::shared_ptr<ItemProperty::Value> kept;
  {
    SavableItem item(meat, 1);
    // The shared pointer keeps the value alive after its item is gone. The item must have
    // unsubscribed by then, or the change below would call into a destroyed object.
    kept = item.GetPropertyValue("Burn Time");
  }
  kept->SetValue(ItemProperty::Type::Float, ItemProperty::Float(1, 10));  // nobody left to relay to
  EXPECT_EQ(kept->Changed.ListenerCount(), 0u);
}

TEST_F(SavableItemTest, DescriptionsFormatPropertyTexts) {
  testing::LogCapture log;
  SavableItem item(meat, 1);
  EXPECT_EQ(item.GetDescription(0), "Hunger 5 - 11, burns 10 s");
  // Meat has one description, so 1 and -1 are out of range. They give an empty text and log no
  // error, unlike a template that names a missing property.
  EXPECT_EQ(item.GetDescription(1), "");
  EXPECT_EQ(item.GetDescription(-1), "");
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  // A template naming a third property of an item with two (the loader reports such
  // templates; a definition built in code may still carry one).
  ItemData::Authored authored;
  authored.Name = "Meat";
  authored.Descriptions = {"{2}"};
  authored.PropertyValues = meat.PropertyValues();
  const ItemData odd(std::move(authored));
  EXPECT_EQ(SavableItem(odd, 1).GetDescription(0), "");
  EXPECT_TRUE(log.Contains(Console::Level::Error,
                           "You tried to access a property through the item description, but the property doesn't "
                           "exist. The item name is: Meat"));
}

TEST_F(SavableItemTest, UnboundItemAnswersNothingAndSaysWhy) {
  testing::LogCapture log;
  // The list is kept in a variable so that the test shares the value object with the item.
  ItemProperty::ValueList values{std::make_shared<ItemProperty::Value>("Durability", ItemProperty::Type::Float)};
  SavableItem restored(axe.Id(), "Axe", 1, values);
  EXPECT_FALSE(restored.Initialized());
  EXPECT_EQ(restored.Name(), "Axe");
  EXPECT_FALSE(restored.HasProperty("Durability"));
  EXPECT_EQ(restored.GetPropertyValue("Durability"), nullptr);
  // Counted before FindPropertyValue runs, so the two messages come from HasProperty and
  // GetPropertyValue.
  EXPECT_EQ(log.CountContaining("This SavableItem is not initialized"), 2u);
  EXPECT_EQ(restored.FindPropertyValue("Durability"), nullptr);
  EXPECT_TRUE(log.Contains("[SavableItem] - This SavableItem is not initialized"));
}

TEST_F(SavableItemTest, OnLoadBindsByIdOrExplainsWhyNot) {
  testing::LogCapture log;
  ItemProperty::ValueList values{std::make_shared<ItemProperty::Value>("Durability", ItemProperty::Type::Float)};
  SavableItem restored(axe.Id(), "Axe", 1, values);
  restored.OnLoad(nullptr);
  EXPECT_TRUE(log.Contains("The item database provided is null!"));
  // Binding goes by id, and the stored name serves the message when the id is not found.
  SavableItem lost(999, "Ghost", 1, {});
  lost.OnLoad(db.get());
  EXPECT_TRUE(log.Contains("No item with the name Ghost was found in the database!"));
  EXPECT_FALSE(lost.Initialized());

  // The failed attempt with a null database does no lasting harm: the same item can still be bound
  // afterwards.
  restored.OnLoad(db.get());
  EXPECT_TRUE(restored.Initialized());
  EXPECT_EQ(restored.ItemData(), &axe);
  int relayed = 0;
  restored.PropertyChanged.AddListener([&](const ItemProperty::Value&) { ++relayed; });
  // The item took over the value object itself, not a copy, so a change made through the test's
  // list reaches the item's relay.
  values[0]->SetValue(ItemProperty::Type::Float, ItemProperty::Float(2, 10));
  EXPECT_EQ(relayed, 1);
  // Binding once more (as the anvil does) relays each change twice.
  restored.OnLoad(db.get());
  values[0]->SetValue(ItemProperty::Type::Float, ItemProperty::Float(1, 10));
  // The second binding subscribed again, so this one change adds two calls to the earlier one: 1 +
  // 2 = 3.
  EXPECT_EQ(relayed, 3);
}

}  // namespace
}  // namespace drovanel
