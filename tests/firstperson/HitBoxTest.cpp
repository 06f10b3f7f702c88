/*
 * Sends hits straight to hit boxes, without firing anything, and checks what reaches the health of
 * the entity above them. A hit box multiplies the damage, passes it on to the entity's vitals and
 * reports whether they accepted it. The hit that leaves health at zero also switches the box off
 * and pushes its body.
 */
#include "firstperson/HitBox.h"

#include <gtest/gtest.h>

#include "entities/HealthEventData.h"
#include "firstperson/RangedTestScene.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

// Takes the damage as a positive amount and negates it, because the event carries a change of
// health: Damage(10) is a change of -10.
HealthEventData Damage(float amount, Vector3 direction = {0, 0, 1}, float impulse = 0) {
  return HealthEventData(-amount, {}, Vector3(0, 1, 5), direction, impulse);
}

TEST(HitBox, ScalesTheDamageByItsMultiplierAndHandsItToTheEntitysVitals) {
  RangedScene s;
  auto dummy = s.MakeDummy("Deer", {0, 0, 5}, 100, {Vector3(1), Vector3(0.4f)});
  HitBox& body = *dummy.boxes[0];
  HitBox& head = *dummy.boxes[1];
  head.SetDamageMultiplier(2);
  EXPECT_EQ(body.ParentEntity(), dummy.entity);
  EXPECT_EQ(body.NameKey(), "Deer");
  EXPECT_EQ(body.EntityVitals(), dummy.entity);

  EXPECT_TRUE(body.ReceiveDamage(Damage(10)));
  EXPECT_FLOAT_EQ(dummy.Health(), 90);
  // The head box doubles the damage: 10 * 2 takes 90 down to 70.
  EXPECT_TRUE(head.ReceiveDamage(Damage(10)));
  EXPECT_FLOAT_EQ(dummy.Health(), 70);
  // A change the vitals refuse (not a number) is no hit.
  EXPECT_FALSE(body.ReceiveDamage(Damage(std::nanf(""))));
  EXPECT_FLOAT_EQ(dummy.Health(), 70);
}

TEST(HitBox, AHitThatBringsHealthToExactlyZeroSwitchesItOffAndPushesItsBody) {
  RangedScene s;
  auto dummy = s.MakeDummy("Boar", {0, 0, 5}, 30, {Vector3(1)}, /*withBody=*/true);
  HitBox& box = *dummy.boxes[0];
  auto& body = *box.Object().GetComponent<Rigidbody>();
  // A kinematic body ignores impulses, so it has to be loose for the push to show. Without gravity
  // its vertical speed stays near 0.
  body.SetIsKinematic(false);  // a ragdoll part, loose
  body.SetUseGravity(false);

  EXPECT_TRUE(box.ReceiveDamage(Damage(20, {1, 0, 0}, 6)));
  EXPECT_TRUE(box.IsEnabled());
  EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-4f) << "no push while the entity lives";

  // The first hit left 30 - 20 = 10 health, so this one lands on exactly 0.
  EXPECT_TRUE(box.ReceiveDamage(Damage(10, {1, 0, 0}, 6)));
  EXPECT_EQ(dummy.Health(), 0);
  EXPECT_FALSE(box.IsEnabled());
  EXPECT_GT(body.Velocity().x, 1) << "pushed along the hit direction (6 N s on 1 kg)";
  EXPECT_NEAR(body.Velocity().y, 0, 1e-3f);
  // Dead: every further hit is refused and changes nothing.
  EXPECT_FALSE(box.ReceiveDamage(Damage(10)));
  // The box was off after the killing hit. Switching it on again shows that the entity's zero
  // health alone is enough to refuse a hit.
  box.SetEnabled(true);
  EXPECT_FALSE(box.ReceiveDamage(Damage(10))) << "an entity at 0 health takes no more";
}

// 15 - 40 would be -25; health stops at 0 and the box goes off just as with an exact kill.
TEST(HitBox, AHitThatOnlyBringsHealthBelowZeroIsClampedToZeroAndAlsoEndsIt) {
  RangedScene s;
  auto dummy = s.MakeDummy("Wolf", {0, 0, 5}, 15);
  EXPECT_TRUE(dummy.boxes[0]->ReceiveDamage(Damage(40)));
  EXPECT_EQ(dummy.Health(), 0);
  EXPECT_FALSE(dummy.boxes[0]->IsEnabled());
}

TEST(HitBox, OneWithoutAnEntityAboveItSaysSoAndRefusesEveryHit) {
  RangedScene s;
  // The capture has to exist before the hit box is added: no frame is run here, so the error comes
  // while the component is being added.
  testing::LogCapture log;
  GameObject& stray = s.world.Create("StrayBox");
  stray.AddComponent<BoxCollider>();
  HitBox& box = stray.AddComponent<HitBox>();
  EXPECT_TRUE(log.Contains(Console::Level::Error,
                           "This HitBox is not under an entity, like a player, animal, etc, it has no purpose."));
  EXPECT_TRUE(log.Contains("StrayBox"));
  EXPECT_FALSE(box.IsEnabled());
  EXPECT_FALSE(box.CanBeOverlapped());
  EXPECT_FALSE(box.ReceiveDamage(Damage(5)));
}

TEST(HitBox, AMultiplierThatWouldHealOrIsNotANumberIsRefused) {
  RangedScene s;
  testing::LogCapture log;
  auto dummy = s.MakeDummy("Deer", {0, 0, 5});
  HitBox& box = *dummy.boxes[0];
  // A multiplier of -1 would turn a change of -10 into +10 and heal. Both refused values leave the
  // multiplier at 1, so the hit below still costs 10.
  box.SetDamageMultiplier(-1);
  box.SetDamageMultiplier(std::nanf(""));
  EXPECT_EQ(log.Count(Console::Level::Error), 2u);
  EXPECT_EQ(box.DamageMultiplier(), 1);
  EXPECT_TRUE(box.ReceiveDamage(Damage(10)));
  EXPECT_FLOAT_EQ(dummy.Health(), 90);
}

}  // namespace
}  // namespace drovanel
