/*
 * Checks that the bar turns one chosen vital of the player into an image fill between 0 and 1. The
 * fixture builds a player, a HUD object and a fill image; a test sets vitals on the player, steps
 * the world so that the bar refreshes, then reads the image or the bar's own Shown value.
 */
#include "hud/VitalsBar.h"

#include <gtest/gtest.h>

#include <limits>

#include "entities/PlayerEventHandler.h"
#include "platform/ui/Image.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class VitalsBarTest : public ::testing::Test {
 protected:
  VitalsBarTest() {
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& hud = world.Create("HUD");
    fill = &world.Create("Fill", &hud).AddComponent<Image>();
    // Starting full means that a later reading of 0 has to come from the bar writing it.
    fill->SetFillAmount(1);
    bar = &hud.AddComponent<VitalsBar>();
    bar->SetFill(fill);
  }
  testing::TestWorld world;
  PlayerEventHandler* player = nullptr;
  Image* fill = nullptr;
  VitalsBar* bar = nullptr;
};

TEST_F(VitalsBarTest, EachVitalFillsItsBarAsAFractionOfItsMaximum) {
  // Health is divided by its own maximum, 50 / 200 = 0.25; the other three come out as value /
  // 100, so 80 reads 0.8.
  player->Health.SetMaxHealth(200);
  player->Health.SetCurrent(50);
  player->Stamina.Set(80);
  player->Thirst.Set(30);
  player->Hunger.Set(0);
  const struct {
    const char* vital;
    float shown;
  } cases[] = {{"Health", 0.25f}, {"Stamina", 0.8f}, {"Thirst", 0.3f}, {"Hunger", 0.f}};
  for (const auto& c : cases) {
    bar->SetVital(c.vital);
    world.Step();
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.shown) << c.vital;
  }
}

TEST_F(VitalsBarTest, FollowsTheValueAndStaysWithinTheBar) {
  bar->SetVital("Stamina");
  player->Stamina.Set(40);
  world.Step();
  EXPECT_FLOAT_EQ(bar->Shown(), 0.4f);
  // Unclamped, 140 would read 1.4 and the -5 below -0.05.
  player->Stamina.Set(140);
  world.Step();
  EXPECT_FLOAT_EQ(bar->Shown(), 1.f);
  player->Stamina.Set(-5);
  world.Step();
  EXPECT_FLOAT_EQ(bar->Shown(), 0.f);
}

TEST_F(VitalsBarTest, AZeroMaximumHealthReadsEmptyNotNaN) {
  player->Health.SetMaxHealth(0);
  world.Step();
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.f);
}

TEST_F(VitalsBarTest, AnUnknownVitalIsReportedOnceAndReadsEmpty) {
  testing::LogCapture log;
  bar->SetVital("Mood");
  // Three frames, so a report repeated per frame would be counted three times.
  world.Step(3);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.f);
  EXPECT_EQ(log.CountContaining("unknown vital \"Mood\""), 1u);
}

}  // namespace
}  // namespace drovanel
