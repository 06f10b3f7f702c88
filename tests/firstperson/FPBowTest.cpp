/*
 * Checks a bow shot from the trigger call to its effects: an arrow in the world, an attack event,
 * one point of wear and the end of aiming. Each test builds a BowScene, which names the bow, sets
 * its arrow, steps the world once and only then draws it; the test then calls the bow directly
 * with the scene's camera. Game time stands still between steps, so calls in a row fall at the
 * same instant.
 */
#include "firstperson/FPBow.h"

#include <gtest/gtest.h>

#include "firstperson/RangedTestScene.h"
#include "firstperson/ShaftedProjectile.h"
#include "items/ItemProperty.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

struct BowScene : RangedScene {
  FPBow& bow = weaponObject.AddComponent<FPBow>();
  int attacks = 0;

  explicit BowScene(const std::string& arrow = "ArrowProjectile", float durability = 20) {
    bow.SetObjectName("WoodenBow");
    bow.SetArrowTemplate(arrow);
    bow.Attack().AddListener([this] { ++attacks; });
    world.Step(1, 0.25f);
    bow.On_Draw(Item("WoodenBow", durability));
  }
  size_t Arrows() { return world->FindObjectsOfType<ShaftedProjectile>().size(); }
};

TEST(FPBow, ShootsAnArrowAtOnceEndsTheAimAndWearsOnePoint) {
  BowScene s;
  EXPECT_FLOAT_EQ(s.bow.LaunchSpeed(), 70) << "the wooden bow's configuration";
  EXPECT_FLOAT_EQ(s.bow.MinTimeBetweenShots(), 1);
  ASSERT_TRUE(s.hub.Aim.TryStart());
  ASSERT_TRUE(s.bow.TryAttackOnce(s.camera, false));
  EXPECT_FALSE(s.hub.Aim.Active()) << "the shot ends the aim";
  EXPECT_EQ(s.Arrows(), 1u);
  EXPECT_EQ(s.attacks, 1);
  EXPECT_FLOAT_EQ(s.bow.Durability()->Float().Current(), 19);
  // No step has run since the first shot, so the 1 s cool-down refuses this one and no second
  // arrow appears.
  EXPECT_FALSE(s.bow.TryAttackOnce(s.camera, false));
  EXPECT_EQ(s.Arrows(), 1u);
}

TEST(FPBow, AimIsRefusedDuringTheCoolDownOnlyWhileTheBowIsDrawn) {
  BowScene s;
  EXPECT_TRUE(s.bow.OnTryStart_Aim());
  ASSERT_TRUE(s.bow.TryAttackOnce(s.camera, false));
  EXPECT_FALSE(s.bow.OnTryStart_Aim());
  EXPECT_FALSE(s.hub.Aim.TryStart());
  s.bow.On_Holster();
  EXPECT_TRUE(s.bow.OnTryStart_Aim());
  s.bow.On_Draw(s.Item("WoodenBow", 5));
  // Four steps of 0.25 s land exactly on the 1 s due time, since 0.25 has an exact float form; the
  // fifth, at 1.25 s, is past it. Holstering and drawing again have not cut the wait short.
  s.world.Step(4, 0.25f);
  EXPECT_FALSE(s.bow.OnTryStart_Aim()) << "at the due time itself the string is not drawn yet";
  s.world.Step(1, 0.25f);
  EXPECT_TRUE(s.bow.OnTryStart_Aim());
  EXPECT_TRUE(s.hub.Aim.TryStart());
}

TEST(FPBow, WithoutAnArrowTemplateTheShotHappensButNothingFliesAndNothingWears) {
  testing::LogCapture log;
  BowScene s("");
  EXPECT_TRUE(s.bow.TryAttackOnce(s.camera, false));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "arrow template"));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "Weapon"));
  EXPECT_EQ(s.Arrows(), 0u);
  EXPECT_EQ(s.attacks, 1);
  EXPECT_FLOAT_EQ(s.bow.Durability()->Float().Current(), 20);
}

TEST(FPBow, ABowWithOnePointLeftBreaksWithItsLastShot) {
  BowScene s("ArrowProjectile", 1);
  ASSERT_TRUE(s.bow.TryAttackOnce(s.camera, false));
  EXPECT_EQ(s.Arrows(), 1u);
  EXPECT_EQ(s.destroyRequests, 1);
}

}  // namespace
}  // namespace drovanel
