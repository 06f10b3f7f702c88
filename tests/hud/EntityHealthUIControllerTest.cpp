/*
 * Checks the window that shows the name and health of the creature the player looks at or aims at.
 * The tests change the view, the aim or a creature's health and mostly read the widgets at once,
 * because the controller responds to the change itself; frames are stepped only to let the
 * flashing amount run out. A recurring rule is that only the creature now shown may affect the
 * window, so the earlier one must be let go of when the target changes.
 */
#include "hud/EntityHealthUIController.h"

#include <gtest/gtest.h>

#include "hud/HudTargets.h"
#include "platform/localization/Localization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LookAt;

// The player, two creatures of 100 health with hit boxes, and the health window: a panel with
// the name, the bar and the flashing amount, opened by a controller on an object always active.
class EntityHealthUIControllerTest : public ::testing::Test {
 protected:
  EntityHealthUIControllerTest() {
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& hud = world.Create("Hud");
    GameObject& panel = world.Create("TargetHealth", &hud);
    window = &panel.AddComponent<UIWindow>();
    bar = &world.Create("Bar", &panel).AddComponent<Image>();
    name = &world.Create("Name", &panel).AddComponent<Label>();
    amount = &world.Create("Amount", &panel).AddComponent<Label>();
    // Sits on the HUD object and not on the panel it opens, so it does not depend on the panel
    // being active.
    controller = &hud.AddComponent<EntityHealthUIController>();
    controller->SetWidgets(window, bar, name, amount);
    raptor = testing::MakeCreature(world, "Raptor");
    boar = testing::MakeCreature(world, "Boar");
    world.Step();
  }
  // Lowers the health directly, without a damage request, so the amount shown comes from the
  // change in the value.
  void Hurt(const testing::Creature& c, float by) { c.hub->Health.SetCurrent(c.hub->Health.Current() - by); }
  bool AmountShown() const { return amount->Object().ActiveSelf(); }

  testing::TestWorld world;
  PlayerEventHandler* player = nullptr;
  UIWindow* window = nullptr;
  Image* bar = nullptr;
  Label* name = nullptr;
  Label* amount = nullptr;
  EntityHealthUIController* controller = nullptr;
  testing::Creature raptor;
  testing::Creature boar;
};

TEST_F(EntityHealthUIControllerTest, ACreatureInViewShowsItsNameAndHealth) {
  EXPECT_FALSE(window->IsOpen());
  // Hurt before it is seen: the bar must start from the present health, 60 / 100 = 0.6, with no
  // amount flashing.
  Hurt(raptor, 40);
  LookAt(*player, raptor.hitBox);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(EntityHealthUIController::I(), controller);
  EXPECT_EQ(name->Text(), GetName("Raptor"));
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);
  EXPECT_FALSE(AmountShown());  // coming into view is no change
  LookAt(*player, nullptr);
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(EntityHealthUIControllerTest, ALossFlashesItsAmountForHalfASecondAndShortensTheBar) {
  LookAt(*player, raptor.hitBox);
  Hurt(raptor, 12.5f);
  EXPECT_EQ(amount->Text(), "-12.5");
  // 100 - 12.5 leaves 87.5 of 100, a fill of 0.875.
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.875f);
  world.Step(27);  // 0.45 s
  EXPECT_TRUE(AmountShown());
  world.Step(6);  // 0.55 s
  EXPECT_FALSE(AmountShown());
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.875f);
  EXPECT_TRUE(window->IsOpen());
}

TEST_F(EntityHealthUIControllerTest, ANewChangeRestartsTheFlash) {
  LookAt(*player, raptor.hitBox);
  Hurt(raptor, 5);
  world.Step(24);  // 0.4 s
  Hurt(raptor, 3);
  // The new amount replaces the old one; the two are not added up to -8.
  EXPECT_EQ(amount->Text(), "-3");
  world.Step(24);  // 0.8 s after the first, 0.4 s after the second
  EXPECT_TRUE(AmountShown());
  // This makes 33 frames, or 0.55 s, since the second change. At the previous check the first
  // flash's half second was long over, so only a restarted timer could have kept the amount
  // visible.
  world.Step(9);
  EXPECT_FALSE(AmountShown());
}

TEST_F(EntityHealthUIControllerTest, AfterTurningToAnotherCreatureOnlyItsChangesShow) {
  LookAt(*player, raptor.hitBox);
  LookAt(*player, boar.hitBox);
  EXPECT_EQ(name->Text(), GetName("Boar"));
  // The raptor is no longer shown, so its loss must neither flash nor touch the boar's full bar.
  Hurt(raptor, 30);
  EXPECT_FALSE(AmountShown());
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
  Hurt(boar, 20);
  EXPECT_EQ(amount->Text(), "-20");
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
  EXPECT_EQ(controller->ObservedEntity(), boar.hub);
}

TEST_F(EntityHealthUIControllerTest, SomethingWithoutHealthInViewClosesTheWindow) {
  LookAt(*player, raptor.hitBox);
  Hurt(raptor, 10);
  // The rock can be used but carries no vitals, so the controller has nothing to observe and must
  // also drop the raptor.
  auto& rock = world.Create("Rock").AddComponent<testing::FakeUsable>();
  LookAt(*player, &rock);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(AmountShown());
  EXPECT_EQ(controller->ObservedEntity(), nullptr);
  Hurt(raptor, 10);  // no longer followed
  EXPECT_FALSE(AmountShown());
}

TEST_F(EntityHealthUIControllerTest, WhileAimingTheAimTargetIsShownAndStoppingClosesIt) {
  player->AimTarget.Set(boar.hitBox);  // not aiming: ignored
  EXPECT_FALSE(window->IsOpen());
  // Cleared first, so that setting the same hit box once the aim has started is again a change.
  player->AimTarget.Set(nullptr);
  player->Aim.ForceStart();
  player->AimTarget.Set(boar.hitBox);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(name->Text(), GetName("Boar"));
  Hurt(boar, 7.25f);
  EXPECT_EQ(amount->Text(), "-7.3");
  player->Aim.ForceStop();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(AmountShown());
}

TEST_F(EntityHealthUIControllerTest, ACreatureDestroyedWhileShownLeavesTheWindowSafe) {
  LookAt(*player, raptor.hitBox);
  // The hit box is a child of this object and goes with it. The controller is still observing the
  // raptor at this point, so turning to the boar has to cope with an observed entity that is gone.
  raptor.hub->Object().Destroy();
  world.Step();
  LookAt(*player, boar.hitBox);
  Hurt(boar, 1);
  EXPECT_EQ(amount->Text(), "-1");
  LookAt(*player, nullptr);
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(EntityHealthUIControllerTest, AnEntityWithoutMaximumHealthShowsAnEmptyBar) {
  // Dividing by a maximum of 0 gives no usable fill, so the bar is expected to read empty.
  raptor.hub->Health.SetMaxHealth(0);
  LookAt(*player, raptor.hitBox);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.f);
}

TEST(EntityHealthUIControllerFormat, ChangesReadWithAtMostOneDecimal) {
  // Whole results lose the decimal, so 2.96 rounds to "3" and 0.04 to "0". A tie goes away from
  // zero: -7.25 gives "-7.3", where rounding to even would give "-7.2". Large values are written
  // out without an exponent.
  const struct {
    float change;
    const char* text;
  } cases[] = {{-12.5f, "-12.5"}, {-12, "-12"},          {30, "30"}, {0.04f, "0"}, {-7.25f, "-7.3"},
               {2.96f, "3"},      {-1e9f, "-1000000000"}};
  for (const auto& c : cases) EXPECT_EQ(EntityHealthUIController::FormatChange(c.change), c.text) << c.change;
}

TEST(EntityHealthUIControllerWithoutWindow, SaysSoOnce) {
  testing::TestWorld world;
  testing::LogCapture log;
  world.Create("Player").AddComponent<PlayerEventHandler>();
  world.Create("Hud").AddComponent<EntityHealthUIController>();
  // Three frames, so a message repeated on each frame would be counted more than once.
  world.Step(3);
  EXPECT_EQ(log.CountContaining("no window assigned"), 1u);
}

}  // namespace
}  // namespace drovanel
