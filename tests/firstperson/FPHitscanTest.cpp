/*
 * Drives the firearm frame by frame and checks when it fires, where its rays go and what a shot
 * leaves behind: damage, wear, mastery, a push, a gunshot record and shells. A GunScene tunes the
 * gun before the first step, draws it and logs the game time of each attack event, so the
 * fire-rate tests can compare recorded times with arithmetic. Those tests alternate trigger calls
 * with steps, because the cool-down runs out only as the world steps.
 */
#include "firstperson/FPHitscan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "firstperson/AudioUtils.h"
#include "firstperson/FPHitscanEventHandler.h"
#include "firstperson/RangedTestScene.h"
#include "firstperson/TimedRemoval.h"
#include "items/ItemProperty.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

// Steps of 10 ms set the resolution of the timing tests: a wait that ends between two frames is
// seen up to one frame late.
constexpr float SHOT_FRAME = 0.01f;

struct GunScene : RangedScene {
  FPHitscan& gun = weaponObject.AddComponent<FPHitscan>();
  std::vector<float> shots;  // game time of each shot

  // `tune` runs before the firearm starts (its cool-down is derived then).
  template <class Tune>
  explicit GunScene(Tune tune, const std::string& name = "Pistol", float durability = 100) {
    gun.SetObjectName(name);
    gun.Attack().AddListener([this] { shots.push_back(Now()); });
    tune(gun);
    world.Step(1, SHOT_FRAME);
    gun.On_Draw(Item(name, durability));
  }
  GunScene() : GunScene([](FPHitscan&) {}) {}
  float Durability() { return gun.Durability()->Float().Current(); }
};

// A list of n times gives n - 1 gaps. With fewer than two the result is empty and a loop over it
// checks nothing, so the tests pin the number of shots as well.
std::vector<float> Intervals(const std::vector<float>& times) {
  std::vector<float> out;
  for (size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
  return out;
}

TEST(FPHitscan, ASemiAutomaticShootsOncePerPressAtMostOncePerFireDuration) {
  testing::LogCapture log;  // "Pistol" has no configuration entry
  GunScene s([](FPHitscan& g) { g.SetFireMode(FireMode::SemiAuto); });
  // Held after one press: nothing more.
  EXPECT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  // A hundred frames are 1 s, well past the 0.22 s cool-down, so what refuses these calls is the
  // fire mode and not the wait.
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(s.gun.TryAttackContinuously(s.camera, false));
    s.world.Step(1, SHOT_FRAME);
  }
  EXPECT_EQ(s.shots.size(), 1u);
  // Pressed on every frame for a second: one shot per 0.22 s.
  s.shots.clear();
  for (int i = 0; i < 100; ++i) {
    s.gun.TryAttackOnce(s.camera, false);
    s.world.Step(1, SHOT_FRAME);
  }
  // Each gap takes 22 or 23 frames, so the shots fall near 0, 0.22, 0.44, 0.66 and 0.88 s, and a
  // sixth would come after the last frame.
  ASSERT_EQ(s.shots.size(), 5u);
  for (float dt : Intervals(s.shots)) EXPECT_NEAR(dt, 0.225f, 0.0051f);
}

// The input held down for two seconds.
TEST(FPHitscan, AutomaticFireRepeatsAtItsRateAndABurstAtItsLengthAndPause) {
  {
    GunScene s([](FPHitscan& g) { g.SetFireMode(FireMode::FullAuto); });
    EXPECT_NEAR(s.gun.MinTimeBetweenShots(), 60.f / 450, 1e-6f);
    for (int i = 0; i < 200; ++i) {
      s.gun.TryAttackContinuously(s.camera, false);
      s.world.Step(1, SHOT_FRAME);
    }
    // The wait ends on the 14th frame after a shot, so shots fall on frames 0, 14, 28 and so on to
    // 196, which makes 15 within 200 frames.
    EXPECT_EQ(s.shots.size(), 15u);  // 0.133 s apart, rounded up to the frame
    for (float dt : Intervals(s.shots)) EXPECT_NEAR(dt, 0.14f, 0.0051f);
  }
  {
    GunScene s([](FPHitscan& g) { g.SetFireMode(FireMode::Burst); });
    EXPECT_NEAR(s.gun.MinTimeBetweenShots(), 0.65f, 1e-6f);
    // 170 frames are 1.7 s, enough for bursts starting near 0, 0.65 and 1.3 s but over before a
    // fourth near 1.95 s.
    for (int i = 0; i < 170; ++i) {
      s.gun.TryAttackContinuously(s.camera, false);
      s.world.Step(1, SHOT_FRAME);
    }
    ASSERT_EQ(s.shots.size(), 9u) << "three bursts of three";
    const float start = s.shots[0];
    // A shot is due at 0.65 s per earlier burst plus 0.1 s per earlier shot in its own burst: the
    // second shot of the third burst at 1.3 + 0.1 = 1.4 s. The tolerance of three frames leaves
    // room for rounding that adds up over the waits.
    const float expected[] = {0, 0.1f, 0.2f, 0.65f, 0.75f, 0.85f, 1.3f, 1.4f, 1.5f};
    // Each wait ends on the first frame at or after its time.
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(s.shots[i] - start, expected[i], 0.0301f) << "shot " << i;
    // These indices follow a shot of their own burst; 3 is left out because the pause comes before
    // it.
    for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_NEAR(s.shots[i] - s.shots[i - 1], 0.1f, 0.0101f);
  }
}

TEST(FPHitscan, NothingFiresWhileTheFirearmIsNotDrawn) {
  GunScene s;
  s.gun.On_Holster();
  EXPECT_FALSE(s.gun.TryAttackOnce(s.camera, false));
  EXPECT_TRUE(s.shots.empty());
}

TEST(FPHitscan, AScatterGunCostsOnePointPerShotAndEveryRayThatHurtsRaisesMastery) {
  GunScene s([](FPHitscan& g) { g.SetRayCount(8); }, "Shotgun");
  // The plate is wide and close so that each of the eight rays meets it, and 10000 health keeps it
  // alive through all of them.
  auto dummy = s.MakeDummy("Boar", {0, 0, 5}, 10000, {Vector3(6, 6, 0.2f)});
  int hits = 0;
  dummy.entity->ChangeHealth.AddListener([&](const HealthEventData&) { ++hits; });
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  EXPECT_EQ(hits, 8);
  EXPECT_FLOAT_EQ(s.Durability(), 99);
  EXPECT_NEAR(RpgData::HitscanMasterity().Get(), 8 * 0.0005f, 1e-6f) << "the shotgun's 0.0005 per ray";
  EXPECT_LT(dummy.Health(), 10000 - 8 * 30);
}

TEST(FPHitscan, FullMasteryHalvesTheSpreadFromTheHipAndWhenAiming) {
  GunScene s([](FPHitscan&) {}, "AssaultRifle");  // spreads 3 and 0.8, mastery worth 0.5
  EXPECT_FLOAT_EQ(s.gun.CurrentSpread(), 3);
  // Mastery 1 times its worth of 0.5 takes half off: 3 becomes 1.5 from the hip, and 0.8 becomes
  // 0.4 when aiming.
  RpgData::HitscanMasterity().Set(1);
  EXPECT_FLOAT_EQ(s.gun.CurrentSpread(), 1.5f);
  s.hub.Aim.ForceStart();
  EXPECT_FLOAT_EQ(s.gun.CurrentSpread(), 0.4f);

  // The rays themselves stay within the narrowed cone, and do use it.
  s.hub.Aim.ForceStop();
  auto dummy = s.MakeDummy("Wall", {0, RangedScene::EYE, 20}, 1e9f, {Vector3(20, 20, 0.2f)});
  std::vector<Vector3> points;
  dummy.entity->ChangeHealth.AddListener([&](const HealthEventData& d) { points.push_back(d.HitPoint); });
  // Calling DoHitscan directly bypasses the trigger and its cool-down, so 300 rays can go out
  // without a step.
  for (int i = 0; i < 300; ++i) s.gun.DoHitscan(s.camera);
  ASSERT_EQ(points.size(), 300u);
  float widest = 0;
  const Vector3 eye(0, RangedScene::EYE, 0);
  // The angle to the +z axis is the ray's deviation from the view. Rounding can push the dot
  // product just above 1 and make acos NaN; std::max with widest as its first argument then keeps
  // widest.
  for (const Vector3& p : points)
    widest = std::max(widest, glm::degrees(std::acos(glm::dot(glm::normalize(p - eye), Vector3(0, 0, 1)))));
  // 1.5 degrees on both axes at once gives a corner of about 2.12 degrees, hence the square root
  // of two.
  EXPECT_LE(widest, 1.5f * std::sqrt(2.f) + 0.01f);
  EXPECT_GT(widest, 0.8f);
}

TEST(FPHitscan, ARayPushesALooseBodyItHitsAlongTheRay) {
  GunScene s;
  BoxCollider& crate = s.Wall("Crate", {0, RangedScene::EYE, 6}, {1, 1, 1});
  auto& body = crate.Object().AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  s.world.Step(1, SHOT_FRAME);
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  EXPECT_GT(body.Velocity().z, 1) << "nearly the full 15 N s on 1 kg";
}

TEST(FPHitscan, EveryShotIsHeardAsTheWorldsLastGunshot) {
  GunScene s([](FPHitscan& g) { g.SetFireMode(FireMode::FullAuto); });
  int heard = 0;
  AudioUtils& audio = AudioUtils::Of(s.world.GetWorld());
  audio.LastGunshot.AddChangeListener([&] { ++heard; });
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  // 20 frames are 0.2 s, more than the 0.133 s between automatic shots, so the second attack is
  // accepted.
  s.world.Step(20, SHOT_FRAME);
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  EXPECT_EQ(heard, 2) << "a second shot from the same spot is heard too";
  const Gunshot& shot = audio.LastGunshot.Get();
  EXPECT_NEAR(glm::length(shot.Position - s.weaponObject.GetTransform().Position()), 0, 1e-4f);
  EXPECT_EQ(shot.EntityThatShot.Get(), &s.hub);
}

TEST(FPHitscan, SpentShellsFlyOutOfTheWeaponRootAndAreClearedAway) {
  GunScene s([](FPHitscan& g) { g.SetShellTemplate("Shell"); });
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  auto shells = s.world->FindObjectsOfType<TimedRemoval>();
  ASSERT_EQ(shells.size(), 1u);
  auto* body = shells[0]->Object().GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->Velocity().x, 3, 1e-3f) << "out to the right of the weapon";
  EXPECT_NEAR(glm::length(shells[0]->GetTransform().Position() - s.weaponObject.GetTransform().Position()), 0, 1e-3f);
  s.world.Step(450, SHOT_FRAME);
  EXPECT_TRUE(s.world->FindObjectsOfType<TimedRemoval>().empty()) << "gone after a few seconds";
}

TEST(FPHitscan, ShellsOnTheAnimationsCueComeOnlyForShell) {
  GunScene s([](FPHitscan& g) {
    g.SetShellTemplate("Shell");
    g.Object().AddComponent<FPHitscanEventHandler>();
  });
  // Auto is the default; a firearm that waits for its animation is told through the relay.
  auto* events = s.weaponObject.GetComponent<FPHitscanEventHandler>();
  ASSERT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  // No cue has come yet, so this shell is from the shot itself.
  EXPECT_EQ(s.world->FindObjectsOfType<TimedRemoval>().size(), 1u);
  s.gun.On_AnimEvent_SpawnObject("Magazine");
  EXPECT_EQ(s.world->FindObjectsOfType<TimedRemoval>().size(), 1u);
  s.gun.On_AnimEvent_SpawnObject("Shell");
  EXPECT_EQ(s.world->FindObjectsOfType<TimedRemoval>().size(), 2u);
  std::vector<std::string> relayed;
  events->AnimEvent_SpawnObject.AddListener([&](const std::string& n) { relayed.push_back(n); });
  events->SpawnObject("Shell");
  events->PlaySound(7);  // no source, no clips: nothing, and no fault
  EXPECT_EQ(relayed, std::vector<std::string>{"Shell"});
}

TEST(FPHitscan, AMissingShellTemplateIsReportedOnceAndTheGunKeepsFiring) {
  GunScene s([](FPHitscan& g) {
    g.SetShellTemplate("NoSuchShell");
    g.SetFireMode(FireMode::FullAuto);
  });
  testing::LogCapture log;
  for (int i = 0; i < 100; ++i) {
    s.gun.TryAttackContinuously(s.camera, false);
    s.world.Step(1, SHOT_FRAME);
  }
  // Shots on frames 0, 14 and so on to 98 make 8, yet the log may hold only two lines naming the
  // template.
  EXPECT_EQ(s.shots.size(), 8u);
  EXPECT_EQ(log.CountContaining("NoSuchShell"), 2u) << "the loader's report and ours, once";
}

TEST(FPHitscan, TuningThatWouldBreakTheTriggerIsReportedAndReplaced) {
  testing::LogCapture log;
  GunScene s([](FPHitscan& g) {
    g.SetSpreads(std::nanf(""), -2);
    g.SetFireDuration(0);
    g.SetRoundsPerMinute(0);
    g.SetRayCount(0);
  });
  EXPECT_GE(log.Count(Console::Level::Error), 5u);  // the four above and the missing configuration
  EXPECT_FLOAT_EQ(s.gun.CurrentSpread(), 0.8f);
  EXPECT_FLOAT_EQ(s.gun.MinTimeBetweenShots(), 0.22f);
  EXPECT_TRUE(s.gun.TryAttackOnce(s.camera, false));
  EXPECT_FALSE(s.gun.TryAttackOnce(s.camera, false)) << "a cool-down of zero would fire every call";
  EXPECT_EQ(s.shots.size(), 1u);
}

}  // namespace
}  // namespace drovanel
