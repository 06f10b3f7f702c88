/*
 * Drives the manager through the player's event hub and checks what follows: which object is
 * drawn, whether attacks and aiming are let through, how the view zooms, and which item ends up in
 * hand. A change of item has two stages: the request updates EquippedItem and holsters the old
 * object at once, and a later step hides that object and draws the new one. Tests therefore step
 * the world before looking at a newly drawn object, but read the hub's values straight after a
 * request.
 */
#include "firstperson/FPManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "firstperson/FirstPersonScene.h"
#include "app/AppModel.h"
#include "platform/localization/Localization.h"
#include "services/AdController.h"
#include "storage/GameSettings.h"
#include "testkit/LogCapture.h"

namespace drovanel::testing {
namespace {

// Both halves matter: an object on its way down is disabled but still active, and a hidden one is
// neither.
bool Shown(const FPObject& object) { return object.Object().ActiveSelf() && object.IsEnabled(); }

TEST(FPManagerTest, CreatingItPutsEveryObjectAwayInHierarchyOrder) {
  FirstPersonScene s;
  ASSERT_EQ(s.manager->Objects().size(), 7u);
  // Two positions are sampled. The order matters beyond this test, because tools of equal damage
  // are ranked by it.
  EXPECT_EQ(s.manager->Objects()[0].Get(), s.bareHands);
  EXPECT_EQ(s.manager->Objects()[5].Get(), s.ironAxe);
  for (const Ref<FPObject>& object : s.manager->Objects()) {
    EXPECT_FALSE(object->Object().ActiveSelf()) << object->ObjectName();
    EXPECT_FALSE(object->IsEnabled()) << object->ObjectName();
  }
  EXPECT_EQ(s.manager->EquippedObject(), nullptr);
}

// Axe to stone without `instantly`: the axe holsters at once, and one frame after the holster
// time it is hidden and the stone drawn together.
TEST(FPManagerTest, AChangeHidesTheOldObjectAndDrawsTheNewOneTogetherAfterTheHolsterTime) {
  FirstPersonScene s;
  s.Hold("WoodAxe");
  ASSERT_TRUE(Shown(*s.woodAxe));
  const float requested = s.Now();
  ASSERT_TRUE(s.player->ChangeEquippedItem.Try(s.Item("Stone"), false));
  EXPECT_FALSE(s.woodAxe->IsEnabled());           // holstered at once
  EXPECT_TRUE(s.woodAxe->Object().ActiveSelf());  // still in view while it goes down
  EXPECT_EQ(s.player->EquippedItem.Get()->Name(), "Stone");
  ASSERT_TRUE(s.world.StepUntil([&] { return s.stone->IsEnabled(); }));
  const float drawnAfter = s.Now() - requested;
  // The draw waits for a frame past the holster time, so it comes strictly after that time and
  // less than two frames late.
  EXPECT_GT(drawnAfter, s.manager->m_HolsterTime);
  EXPECT_LT(drawnAfter, s.manager->m_HolsterTime + 2 * TestWorld::FRAME);
  EXPECT_FALSE(s.woodAxe->Object().ActiveSelf());  // hidden in the same frame
  EXPECT_TRUE(Shown(*s.stone));
  EXPECT_EQ(s.manager->EquippedObject(), s.stone);
  EXPECT_EQ(s.manager->EquippedWeapon(), nullptr);
  EXPECT_EQ(s.stone->LastDrawTime(), s.Now());
  EXPECT_EQ(s.fpCamera->FieldOfView(), static_cast<float>(s.stone->TargetFOV()));
}

TEST(FPManagerTest, AnInstantChangeHidesAndDrawsOnTheNextFrame) {
  FirstPersonScene s;
  s.Hold("WoodAxe");
  ASSERT_TRUE(s.player->ChangeEquippedItem.Try(s.Item("Club"), true));
  // Even an instant change leaves the old object in view until a step runs; only the holster wait
  // is dropped.
  EXPECT_TRUE(s.woodAxe->Object().ActiveSelf());
  s.world.Step();
  EXPECT_FALSE(s.woodAxe->Object().ActiveSelf());
  EXPECT_TRUE(Shown(*s.club));
  EXPECT_EQ(s.manager->EquippedWeapon(), s.club);
}

TEST(FPManagerTest, RequestingTheItemInHandChangesNothing) {
  FirstPersonScene s;
  const auto axe = s.Hold("WoodAxe");
  const float drawn = s.woodAxe->LastDrawTime();
  EXPECT_TRUE(s.player->ChangeEquippedItem.Try(axe, false));
  // No change may be pending, and the 40 frames that follow would expose a late redraw through a
  // new LastDrawTime.
  EXPECT_FALSE(s.manager->IsWaitingToEquip());
  s.world.Step(40);
  EXPECT_TRUE(Shown(*s.woodAxe));
  EXPECT_EQ(s.woodAxe->LastDrawTime(), drawn);
  EXPECT_EQ(s.player->EquippedItem.Get(), axe);
}

TEST(FPManagerTest, RequestingNoItemPutsFreshBareHandsInHand) {
  FirstPersonScene s;
  s.Hold("Club");
  // A null request means bare hands: the manager supplies a new BareHands item, so EquippedItem is
  // not null afterwards.
  ASSERT_TRUE(s.player->ChangeEquippedItem.Try(nullptr, true));
  const auto hands = s.player->EquippedItem.Get();
  ASSERT_NE(hands, nullptr);
  EXPECT_EQ(hands->Name(), "BareHands");
  s.world.Step();
  EXPECT_TRUE(Shown(*s.bareHands));
  EXPECT_EQ(s.bareHands->CorrespondingItem(), hands);
}

// The fault mended: an item without a first-person object used to leave the hands empty. It is
// refused, reported once per name, and the object in hand stays drawn.
TEST(FPManagerTest, AnItemWithoutAnObjectIsRefusedOnceReportedAndTheObjectInHandStays) {
  FirstPersonScene s;
  const auto club = s.Hold("Club");
  LogCapture log;
  // Two separate Wood items and both values of the instant flag lead to the same refusal; the
  // single log line shows that the report goes by name, not by item or call.
  EXPECT_FALSE(s.player->ChangeEquippedItem.Try(s.Item("Wood"), false));
  EXPECT_FALSE(s.player->ChangeEquippedItem.Try(s.Item("Wood"), true));
  s.world.Step(60);
  EXPECT_EQ(log.CountContaining("\"Wood\""), 1u);
  EXPECT_TRUE(Shown(*s.club));
  EXPECT_EQ(s.player->EquippedItem.Get(), club);
  EXPECT_EQ(s.manager->EquippedWeapon(), s.club);
}

// Each case changes one thing about a player holding the probe club and tries to attack.
struct GatingCase {
  const char* name;
  // Passed to Hold as the wait after drawing: 0.8 s lies beyond the club's draw time and 0.5 s
  // within it.
  float secondsAfterDraw;
  std::function<void(FirstPersonScene&, GameObject& ladder)> setUp;
  bool attacks;
};

TEST(FPManagerTest, AttacksAreRefusedNearLaddersObjectsWhileRunningWithTheInventoryOpenOrJustDrawn) {
  const GatingCase cases[] = {
      {"ready", 0.8f, [](FirstPersonScene&, GameObject&) {}, true},
      {"within the draw time", 0.5f, [](FirstPersonScene&, GameObject&) {}, false},
      {"running", 0.8f, [](FirstPersonScene& s, GameObject&) { s.player->Run.ForceStart(); }, false},
      {"inventory open", 0.8f,
       [](FirstPersonScene& s, GameObject&) { s.controller->State.Set(InventoryState::Normal); }, false},
      {"near a ladder", 0.8f,
       [](FirstPersonScene& s, GameObject& ladder) { s.player->NearLadders.emplace_back(&ladder); }, false},
      {"close to an object, weapon blocked", 0.8f,
       [](FirstPersonScene& s, GameObject&) {
         // Closeness blocks only a weapon with this flag off; the next case has the same
         // closeness, leaves the flag alone and attacks.
         s.club->SetUseWhileNearObjects(false);
         s.player->IsCloseToAnObject.Set(true);
       },
       false},
      {"close to an object, weapon usable there", 0.8f,
       [](FirstPersonScene& s, GameObject&) { s.player->IsCloseToAnObject.Set(true); }, true},
      {"another item on its way", 0.8f,
       [](FirstPersonScene& s, GameObject&) { s.player->ChangeEquippedItem.Try(s.Item("Stone"), false); }, false},
  };
  for (const GatingCase& c : cases) {
    // A new scene per case keeps one case's running, ladder or pending change out of the next.
    FirstPersonScene s;
    GameObject& ladder = s.world.Create("Ladder");
    s.Hold("Club", c.secondsAfterDraw);
    c.setUp(s, ladder);
    EXPECT_EQ(s.player->AttackOnce.Try(), c.attacks) << c.name;
    // Tried at the same instant as the single attack. The probe club is expected to take both, so
    // a ready player reaches it once by each route and a blocked one by neither.
    EXPECT_EQ(s.player->AttackContinuously.Try(), c.attacks) << c.name;
    EXPECT_EQ(s.club->onceCalls, c.attacks ? 1 : 0) << c.name;
    EXPECT_EQ(s.club->continuousCalls, c.attacks ? 1 : 0) << c.name;
  }
}

TEST(FPManagerTest, AimingAFirearmZoomsAt30DegreesASecondAndStoppingZoomsBack) {
  FirstPersonScene s;
  s.Hold("Rifle");
  ASSERT_TRUE(s.player->Aim.TryStart());
  EXPECT_FLOAT_EQ(s.player->MovementSpeedFactor.Get(), 0.6f);
  // From 75 to 45 at 30 degrees a second takes 1 s, so half a second gives 75 - 15 = 60. The
  // tolerance of 0.6 degrees is 0.02 s of zoom, which covers frame rounding.
  s.Wait(0.5f);
  EXPECT_NEAR(s.worldCamera->FieldOfView(), 60, 0.6f);
  // 1.05 s in all is past the end of the zoom, where the view must rest on exactly 45 and not
  // overshoot.
  s.Wait(0.55f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 45);
  EXPECT_FALSE(s.manager->IsSettingFOV());

  s.player->Aim.ForceStop();
  EXPECT_FLOAT_EQ(s.player->MovementSpeedFactor.Get(), 1);
  s.Wait(0.5f);
  EXPECT_NEAR(s.worldCamera->FieldOfView(), 60, 0.6f);
  s.Wait(0.55f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 75);
}

// The player's field of view is the view's at once, and the one aiming zooms back to.
TEST(FPManagerTest, TheFieldOfViewSettingAppliesAtOnceAndIsWhereAimingReturns) {
  FirstPersonScene s;
  s.Hold("Rifle");
  GameSettings::Get().SetNumber(Setting::FieldOfView, 90);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 90);
  ASSERT_TRUE(s.player->Aim.TryStart());
  // 90 to 45 takes 1.5 s at the same rate, and the way back from 45 to 60 below takes 0.5 s, so
  // each wait is a little longer than its zoom.
  s.Wait(1.6f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 45);
  // Changed while aiming: the zoom holds, and stopping goes back to the new one.
  GameSettings::Get().SetNumber(Setting::FieldOfView, 60);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 45);
  s.player->Aim.ForceStop();
  s.Wait(0.55f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 60);
}

TEST(FPManagerTest, AimingWithoutAFirearmSlowsButDoesNotZoomAndStoppingReturnsToTheNormalView) {
  FirstPersonScene s;
  // 50 is neither the normal 75 nor the aiming 45, so a zoom in either direction would show. The
  // return to 75 covers 25 degrees, about 0.83 s, within the 1.1 s waited below.
  s.worldCamera->SetFieldOfView(50);
  s.Hold("Club");
  ASSERT_TRUE(s.player->Aim.TryStart());
  s.Wait(0.3f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 50);
  EXPECT_FLOAT_EQ(s.player->MovementSpeedFactor.Get(), 0.6f);
  s.player->Aim.ForceStop();
  s.Wait(1.1f);
  EXPECT_EQ(s.worldCamera->FieldOfView(), 75);
}

TEST(FPManagerTest, AimIsRefusedJustAfterDrawingAndStoppedWhenABlockedWeaponComesCloseToAnObject) {
  FirstPersonScene s;
  s.Hold("Club", 0.3f);
  EXPECT_FALSE(s.player->Aim.TryStart());
  // 0.3 + 0.5 = 0.8 s after the draw, which is long enough for aiming to be accepted.
  s.Wait(0.5f);
  s.club->SetUseWhileNearObjects(false);
  ASSERT_TRUE(s.player->Aim.TryStart());
  // No step runs after this: the change of value itself must end the aim.
  s.player->IsCloseToAnObject.Set(true);
  EXPECT_FALSE(s.player->Aim.Active());
}

TEST(FPManagerTest, TheRightToolIsTheMostDamagingOneCarried) {
  FirstPersonScene s;
  // The weaker axe gets the first slot, so taking the first match would give the wrong holder.
  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  s.bag->ItemHolders()[1]->SetItem(s.Item("IronAxe"));
  EXPECT_EQ(s.manager->GetRightTool(ToolPurpose::CutWood), s.bag->ItemHolders()[1]);
  EXPECT_EQ(s.manager->GetRightTool(ToolPurpose::BreakRocks), nullptr);

  s.bag->ItemHolders()[0]->SetItem(nullptr);
  s.bag->ItemHolders()[1]->SetItem(nullptr);
  s.pocket->ItemHolders()[2]->SetItem(s.Item("WoodAxe"));
  EXPECT_EQ(s.manager->GetRightTool(ToolPurpose::CutWood), s.pocket->ItemHolders()[2]);
}

// The fault mended: the sort's comparison never reported equality, so equal tools came out in
// no defined order (and std::sort may misbehave). Ties now keep the objects' order, and a damage
// that is not a number ranks last instead of breaking the ordering.
TEST(FPManagerTest, ToolsOfEqualDamageKeepTheirObjectOrder) {
  FirstPersonScene s;
  // Gives the iron axe the wood axe's damage, so only the order of the objects can separate them.
  s.ironAxe->SetTuning(0.5f, 0.85f, 10, 15);
  EXPECT_EQ(s.manager->GetToolNames(ToolPurpose::CutWood), (std::vector<std::string>{"WoodAxe", "IronAxe"}));
  // With the axes in different containers, the answer must follow the tool ranking: the wood axe
  // ranks first, so its bag slot wins over the iron axe in the pocket.
  s.pocket->ItemHolders()[0]->SetItem(s.Item("IronAxe"));
  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  EXPECT_EQ(s.manager->GetRightTool(ToolPurpose::CutWood), s.bag->ItemHolders()[0]);

  s.woodAxe->SetTuning(0.5f, 0.85f, std::numeric_limits<float>::quiet_NaN(), 15);
  EXPECT_EQ(s.manager->GetToolNames(ToolPurpose::CutWood), (std::vector<std::string>{"IronAxe", "WoodAxe"}));
}

TEST(FPManagerTest, ABrokenToolTakenFromTheBagForMiningIsRemovedAndThePreviousItemComesBack) {
  FirstPersonScene s;
  const auto club = s.Hold("Club");
  const std::shared_ptr<ItemHolder> bagHolder = s.bag->ItemHolders()[1];
  bagHolder->SetItem(s.Item("WoodAxe"));
  // What a mineable does when the interaction starts: the tool from the bag into the hand.
  s.player->EquippedItemChanged.Set(true);
  s.character->UpdateMainTool(bagHolder->CurrentItem(), false);
  s.player->MineableTool.Set(bagHolder);
  s.player->Interact.ForceStart();
  // One second lets the axe be drawn and its draw time pass, since aiming is refused before that.
  s.Wait(1);
  ASSERT_TRUE(s.player->Aim.TryStart());

  ASSERT_TRUE(s.player->DestroyEquippedItem.Try());
  EXPECT_FALSE(bagHolder->HasItem());
  EXPECT_EQ(s.player->EquippedItem.Get(), club);
  EXPECT_FALSE(s.player->EquippedItemChanged.Get());
  EXPECT_FALSE(s.player->Interact.Active());
  EXPECT_FALSE(s.player->Aim.Active());
  EXPECT_EQ(s.player->MineableTool.Get(), nullptr);  // cleared when the interaction ended
  std::string expected = Localize("ToolBrokenKey");
  // The localized template has its {0} replaced by the item's localized name; a template without
  // {0} is compared as it stands.
  if (const size_t at = expected.find("{0}"); at != std::string::npos) expected.replace(at, 3, GetName("WoodAxe"));
  ASSERT_EQ(s.messages->shown.size(), 1u);
  EXPECT_EQ(s.messages->shown[0], expected);
  EXPECT_TRUE(s.messages->replaced[0]);
}

TEST(FPManagerTest, ABrokenToolInTheMainToolSlotStaysThereAndTheHandsAreEmptied) {
  FirstPersonScene s;
  s.Hold("WoodAxe");
  const std::shared_ptr<ItemHolder> mainHolder = s.mainTool->ItemHolders()[0];
  mainHolder->SetItem(s.player->EquippedItem.Get());
  // Here the tool's holder is the main slot and EquippedItemChanged was not set, so no earlier
  // item comes back and the hands end up bare.
  s.player->MineableTool.Set(mainHolder);
  ASSERT_TRUE(s.player->DestroyEquippedItem.Try());
  EXPECT_EQ(s.character->mainToolCalls.back(), "none");
  EXPECT_EQ(s.player->EquippedItem.Get()->Name(), "BareHands");
  s.world.Step();
  EXPECT_TRUE(Shown(*s.bareHands));
}

TEST(FPManagerTest, AQuickToolSlotSwapsWithTheItemInHand) {
  FirstPersonScene s;
  const auto club = s.Hold("Club");
  const auto axe = s.Item("WoodAxe");
  s.secondTool->ItemHolders()[0]->SetItem(axe);
  // The axe goes from the slot to the hand and the club takes its place in the slot, so neither
  // item is lost.
  ASSERT_TRUE(s.player->AdditionalTool.Try(std::string("Second Tool")));
  EXPECT_EQ(s.player->EquippedItem.Get(), axe);
  EXPECT_EQ(s.secondTool->ItemHolders()[0]->CurrentItem(), club);
  EXPECT_FALSE(s.player->AdditionalTool.Try(std::string("Pocket Tool")));  // empty slot
}

TEST(FPManagerTest, OpeningTheBuildingPlanHoldsItAsksForTheInterstitialAndClosingBringsThePreviousItemBack) {
  FirstPersonScene s;
  LogCapture log;  // nobody guards the placement yet: starting it is only a warning
  const auto club = s.Hold("Club");
  // The request list belongs to the application and may already hold entries, so the test counts
  // from here.
  const size_t adsBefore = AppModel::AdController().InterstitialRequests().size();
  ASSERT_TRUE(s.player->OpenBuildingPlan.Try(true));
  EXPECT_TRUE(s.player->EquippedItemChanged.Get());
  EXPECT_EQ(s.player->EquippedItem.Get()->Name(), "BuildingPlan");
  EXPECT_FALSE(s.mainTool->ItemHolders()[0]->HasItem());  // the slot is not updated for the plan
  const auto& ads = AppModel::AdController().InterstitialRequests();
  ASSERT_EQ(ads.size(), adsBefore + 1);
  EXPECT_EQ(ads.back(), AdTags::BuildingOpen);

  ASSERT_TRUE(s.player->OpenBuildingPlan.Try(false));
  EXPECT_FALSE(s.player->EquippedItemChanged.Get());
  EXPECT_EQ(s.player->EquippedItem.Get(), club);
}

TEST(FPManagerTest, AfterSleepingTheObjectInHandIsDrawnAgain) {
  FirstPersonScene s;
  s.Hold("Club");
  const float drawn = s.club->LastDrawTime();
  s.player->Sleep.ForceStart();
  // Time has to move on: a redraw at the same instant would leave LastDrawTime equal, and the
  // comparison below would fail.
  s.Wait(0.5f);
  s.player->Sleep.ForceStop();
  EXPECT_GT(s.club->LastDrawTime(), drawn);
  EXPECT_TRUE(Shown(*s.club));
}

}  // namespace
}  // namespace drovanel::testing
