// Water volumes: what the world's water answers, and the player wading, swimming, floating and
// drifting in it on the test island (flat ground at height 0 around the spawn point).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/IWaterQuery.h"
#include "firstperson/PlayerOnIsland.h"
#include "world/WaterBodies.h"
#include "world/WaterVolume.h"

namespace drovanel {
namespace {

constexpr float FRAME = testing::TestWorld::FRAME;

WaterVolume& AddWater(testing::TestWorld& world, const Vector3& surfaceMiddle, const Vector2& size, float depth,
                      const std::string& name = "Water") {
  GameObject& go = world.Create(name);
  go.GetTransform().SetPosition(surfaceMiddle);
  WaterVolume& water = go.AddComponent<WaterVolume>();
  water.m_Size = size;
  water.m_Depth = depth;
  return water;
}

const IWaterQuery* WorldWater(testing::TestWorld& world) { return world->Services().Find<IWaterQuery>(); }

// ---- what the water answers ----

struct HoldCase {
  const char* name;
  Vector3 point;
  bool held;
};

// A pool 20 x 10 m (x, z) around (5, 2, -3), 4 m deep: from height -2 up, any height above.
const HoldCase HOLD_CASES[] = {
    {"UnderTheSurface", {5, 1, -3}, true},      {"AboveTheSurface", {5, 30, -3}, true},
    {"AtTheBottom", {5, -2, -3}, true},         {"BelowTheBottom", {5, -2.1f, -3}, false},
    {"InsideAtTheEastEdge", {14.9f, 0, -3}, true}, {"PastTheEastEdge", {15.1f, 0, -3}, false},
    {"PastTheWestEdge", {-5.1f, 0, -3}, false},  {"PastTheNorthEdge", {5, 0, 2.1f}, false},
    {"InsideAtTheSouthEdge", {5, 0, -7.9f}, true},
};

class WaterHolds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(WaterHolds, TheWorldsWaterIsThatOfTheVolumeHoldingThePoint) {
  const HoldCase& c = GetParam();
  testing::TestWorld world;
  AddWater(world, {5, 2, -3}, {20, 10}, 4);
  const IWaterQuery* water = WorldWater(world);
  ASSERT_NE(water, nullptr) << "an enabled volume makes the world's water";
  const std::optional<WaterSample> sample = water->WaterAt(c.point);
  EXPECT_EQ(sample.has_value(), c.held);
  if (sample) EXPECT_FLOAT_EQ(sample->surfaceHeight, 2.f);
}

INSTANTIATE_TEST_SUITE_P(Pool, WaterHolds, ::testing::ValuesIn(HOLD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaterBodiesTest, TheHighestSurfaceWinsAndADisabledVolumeIsDry) {
  testing::TestWorld world;
  EXPECT_EQ(WorldWater(world), nullptr) << "no volume, no water";
  AddWater(world, {0, 0, 0}, {100, 100}, 10, "Sea");
  WaterVolume& pond = AddWater(world, {0, 3, 0}, {4, 4}, 2, "Pond");
  const IWaterQuery* water = WorldWater(world);
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->WaterAt({1, 2.5f, 1})->surfaceHeight, 3.f) << "in the pond";
  EXPECT_FLOAT_EQ(water->WaterAt({1, -5, 1})->surfaceHeight, 0.f) << "under the pond's bottom: the sea";
  EXPECT_FLOAT_EQ(water->WaterAt({10, 2.5f, 1})->surfaceHeight, 0.f) << "beside the pond: the sea";

  pond.SetEnabled(false);
  EXPECT_FLOAT_EQ(water->WaterAt({1, 2.5f, 1})->surfaceHeight, 0.f);
  pond.Object().Destroy();
  world.Step();
  EXPECT_EQ(WaterBodies::Find(world.GetWorld())->Count(), 1u);
}

struct CurrentCase {
  const char* name;
  Vector3 point;
  Vector3 expected;
};

// Still within 20 m of the middle (along x or z), full strength 2 m/s from 40 m out, towards
// the middle.
const CurrentCase CURRENT_CASES[] = {
    {"StillInTheMiddle", {0, 0, 0}, {0, 0, 0}},
    {"StillAtTheEdgeOfTheCalm", {20, 0, 15}, {0, 0, 0}},
    {"HalfWayOutEast", {30, 0, 0}, {-1, 0, 0}},
    {"HalfWayOutSouth", {0, -3, -30}, {0, 0, 1}},
    {"FullAtFortyNorth", {0, 0, 40}, {0, 0, -2}},
    {"FullFarOutWest", {-90, 0, 0}, {2, 0, 0}},
    {"ACornerPullsTowardsTheMiddle", {60, 0, 60}, {-1.41421f, 0, -1.41421f}},
};

class SeaCurrent : public ::testing::TestWithParam<CurrentCase> {};

TEST_P(SeaCurrent, PullsSwimmersBackTowardsTheMiddle) {
  const CurrentCase& c = GetParam();
  testing::TestWorld world;
  WaterVolume& sea = AddWater(world, {0, 0, 0}, {200, 200}, 10);
  sea.m_CurrentStart = 20;
  sea.m_CurrentFull = 40;
  sea.m_PushBackSpeed = 2;
  const Vector3 current = WorldWater(world)->WaterAt(c.point)->current;
  EXPECT_NEAR(current.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(current.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(current.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sea, SeaCurrent, ::testing::ValuesIn(CURRENT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the player in the water ----

class PlayerInWater : public testing::PlayerOnIsland {
 protected:
  // Water whose surface is `depth` over the feet of the player standing on the flat ground.
  WaterVolume& WaterOverFeet(float depth) { return AddWater(world, {0, Feet().y + depth, 0}, {60, 60}, 20); }
  float MeasureSpeed(int frames) {
    const Vector3 from = Feet();
    world.Step(frames);
    return Horizontal(Feet() - from) / (static_cast<float>(frames) * FRAME);
  }
};

struct WadeCase {
  const char* name;
  float depth;  // of the feet under the surface
  bool run;
  float expected;  // metres per second
};

// Walking at 4 m/s (running 7.2) on dry land, slowed the more the deeper the water, down to
// x0.55 with the feet 1.3 m under, where swimming begins.
const WadeCase WADE_CASES[] = {
    {"DryLand", 0, false, 4},           {"AnkleDeep", 0.325f, false, 3.55f}, {"KneeDeep", 0.65f, false, 3.1f},
    {"WaistDeep", 1.2f, false, 2.338f}, {"RunningKneeDeep", 0.65f, true, 5.58f},
};

class Wading : public PlayerInWater, public ::testing::WithParamInterface<WadeCase> {};

TEST_P(Wading, WaterSlowsTheWalkByItsDepth) {
  const WadeCase& c = GetParam();
  if (c.depth > 0) WaterOverFeet(c.depth);
  hub->MovementInput.Set({0, 1});
  if (c.run) ASSERT_TRUE(hub->Run.TryStart());
  world.Step(120);  // up to speed
  EXPECT_NEAR(MeasureSpeed(60), c.expected, 0.06f);
  EXPECT_TRUE(controller->IsGrounded()) << "wading is walking on the bottom";
  EXPECT_FALSE(movement->IsSwimming());
}

INSTANTIATE_TEST_SUITE_P(Island, Wading, ::testing::ValuesIn(WADE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInWater, InDeepWaterThePlayerFloatsAndSwimsInsteadOfWalkingOnTheBottom) {
  const float surface = Feet().y + 3;
  WaterOverFeet(3);
  world.Step(180);
  EXPECT_TRUE(movement->IsSwimming());
  EXPECT_FALSE(controller->IsGrounded()) << "off the bottom";
  EXPECT_NEAR(Feet().y, surface - movement->m_SwimDepth, 0.05f) << "floating, the head out of the water";
  EXPECT_FALSE(hub->Run.TryStart()) << "no running in the water";
  EXPECT_FALSE(hub->Jump.TryStart()) << "nothing to jump from";

  hub->MovementInput.Set({0, 1});
  world.Step(120);
  EXPECT_NEAR(MeasureSpeed(60), movement->m_SwimSpeed, 0.05f);
  EXPECT_NEAR(Feet().y, surface - movement->m_SwimDepth, 0.05f) << "swimming along the surface";
  EXPECT_FALSE(hub->Walk.Active());
}

TEST_F(PlayerInWater, AFallIntoDeepWaterIsTakenUpByTheWaterNotLandedOn) {
  const float ground = Feet().y, surface = ground + 4;
  WaterOverFeet(4);
  std::vector<float> landings;
  hub->Land.AddListener([&](const float& speed) { landings.push_back(speed); });
  Place({0, surface + 6, 0}, 0);
  float lowest = Feet().y;
  for (int i = 0; i < 300; ++i) {
    world.Step();
    lowest = std::min(lowest, Feet().y);
  }
  EXPECT_TRUE(landings.empty()) << "the first landing came at " << landings.front() << " m/s";
  EXPECT_GT(lowest, ground + 0.5f) << "it never reached the bottom";
  EXPECT_LT(lowest, surface - movement->m_SwimDepth) << "it went under before coming up";
  EXPECT_NEAR(Feet().y, surface - movement->m_SwimDepth, 0.05f);
}

TEST_F(PlayerInWater, TheCurrentCarriesAnIdleSwimmerBackUntilTheWaterIsStill) {
  // Still within 5 m of the middle, 1.5 m/s towards it from 10 m out.
  WaterVolume& water = WaterOverFeet(3);
  water.m_CurrentStart = 5;
  water.m_CurrentFull = 10;
  water.m_PushBackSpeed = 1.5f;
  Place({-16, Feet().y + 1.5f, 2}, 120);
  ASSERT_TRUE(movement->IsSwimming());
  const float from = Feet().x;
  world.Step(60);
  EXPECT_NEAR(Feet().x - from, 1.5f, 0.1f) << "carried at the current's full speed";
  ASSERT_TRUE(StepUntil([&] { return Feet().x > -5.5f; }, 60 * 20));
  world.Step(180);
  EXPECT_GT(Feet().x, -5.5f) << "out of the current, the swimmer stops where the water is still";
  EXPECT_LT(Feet().x, -4.5f);
}

TEST_F(PlayerInWater, SwimmingUpToTheShoreEndsTheSwim) {
  // Water 2 m deep over the flat middle of the island; from 30 m out the ground rises out of it.
  AddWater(world, {0, Feet().y + 2, 0}, {90, 90}, 10);
  Place({0, Feet().y + 1, -20}, 60);
  ASSERT_TRUE(movement->IsSwimming());
  hub->MovementInput.Set({0, -1});  // backwards, towards the rise in the south (z -30 to -40)
  ASSERT_TRUE(StepUntil([&] { return controller->IsGrounded() && !movement->IsSwimming(); }, 60 * 20));
  EXPECT_LT(movement->WaterDepth(), movement->m_SwimDepth);
}

}  // namespace
}  // namespace drovanel
