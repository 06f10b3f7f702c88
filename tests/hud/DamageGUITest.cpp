/*
 * Sends health changes through the player's handler and checks the two parts of the damage
 * overlay: the blood picture, whose strength follows the loss, and the arrow that points to where
 * the blow came from. Each part has its own fader, and the tests step the world to run the fades
 * and then read alpha, angle and position. A blow without a point starts only the blood, and
 * healing starts neither.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "hud/DamageGUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The player at the origin looking along +Z, whose every health request is approved, and the
// overlay with its blood picture and direction arrow.
class DamageGUITest : public ::testing::Test {
 protected:
  DamageGUITest() {
    GameObject& playerObject = world.Create("Player");
    player = &playerObject.AddComponent<PlayerEventHandler>();
    // A health request has to be approved to take effect, so without this the blows in the tests
    // would not reach the overlay.
    player->ChangeHealth.SetTryer([](const HealthEventData&) { return true; });
    player->LookDirection.Set(Vector3(0, 0, 1));
    GameObject& hud = world.Create("HUD");
    blood = &world.Create("Blood", &hud).AddComponent<Image>();
    // Both pictures start fully transparent, so any alpha seen later comes from a fade.
    blood->SetColor(Color{0.6f, 0, 0, 0});
    GameObject& arrowObject = world.Create("Arrow", &hud);
    arrowRect = &arrowObject.AddComponent<RectTransform>();
    arrow = &arrowObject.AddComponent<Image>();
    arrow->SetColor(Color{1, 1, 1, 0});
    gui = &hud.AddComponent<DamageGUI>();
    gui->BloodScreenFader().m_Image = blood;
    gui->BloodScreenFader().m_FadeOutPause = 0.5f;
    gui->IndicatorFader().m_Image = arrow;
    gui->SetIndicator(arrowRect);
    world.Step();
  }
  // The highest alpha `image` reaches while its cycle runs.
  float Peak(Image* image, ImageFader& fader) {
    // Steps until the fader stops, with 1200 frames (20 s) as a limit so that a fade that never
    // ends cannot hang the test. Afterwards the cycle is over, so the next blow starts afresh.
    float peak = image->GetColor().a;
    for (int i = 0; i < 1200 && fader.Fading(); ++i) {
      world.Step();
      peak = std::max(peak, image->GetColor().a);
    }
    return peak;
  }
  void HitFrom(const Vector3& point, float delta = -10) {
    player->ChangeHealth.Try(HealthEventData(delta, {}, point, Vector3(0.0f)));
  }

  testing::TestWorld world;
  PlayerEventHandler* player = nullptr;
  Image* blood = nullptr;
  Image* arrow = nullptr;
  RectTransform* arrowRect = nullptr;
  DamageGUI* gui = nullptr;
};

TEST_F(DamageGUITest, TheBloodFollowsTheStrengthOfTheBlow) {
  player->ChangeHealth.Try(HealthEventData(-6));
  // The alpha aimed at is the loss divided by 30: 6 / 30 = 0.2, and 15 / 30 = 0.5 below.
  EXPECT_FLOAT_EQ(Peak(blood, gui->BloodScreenFader()), 0.2f);
  player->ChangeHealth.Try(HealthEventData(-15));
  EXPECT_FLOAT_EQ(Peak(blood, gui->BloodScreenFader()), 0.5f);
  EXPECT_EQ(blood->GetColor().a, 0);
}

TEST_F(DamageGUITest, TheBloodNeverAimsBelowTheFadersMinimum) {
  gui->BloodScreenFader().m_MinAlpha = 0.35f;
  // A loss of 3 alone would give 0.1, so the minimum of 0.35 decides.
  player->ChangeHealth.Try(HealthEventData(-3));
  EXPECT_FLOAT_EQ(Peak(blood, gui->BloodScreenFader()), 0.35f);
}

TEST_F(DamageGUITest, HealingShowsNothing) {
  player->ChangeHealth.Try(HealthEventData(20));
  EXPECT_FALSE(gui->BloodScreenFader().Fading());
  EXPECT_FALSE(gui->IndicatorFader().Fading());
  world.Step(10);
  EXPECT_EQ(blood->GetColor().a, 0);
}

TEST_F(DamageGUITest, ABlowWithoutAPointShowsNoDirection) {
  player->ChangeHealth.Try(HealthEventData(-10));
  EXPECT_TRUE(gui->BloodScreenFader().Fading());
  EXPECT_FALSE(gui->IndicatorFader().Fading());
  world.Step(30);
  EXPECT_EQ(arrow->GetColor().a, 0);
}

// Where the arrow points, for blows from around the player (looking along +Z).
TEST_F(DamageGUITest, TheArrowTurnsTowardsTheSource) {
  // Positive angles turn to the left. The position is 128 * (-sin, cos) of the angle, so -90 gives
  // (128, 0). Two of the sources are above the player, yet their height must not change the
  // result.
  struct Case {
    const char* what;
    Vector3 source;
    float angle;
    Vector2 position;  // at 128 canvas units from the centre
  };
  const Case cases[] = {
      {"ahead", {0, 1, 5}, 0, {0, 128}},
      {"behind", {0, 0, -5}, 180, {0, -128}},
      {"to the right", {5, 3, 0}, -90, {128, 0}},
      {"to the left", {-5, 0, 0}, 90, {-128, 0}},
  };
  for (const Case& c : cases) {
    HitFrom(c.source);
    world.Step(2);
    EXPECT_TRUE(gui->IndicatorFader().Fading()) << c.what;
    // Straight behind may read as 180 or -180, which are the same direction, so the sign is
    // checked only for the other rows.
    EXPECT_NEAR(std::abs(gui->IndicatorAngle()), std::abs(c.angle), 1e-3) << c.what;
    if (c.angle != 180) {
      EXPECT_NEAR(gui->IndicatorAngle(), c.angle, 1e-3) << c.what;
    }
    EXPECT_NEAR(arrowRect->AnchoredPosition().x, c.position.x, 1e-2) << c.what;
    EXPECT_NEAR(arrowRect->AnchoredPosition().y, c.position.y, 1e-2) << c.what;
  }
}

TEST_F(DamageGUITest, TheArrowFollowsTheViewWhileItFades) {
  HitFrom(Vector3(0, 0, 5));
  world.Step(2);
  // No new blow follows: the angle has to go from 0 to -90 just because the view turned, so it
  // must be worked out again while the arrow is visible.
  player->LookDirection.Set(Vector3(-1, 0, 0));  // turned left: the source is now to the right
  world.Step();
  EXPECT_NEAR(gui->IndicatorAngle(), -90, 1e-3);
  EXPECT_NEAR(arrowRect->AnchoredPosition().x, 128, 1e-2);
}

}  // namespace
}  // namespace drovanel
