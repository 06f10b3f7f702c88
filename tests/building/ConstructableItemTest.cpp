// A blueprint keeps the materials put in through a restart, slot by slot; a complete one stays
// complete and can no longer be targeted; a record whose slots do not fit loses nothing.
#include "building/ConstructableItem.h"

#include <gtest/gtest.h>

#include "items/ItemHolder.h"
#include "world/LootScene.h"

namespace drovanel {
namespace {

class ConstructableItemTest : public ::testing::Test {
 protected:
  ConstructableItem& Blueprint(const std::string& record = "") {
    GameObject& object = scene.world.Create("Blueprint");
    auto& blueprint = object.AddComponent<ConstructableItem>();
    blueprint.m_requiredItems = {{"Stone", 5}, {"Axe", 1}};
    if (!record.empty()) blueprint.RestoreData(record);
    scene.world.Step();
    return blueprint;
  }
  static std::string Saved(const ConstructableItem& blueprint) {
    return blueprint.GetStorageData(BuildablePieceDto{"Blueprint", Vector3(1, 2, 3), Vector3(0)});
  }

  testing::LootScene scene;
};

TEST_F(ConstructableItemTest, AHalfFilledBlueprintComesBackSlotBySlot) {
  ConstructableItem& blueprint = Blueprint();
  blueprint.ItemHolders()[1]->SetItem(scene.Item("Axe"));
  const std::string record = Saved(blueprint);
  EXPECT_NE(record.find("\"items\":[{\"itemName\":\"Axe\",\"itemCount\":1}],\"positions\":[1]"), std::string::npos)
      << record;
  EXPECT_FALSE(blueprint.IsConstructed());

  ConstructableItem& again = Blueprint(record);
  EXPECT_EQ(testing::LootScene::Content(again.ItemHolders()), "- | Axe");
  EXPECT_FALSE(again.IsConstructed());
}

TEST_F(ConstructableItemTest, ACompleteBlueprintStaysCompleteAndUntargetable) {
  ConstructableItem& blueprint = Blueprint();
  blueprint.ItemHolders()[0]->SetItem(scene.Item("Stone", 5));
  blueprint.ItemHolders()[1]->SetItem(scene.Item("Axe"));
  EXPECT_TRUE(blueprint.IsConstructed());
  const std::string record = Saved(blueprint);
  EXPECT_NE(record.find("\"items\":null,\"positions\":null"), std::string::npos) << record;

  ConstructableItem& again = Blueprint(record);
  EXPECT_TRUE(again.IsConstructed());
  EXPECT_FALSE(again.CanBeOverlapped());
}

// Slot 9 does not exist and slot 1 takes an axe: the stones find their own slot; the second
// stack of stones has none left and goes to the player's pocket.
TEST_F(ConstructableItemTest, MaterialsWhoseSlotDoesNotFitGoToTheirSlotOrThePlayer) {
  ConstructableItem& blueprint = Blueprint(
      R"({"objName":"Blueprint","items":[{"itemName":"Stone","itemCount":3},{"itemName":"Stone","itemCount":2},
          {"itemName":"Axe","itemCount":1},{"itemName":7}],"positions":[9,1]})");
  EXPECT_EQ(testing::LootScene::Content(blueprint.ItemHolders()), "Stone 3 | Axe");
  EXPECT_EQ(scene.Pocket(), "Stone 2 | - | -");
}

}  // namespace
}  // namespace drovanel
