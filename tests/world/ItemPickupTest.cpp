// Items lying in the world: a pickup gives its stack itself to the player, keeps what did not fit
// and says so; a bundle announces and gives up only what really went in; a dropped item lands in
// front of the player as a pickup of the very same item.
#include "world/ItemPickup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppModel.h"
#include "firstperson/RaycastData.h"
#include "platform/physics/Physics.h"
#include "platform/localization/Localization.h"
#include "platform/scene/Transform.h"
#include "testkit/LogCapture.h"
#include "world/LootScene.h"
#include "world/ManyItemsPickUpStatsUpdater.h"
#include "world/ManyItemsPickup.h"

namespace drovanel {
namespace {

using testing::LootScene;

// The test database's axe has no text of its own: the line shows its name key.
std::string AxeLine() { return "Picked up " + GetName("Axe") + " x 1"; }

// Each test gets a fresh scene whose pocket has three slots, written by `scene.Pocket()` as "a | b
// | c" with "-" for an empty one. The tests lean on two stack rules: Stone piles up to 5 in a
// slot, while an Axe takes a slot of its own.
class ItemPickupTest : public ::testing::Test {
 protected:
  // The scene's world owns the object, so the returned reference is good only until the pickup is
  // used up and a frame has passed. Tests that look at it later hold a `Ref` to the object
  // instead.
  ItemPickup& Pickup(std::shared_ptr<SavableItem> item, PickupMethod method = PickupMethod::OnInteract) {
    ItemPickup& pickup = scene.world.Create("Pickup").AddComponent<ItemPickup>();
    pickup.m_PickupMethod = method;
    pickup.SetItemToAdd(std::move(item));
    return pickup;
  }
  ManyItemsPickup& Bundle(std::vector<LootItem> loot) {
    ManyItemsPickup& bundle = scene.world.Create("Bundle").AddComponent<ManyItemsPickup>();
    bundle.m_Loot = std::move(loot);
    return bundle;
  }
  // Fills from the first slot on and leaves the slots past the end of the list as they were, so
  // two items keep the third slot free. Pass no more items than the pocket has slots.
  void FillPocket(std::vector<std::shared_ptr<SavableItem>> items) {
    for (size_t i = 0; i < items.size(); ++i) scene.pocket->ItemHolders()[i]->SetItem(items[i]);
  }

  LootScene scene;
};

TEST_F(ItemPickupTest, AWholeStackIsTakenAnnouncedOnceAndThePickupGoesAtOnce) {
  ItemPickup& pickup = Pickup(scene.Item("Stone", 3));
  const Ref<GameObject> object(&pickup.Object());
  // The player has to be aiming at the pickup beforehand, or the check that the target is cleared
  // would prove nothing.
  scene.player->RaycastData.Set(std::make_shared<const RaycastData>(pickup, RaycastHit{}));
  EXPECT_EQ(pickup.Pickup(*scene.inventory, scene.player), 3);
  EXPECT_EQ(scene.Pocket(), "Stone 3 | - | -");
  EXPECT_EQ(scene.hud->pushed, std::vector<std::string>{"Picked up Stone x 3"});
  EXPECT_EQ(scene.hud->heights, std::vector<float>{16});
  EXPECT_EQ(scene.player->RaycastData.Get(), nullptr) << "the player's target is cleared at once";
  // Going away takes two stages: the object is switched off within the call, and is destroyed by
  // the time the next frame has run. That is why it can still be asked for its state here.
  EXPECT_FALSE(object->ActiveSelf());
  scene.world.Step();
  EXPECT_FALSE(object.Get());
}

TEST_F(ItemPickupTest, APartialFitKeepsTheRestInThePickupAndSaysSo) {
  // The only room is one more Stone on the stack of 4, as the axes block the other slots: of the 3
  // offered, 1 goes in and 2 stay.
  FillPocket({scene.Item("Stone", 4), scene.Item("Axe"), scene.Item("Axe")});
  ItemPickup& pickup = Pickup(scene.Item("Stone", 3));
  const Ref<GameObject> object(&pickup.Object());
  EXPECT_EQ(pickup.Pickup(*scene.inventory, scene.player), 1);
  EXPECT_EQ(scene.Pocket(), "Stone 5 | Axe | Axe");
  ASSERT_NE(pickup.ItemToAdd(), nullptr);
  EXPECT_EQ(pickup.ItemToAdd()->CurrentInStack(), 2);
  EXPECT_EQ(scene.hud->pushed, std::vector<std::string>{"Picked up Stone x 1; 2 left: your inventory is full"});
  scene.world.Step();
  ASSERT_TRUE(object.Get());
  EXPECT_TRUE(object->ActiveSelf());

  // Room again: the rest comes in and the pickup goes.
  scene.pocket->ItemHolders()[1]->SetItem(nullptr);
  // The first stack is already full at 5, so the remaining 2 start a new stack in the slot just
  // emptied.
  EXPECT_EQ(pickup.Pickup(*scene.inventory, scene.player), 2);
  EXPECT_EQ(scene.Pocket(), "Stone 5 | Stone 2 | Axe");
  scene.world.Step();
  EXPECT_FALSE(object.Get());
}

TEST_F(ItemPickupTest, AFullInventoryLeavesThePickupWholeWithTheFullMessage) {
  FillPocket({scene.Item("Axe"), scene.Item("Axe"), scene.Item("Axe")});
  ItemPickup& pickup = Pickup(scene.Item("Stone", 3));
  EXPECT_EQ(pickup.Pickup(*scene.inventory, scene.player), 0);
  EXPECT_EQ(pickup.ItemToAdd()->CurrentInStack(), 3);
  EXPECT_EQ(scene.hud->pushed, std::vector<std::string>{"Your inventory is full."});
}

TEST_F(ItemPickupTest, AWalkOverPickupIsNotTakenByInteraction) {
  ItemPickup& pickup = Pickup(scene.Item("Stone", 2), PickupMethod::WalkOver);
  // The refusal is silent: 0 comes back as with a full inventory, but no message is pushed.
  EXPECT_EQ(pickup.Pickup(*scene.inventory, scene.player), 0);
  EXPECT_EQ(scene.Pocket(), "- | - | -");
  EXPECT_TRUE(scene.hud->pushed.empty());
}

TEST_F(ItemPickupTest, ThePickupsDefaultItemIsMadeFromTheDatabase) {
  GameObject& object = scene.world.Create("Default");
  // The object is kept inactive while the fields are filled in, because the default item is made
  // on activation; the checks below run without a frame in between.
  object.SetActive(false);
  ItemPickup& pickup = object.AddComponent<ItemPickup>();
  pickup.m_DefaultItem = "Stone";
  pickup.m_DefaultAmount = 2;
  object.SetActive(true);
  ASSERT_NE(pickup.ItemToAdd(), nullptr);
  EXPECT_EQ(pickup.PickupItemName(), "Stone");
  EXPECT_EQ(pickup.ItemToAdd()->CurrentInStack(), 2);
}

TEST_F(ItemPickupTest, ABundleWithCertainEntriesGivesOneOfEachWithOneLinePerEntry) {
  ManyItemsPickup& bundle = Bundle({{"Stone", 1, 1, 1}, {"Axe", 1, 1, 1}, {"Stone", 1, 1, 1}});
  const Ref<GameObject> object(&bundle.Object());
  EXPECT_EQ(bundle.Pickup(*scene.inventory, scene.player), 3);
  EXPECT_EQ(scene.Pocket(), "Stone 2 | Axe | -");
  // The lines follow the bundle's entries, not the slots: the two Stones share one stack but are
  // announced separately.
  EXPECT_EQ(scene.hud->pushed, (std::vector<std::string>{"Picked up Stone x 1", AxeLine(), "Picked up Stone x 1"}));
  scene.world.Step();
  EXPECT_FALSE(object.Get());
}

TEST_F(ItemPickupTest, ABundleAnnouncesAndGivesUpOnlyWhatReallyWentIn) {
  FillPocket({scene.Item("Axe"), scene.Item("Axe")});
  // The first number is the chance, so the Stone with 0 can't come up. The two certain axes
  // compete for the one free slot.
  ManyItemsPickup& bundle = Bundle({{"Axe", 1, 1, 1}, {"Axe", 1, 1, 1}, {"Stone", 0, 1, 1}});
  const Ref<GameObject> object(&bundle.Object());
  EXPECT_EQ(bundle.Pickup(*scene.inventory, scene.player), 1);
  EXPECT_EQ(scene.Pocket(), "Axe | Axe | Axe");
  EXPECT_EQ(scene.hud->pushed, (std::vector<std::string>{AxeLine(), "Your inventory is full."}));
  // The axe that did not fit stays in the bundle; the stone failed its roll and is gone.
  ASSERT_EQ(bundle.m_Loot.size(), 1u);
  EXPECT_EQ(bundle.m_Loot[0].m_ItemName, "Axe");
  scene.world.Step();
  ASSERT_TRUE(object.Get());
  EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(ItemPickupTest, ADroppedItemLandsAheadOfTheDropperAndComesBackAsTheSameItem) {
  GameObject& dropper = scene.world.Create("Dropper");
  dropper.GetTransform().SetPosition({2, 0, 3});
  auto axe = scene.Item("Axe");
  // A durability set by hand marks this very axe, so a new one made from the database would show
  // up in the last check.
  LootScene::SetDurability(*axe, 6.5f);
  ItemPickup* pickup = ItemPickup::SpawnInFrontOf(scene.world.GetWorld(), axe, dropper.GetTransform());
  ASSERT_NE(pickup, nullptr);
  const Vector3 at = pickup->GetTransform().Position();
  const Vector3 expected = Vector3(2, 0, 3) + dropper.GetTransform().Forward() * ItemPickup::DROP_DISTANCE;
  EXPECT_NEAR(at.x, expected.x, 1e-4f);
  EXPECT_NEAR(at.z, expected.z, 1e-4f);
  // Pointers are compared, here and after the pickup, since an equal copy would not do.
  EXPECT_EQ(pickup->ItemToAddPtr(), axe);

  scene.world.Step();
  EXPECT_EQ(pickup->Pickup(*scene.inventory, scene.player), 1);
  EXPECT_EQ(scene.pocket->ItemHolders()[0]->CurrentItem(), axe);
  EXPECT_FLOAT_EQ(LootScene::Durability(*axe), 6.5f);
}

TEST_F(ItemPickupTest, TheStatsUpdaterGivesTheBundleTheRewardsOfItsMineableRecordAfterTheFirstFrame) {
  auto& mineables = AppModel::GameState().MineableConfig().mineables;
  // The records belong to the game state shared through `AppModel`, so they are copied here and
  // put back at the end for the tests that follow.
  const auto kept = mineables;
  mineables = {{"Heap", 0, 0, {{"Stone", 2, 0.5f}, {"Axe", 1, 1}}}};
  GameObject& object = scene.world.Create("Heap");
  ManyItemsPickup& bundle = object.AddComponent<ManyItemsPickup>();
  auto& updater = object.AddComponent<ManyItemsPickUpStatsUpdater>();
  // The name can be set after the component is added because the record is applied only once a
  // frame runs; until then the bundle stays empty.
  updater._name = "Heap";
  EXPECT_TRUE(bundle.m_Loot.empty());
  scene.world.Step();
  EXPECT_TRUE(updater.Applied());
  ASSERT_EQ(bundle.m_Loot.size(), 2u);
  EXPECT_EQ(bundle.m_Loot[0].m_ItemName, "Stone");
  EXPECT_EQ(bundle.m_Loot[0].m_MinAmount, 2);
  // A record holds a single amount, which becomes both ends of the range: Stone's 2 gives a
  // minimum and a maximum of 2, and its chance of 0.5 is carried over unrolled.
  EXPECT_EQ(bundle.m_Loot[0].m_MaxAmount, 2);
  EXPECT_FLOAT_EQ(bundle.m_Loot[0].m_SpawnChance, 0.5f);
  EXPECT_EQ(bundle.m_Loot[1].m_ItemName, "Axe");

  testing::LogCapture log;
  GameObject& other = scene.world.Create("Other");
  ManyItemsPickup& unknown = other.AddComponent<ManyItemsPickup>();
  // A name without a record leaves the loot empty and is named in a warning.
  other.AddComponent<ManyItemsPickUpStatsUpdater>()._name = "NoSuchRecord";
  scene.world.Step();
  EXPECT_TRUE(unknown.m_Loot.empty());
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "NoSuchRecord"));
  mineables = kept;
}

}  // namespace
}  // namespace drovanel
