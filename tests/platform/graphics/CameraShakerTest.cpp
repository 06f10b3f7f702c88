/*
 * Exercises a component that lays fading noise offsets over its object's pose and takes them off
 * again without a trace. Some tests tick a world at 60 frames a second and look at the transform,
 * while others call Advance directly and read the offsets or the number of running shakes. Each
 * shaker gets a fixed seed before its first shake, so the runs repeat exactly. Most shakes start
 * from one recipe that lasts half a second, and the frame counts in the tests are chosen around
 * that length.
 */
#include "platform/graphics/CameraShaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

constexpr float FRAME = 1.f / 60.f;

// The throw of a spear as the weapons describe it.
CameraShakeInstance WeaponShake() {
  // Fades in for 0.2 s and out for 0.3 s, 0.5 s in all. Magnitude times influence bounds the
  // offsets: 15 * 0.01 = 0.15 units along each axis, and 15 * 0.8 = 12 degrees about x.
  CameraShakeInstance s;
  s.Magnitude = 15;
  s.Roughness = 3;
  s.PositionInfluence = {0.01f, 0.01f, 0.01f};
  s.RotationInfluence = {0.8f, 0.5f, 0.5f};
  s.FadeInTime = 0.2f;
  s.FadeOutTime = 0.3f;
  return s;
}

// Turns its object a little every frame, the way mouse look does.
class Turner : public Component {
 protected:
  // The turn builds on the rotation the object has at that moment, so shake left in the transform
  // would be carried on into the look direction.
  void Update() override { GetTransform().Rotate({0.5f, 1, 0}); }
};

class CameraShakerTest : public ::testing::Test {
 protected:
  CameraShaker& AddShaker(GameObject& go, int64_t seed = 11) {
    CameraShaker& s = go.AddComponent<CameraShaker>();
    // Seeded before any shake is added, because a shake takes its starting place on the noise from
    // the seed.
    s.SetSeed(seed);
    return s;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(FRAME);
  }
  World world;
};

TEST_F(CameraShakerTest, AShakeStartsAtZeroStaysWithinItsInfluencesAndLeavesTheRestPoseExactly) {
  GameObject& camera = world.CreateObject("Camera");
  camera.GetTransform().SetLocalPosition({1, 1.7f, -2});
  camera.GetTransform().SetLocalEulerAngles({10, 30, 0});
  // Read back from the transform and not rebuilt from the numbers above, because the end of the
  // test compares without tolerance.
  const Vector3 restPosition = camera.GetTransform().LocalPosition();
  const Quaternion restRotation = camera.GetTransform().LocalRotation();
  CameraShaker& shaker = AddShaker(camera);
  const CameraShakeInstance shake = WeaponShake();
  shaker.AddShake(shake);
  // A step of zero seconds works out the offsets without moving time on, which shows the fade-in
  // at its very start.
  shaker.Advance(0);
  EXPECT_EQ(shaker.PositionOffset(), Vector3(0)) << "nothing at the start of the fade-in";
  EXPECT_EQ(shaker.RotationOffset(), Vector3(0));

  Vector3 largestTurn(0);
  for (int i = 0; i < 29; ++i) {  // the shake lasts 0.5 s: 30 frames
    Step(1);
    ASSERT_EQ(shaker.ShakeCount(), 1) << "frame " << i;
    const Vector3 moved = camera.GetTransform().LocalPosition() - restPosition;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(shaker.PositionOffset()[axis]), shake.Magnitude * shake.PositionInfluence[axis] + 1e-6f);
      EXPECT_LE(std::abs(shaker.RotationOffset()[axis]), shake.Magnitude * shake.RotationInfluence[axis] + 1e-5f);
      EXPECT_NEAR(moved[axis], shaker.PositionOffset()[axis], 1e-5f) << "the object is moved by the offset";
      // The largest turn per axis is kept because the bounds above would also hold for a shaker
      // that does nothing.
      largestTurn[axis] = std::max(largestTurn[axis], std::abs(shaker.RotationOffset()[axis]));
    }
  }
  EXPECT_GT(largestTurn.x, 0.5f) << "the shake was felt: degrees of the strongest turn";
  EXPECT_GT(largestTurn.y, 0.3f);

  // Brings the total to 31 frames, about 0.517 s, so rounding in the summed frame times cannot
  // leave the shake just short of its end.
  Step(2);
  EXPECT_EQ(shaker.ShakeCount(), 0) << "dropped once faded out";
  EXPECT_EQ(shaker.PositionOffset(), Vector3(0));
  EXPECT_EQ(shaker.RotationOffset(), Vector3(0));
  // Exact equality: a pose that kept even the rounding error of adding and subtracting offsets
  // could fail here.
  EXPECT_EQ(camera.GetTransform().LocalPosition(), restPosition);
  EXPECT_EQ(camera.GetTransform().LocalRotation(), restRotation);
}

TEST_F(CameraShakerTest, ShakesRunningTogetherAddUp) {
  // Shakes draw where they start on the noise from the shaker's seed in turn, so `both` plays
  // the first shake of `first` and the second shake of `second` (behind a silent one) at once.
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  GameObject& c = world.CreateObject("C");
  CameraShaker& first = AddShaker(a, 5);
  CameraShaker& second = AddShaker(b, 5);
  CameraShaker& both = AddShaker(c, 5);
  CameraShakeInstance light = WeaponShake(), silent = WeaponShake();
  light.Magnitude = 4;
  light.FadeOutTime = 1;
  // A magnitude of 0 gives no offset, yet the shake still takes the first draw from the seed, so
  // the light one gets the second, as it does in `both`.
  silent.Magnitude = 0;
  first.AddShake(WeaponShake());
  second.AddShake(silent);
  second.AddShake(light);
  both.AddShake(WeaponShake());
  both.AddShake(light);
  // Forty frames are about 0.67 s: past the 0.5 s of the first shake, but within the 1.2 s of the
  // light one.
  for (int i = 0; i < 40; ++i) {
    for (CameraShaker* s : {&first, &second, &both}) s->Advance(FRAME);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(both.PositionOffset()[axis], first.PositionOffset()[axis] + second.PositionOffset()[axis], 1e-6f);
      EXPECT_NEAR(both.RotationOffset()[axis], first.RotationOffset()[axis] + second.RotationOffset()[axis], 1e-5f);
    }
  }
  EXPECT_EQ(both.ShakeCount(), 1) << "the short one ended, the longer one runs on";
}

TEST_F(CameraShakerTest, LookCodeTurningTheObjectNeverTakesTheShakeIn) {
  // Two cameras turned alike every frame; one of them shakes. Once the shakes end they look the same way.
  GameObject& still = world.CreateObject("Still");
  GameObject& shaken = world.CreateObject("Shaken");
  still.AddComponent<Turner>();
  shaken.AddComponent<Turner>();
  CameraShaker& shaker = AddShaker(shaken);
  for (int i = 0; i < 30; ++i) {
    // Adds a shake at frames 0, 5, 10 and so on up to 25, so several overlap while the object
    // keeps turning.
    if (i % 5 == 0) shaker.AddShake(WeaponShake());
    Step(1);
  }
  EXPECT_GT(shaker.ShakeCount(), 0);
  // The last shake began at frame 25 and needs about 30 frames, so 40 more outlast it.
  Step(40);
  ASSERT_EQ(shaker.ShakeCount(), 0);
  const Quaternion a = still.GetTransform().LocalRotation(), b = shaken.GetTransform().LocalRotation();
  // A quaternion and its negative describe the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-6f);
  EXPECT_EQ(shaken.GetTransform().LocalPosition(), Vector3(0));
}

TEST_F(CameraShakerTest, DisablingPutsTheRestPoseBack) {
  GameObject& camera = world.CreateObject("Camera");
  camera.GetTransform().SetLocalPosition({0, 2, 0});
  CameraShaker& shaker = AddShaker(camera);
  shaker.AddShake(WeaponShake());
  Step(10);
  // Makes sure the camera is off its rest pose first, or the checks below would prove nothing.
  ASSERT_NE(camera.GetTransform().LocalPosition(), Vector3(0, 2, 0));
  shaker.SetEnabled(false);
  // No tick comes between, so disabling itself has to restore the pose.
  EXPECT_EQ(camera.GetTransform().LocalPosition(), Vector3(0, 2, 0));
  EXPECT_EQ(camera.GetTransform().LocalRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(CameraShakerTest, BeyondTheCapTheOldestShakeGivesWay) {
  GameObject& camera = world.CreateObject("Camera");
  CameraShaker& shaker = AddShaker(camera);
  CameraShakeInstance longOne = WeaponShake();
  longOne.FadeOutTime = 30;
  shaker.AddShake(longOne);
  // Together with the long shake this is one more than the cap.
  for (int i = 0; i < CameraShaker::MAX_SHAKES; ++i) shaker.AddShake(WeaponShake());
  EXPECT_EQ(shaker.ShakeCount(), CameraShaker::MAX_SHAKES);
  // One second ends the 0.5 s shakes, whereas the long one would run for 30.2 s and still be
  // counted.
  shaker.Advance(1);
  EXPECT_EQ(shaker.ShakeCount(), 0) << "the long shake, the oldest, was the one dropped";
}

TEST_F(CameraShakerTest, AShakeWithValuesThatAreNotNumbersIsRefused) {
  GameObject& camera = world.CreateObject("Camera");
  CameraShaker& shaker = AddShaker(camera);
  testing::LogCapture log;
  CameraShakeInstance bad = WeaponShake();
  bad.RotationInfluence.y = std::numeric_limits<float>::quiet_NaN();
  shaker.AddShake(bad);
  CameraShakeInstance timeless = WeaponShake();
  // With a fade-in below zero and no fade-out, this shake has no time to run in.
  timeless.FadeInTime = -1;
  timeless.FadeOutTime = 0;
  shaker.AddShake(timeless);
  EXPECT_EQ(shaker.ShakeCount(), 0);
  // Both shakes are refused, but just one warning is expected for the two.
  EXPECT_EQ(log.Count(Console::Level::Warning), 1u);
  Step(3);
  EXPECT_EQ(camera.GetTransform().LocalPosition(), Vector3(0));
}

TEST_F(CameraShakerTest, AShakeTooStrongForFloatsLeavesTheCameraWhereItIs) {
  GameObject& camera = world.CreateObject("Camera");
  camera.GetTransform().SetLocalPosition({0, 2, 0});
  CameraShaker& shaker = AddShaker(camera);
  CameraShakeInstance huge = WeaponShake();
  // 1e30 * 1e30 is beyond the largest float, about 3.4e38, so the position offset would become
  // infinite.
  huge.Magnitude = 1e30f;
  huge.PositionInfluence = Vector3(1e30f);
  huge.Roughness = 1e30f;
  shaker.AddShake(huge);
  for (int i = 0; i < 10; ++i) {
    Step(1);
    const Vector3 p = camera.GetTransform().LocalPosition();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << i;
  }
  // Forty frames in all outlast the 0.5 s shake, after which the rest pose must be back exactly.
  Step(30);
  EXPECT_EQ(camera.GetTransform().LocalPosition(), Vector3(0, 2, 0));
}

}  // namespace
}  // namespace drovanel
