/*
 * Throws spears in a test world and checks their tuning, cool-down, aim and wear. SpearScene names
 * the spear, lets one step start it and then draws it. A successful TryAttackOnce commits the
 * throw and starts the cool-down at once, while the projectile, the loss of durability and any
 * request to destroy the item follow in a later step, after the spawn delay. Tests therefore press
 * first, step the clock and then count projectiles. The last test sets the spear's cool-down
 * beside the bow's.
 */
#include "firstperson/FPSpear.h"

#include <gtest/gtest.h>

#include "config/WeaponConfigDto.h"
#include "firstperson/FPBow.h"
#include "firstperson/RangedTestScene.h"
#include "firstperson/ShaftedProjectile.h"
#include "items/ItemProperty.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

// Frames of a quarter second keep every time stamp exact.
constexpr float QUARTER = 0.25f;

// The base class is built first, so weaponObject exists when the spear reference is initialized;
// the component belongs to that object.
struct SpearScene : RangedScene {
  FPSpear& spear = weaponObject.AddComponent<FPSpear>();
  int attacks = 0;

  explicit SpearScene(const std::string& name = "IronSpear", const std::string& projectile = "SpearProjectile",
                      float durability = 20) {
    // Name and template have to be set before the step below, because the spear looks up its
    // configuration by name when it starts. Drawing comes last, on a started spear.
    spear.SetObjectName(name);
    spear.SetSpearTemplate(projectile);
    spear.Attack().AddListener([this] { ++attacks; });
    world.Step(1, QUARTER);  // starts: configuration, Aim tryer
    spear.On_Draw(Item(name, durability));
  }
  size_t Projectiles() { return world->FindObjectsOfType<ShaftedProjectile>().size(); }
  float Durability() { return spear.Durability()->Float().Current(); }
};

// Distance 16, cool-down 1.3 and speed 40 all differ from the fallbacks 50, 1.5 and 50 in the next
// test, so a spear that missed its entry would fail here.
TEST(FPSpear, TakesItsTuningFromTheSpearConfigurationByName) {
  SpearScene s("WoodenSpear");
  EXPECT_FLOAT_EQ(s.spear.MaxDistance(), 16);
  EXPECT_FLOAT_EQ(s.spear.MinTimeBetweenThrows(), 1.3f);
  EXPECT_FLOAT_EQ(s.spear.MaxDamage(), 14);
  EXPECT_FLOAT_EQ(s.spear.MaxMasterity(), 0.35f);
  EXPECT_FLOAT_EQ(s.spear.LaunchSpeed(), 40);
}

TEST(FPSpear, WithoutAConfigurationEntryItSaysSoAndKeepsItsOwnTuning) {
  // Capture begins before the scene, since the complaint is logged while SpearScene's constructor
  // steps the world.
  testing::LogCapture log;
  SpearScene s("BoneSpear");
  EXPECT_TRUE(log.Contains(Console::Level::Error, "BoneSpear"));
  EXPECT_FLOAT_EQ(s.spear.MinTimeBetweenThrows(), 1.5f);
  EXPECT_FLOAT_EQ(s.spear.LaunchSpeed(), 50);
  EXPECT_FLOAT_EQ(s.spear.MaxDistance(), 50);
}

TEST(FPSpear, TuningThatWouldBreakThrowingIsReportedAndReplaced) {
  SpearScene s;
  // Starts after the scene, so only the Init calls are counted. It is not reset between them: two
  // errors from each call make 2 and then 4.
  testing::LogCapture log;
  SpearSetupDto dto{"IronSpear", 19, 0, 18, 0.5f, 0.001f, std::nanf("")};
  s.spear.Init(dto);
  EXPECT_EQ(log.Count(Console::Level::Error), 2u);
  EXPECT_FLOAT_EQ(s.spear.MinTimeBetweenThrows(), 1.5f) << "no cool-down would throw every frame";
  EXPECT_FLOAT_EQ(s.spear.LaunchSpeed(), 50);
  dto.spawnDelay = -1;
  dto.launchSpeed = -3;
  s.spear.Init(dto);
  EXPECT_EQ(log.Count(Console::Level::Error), 4u);
  EXPECT_FLOAT_EQ(s.spear.LaunchSpeed(), 50);
}

TEST(FPSpear, ThrowsOncePerCoolDownAndTheSpearLeavesAfterTheSpawnDelay) {
  SpearScene s;
  // Two quarter-second frames: after the first, at 0.25 s, the spear is still held, and after the
  // second, at 0.5 s, it has left.
  s.spear.SetSpawnDelay(0.5f);
  EXPECT_TRUE(s.spear.TryAttackOnce(s.camera, false));
  EXPECT_FALSE(s.spear.TryAttackOnce(s.camera, false)) << "a second press within the cool-down";
  EXPECT_EQ(s.attacks, 1);
  EXPECT_FLOAT_EQ(s.spear.NextTimeCanThrow(), s.Now() + 1.5f);
  s.world.Step(1, QUARTER);
  EXPECT_EQ(s.Projectiles(), 0u) << "still in the hand";
  s.world.Step(1, QUARTER);
  ASSERT_EQ(s.Projectiles(), 1u);
  ShaftedProjectile* thrown = s.world->FindObjectOfType<ShaftedProjectile>();
  EXPECT_TRUE(thrown->Launched());
  EXPECT_FLOAT_EQ(thrown->LaunchSpeed(), 50);
  // Of the launch speed of 50 at least 45 must run along z, which leaves room for the slant from
  // the hand toward the aim point.
  EXPECT_GT(thrown->Object().GetComponent<Rigidbody>()->Velocity().z, 45) << "along the view";
  EXPECT_FLOAT_EQ(s.Durability(), 19) << "one point per throw";
  EXPECT_EQ(s.destroyRequests, 0);
}

TEST(FPSpear, AimsAtWhatTheCrosshairIsOn) {
  SpearScene s;
  s.Wall("Tree", {0, RangedScene::EYE, 8}, {1, 1, 1});
  s.spear.SetSpawnDelay(0);
  ASSERT_TRUE(s.spear.TryAttackOnce(s.camera, false));
  // One short frame is enough with no spawn delay, and it leaves the spear close to where it was
  // launched.
  s.world.Step(1, 0.02f);
  ShaftedProjectile* thrown = s.world->FindObjectOfType<ShaftedProjectile>();
  ASSERT_NE(thrown, nullptr);
  // From the hand (off to the right and below the eye) toward the near face of the tree.
  const Vector3 aimPoint(0, RangedScene::EYE, 7.5f);
  const Vector3 toAim = glm::normalize(aimPoint - s.weaponObject.GetTransform().Position());
  // A dot product of 0.999 allows about 2.6 degrees between the two directions.
  EXPECT_GT(glm::dot(thrown->GetTransform().Forward(), toAim), 0.999f);
}

TEST(FPSpear, ASpearWithOnePointLeftBreaksAfterItsThrowLeft) {
  SpearScene s("IronSpear", "SpearProjectile", 1);
  ASSERT_TRUE(s.spear.TryAttackOnce(s.camera, false));
  EXPECT_EQ(s.destroyRequests, 0) << "the throw is still in the hand";
  // Durability falls from 1 to 0 when the projectile spawns, and only then is the item's
  // destruction asked for, exactly once.
  s.world.Step(2, QUARTER);
  EXPECT_EQ(s.Projectiles(), 1u) << "the projectile still flies";
  EXPECT_EQ(s.Durability(), 0);
  EXPECT_EQ(s.destroyRequests, 1);
}

TEST(FPSpear, AMissingTemplateIsReportedAtTheSpawnAndCostsNoDurability) {
  struct Case {
    const char* what;
    const char* templateName;
    const char* logged;
  };
  const Case cases[] = {{"none assigned", "", "the spear template is not assigned"},
                        {"no such template", "NoSuchSpear", "NoSuchSpear"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpearScene s("IronSpear", c.templateName);
    testing::LogCapture log;
    ASSERT_TRUE(s.spear.TryAttackOnce(s.camera, false)) << "the throw itself is committed";
    // Half a second passes, enough for the spawn to fail but well within the cool-down of 1.5 s,
    // so the refusal below comes from the cool-down.
    s.world.Step(2, QUARTER);
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.logged));
    EXPECT_EQ(s.Projectiles(), 0u);
    EXPECT_EQ(s.attacks, 1);
    EXPECT_FLOAT_EQ(s.Durability(), 20);
    EXPECT_FALSE(s.spear.TryAttackOnce(s.camera, false)) << "the cool-down runs all the same";
  }
}

TEST(FPSpear, AimIsRefusedWhileTheDrawnSpearCoolsDown) {
  SpearScene s;
  EXPECT_TRUE(s.spear.OnTryStart_Aim());
  ASSERT_TRUE(s.spear.TryAttackOnce(s.camera, false));
  EXPECT_FALSE(s.spear.OnTryStart_Aim());
  EXPECT_FALSE(s.hub.Aim.TryStart()) << "through the player's Aim";
  // No time passes here, so the cool-down is still running; holstering alone lifts the refusal.
  s.spear.On_Holster();
  EXPECT_TRUE(s.spear.OnTryStart_Aim()) << "a spear not in hand has no say";
}

// The spear's cool-down ends strictly after its due time, the bow's at it.
TEST(RangedCoolDown, ABowShootsExactlyAtItsDueTimeASpearThrowsOnlyAfterIt) {
  {
    SpearScene s;
    ASSERT_TRUE(s.spear.TryAttackOnce(s.camera, false));
    // Six quarters add up to 1.5 without rounding, so the clock can be compared for equality and
    // the boundary itself tested.
    s.world.Step(6, QUARTER);  // exactly 1.5 s
    ASSERT_EQ(s.Now(), s.spear.NextTimeCanThrow());
    EXPECT_FALSE(s.spear.TryAttackOnce(s.camera, false));
    s.world.Step(1, QUARTER);
    EXPECT_TRUE(s.spear.TryAttackOnce(s.camera, false));
  }
  {
    RangedScene s;
    FPBow& bow = s.weaponObject.AddComponent<FPBow>();
    bow.SetObjectName("WoodenBow");
    bow.SetArrowTemplate("ArrowProjectile");
    s.world.Step(1, QUARTER);
    bow.On_Draw(s.Item("WoodenBow", 20));
    ASSERT_TRUE(bow.TryAttackOnce(s.camera, false));
    // The bow accepts a shot at equality, with no extra frame as the spear needed.
    s.world.Step(4, QUARTER);  // exactly 1 s
    ASSERT_EQ(s.Now(), bow.NextTimeCanShoot());
    EXPECT_TRUE(bow.TryAttackOnce(s.camera, false));
  }
}

}  // namespace
}  // namespace drovanel
