// The invisible walls at the edge of the world: a player walking, running or swimming straight
// at them is held inside, and nothing that looks or aims finds them.
#include <gtest/gtest.h>

#include <string>

#include "firstperson/PlayerOnIsland.h"
#include "platform/physics/Physics.h"
#include "testkit/LogCapture.h"
#include "world/IslandBounds.h"
#include "world/WaterVolume.h"

namespace drovanel {
namespace {

// Walls around a 16 x 16 m square on the flat middle of the test island (clear of its props).
class PlayerInBounds : public testing::PlayerOnIsland {
 protected:
  void SetUp() override {
    PlayerOnIsland::SetUp();
    // The walls are built when the component wakes: with the object off until the size is set.
    GameObject& edge = world.Create("World Edge");
    edge.SetActive(false);
    edge.GetTransform().SetPosition(Feet());
    bounds = &edge.AddComponent<IslandBounds>();
    bounds->m_Size = {16, 16};
    bounds->m_Bottom = -10;
    bounds->m_Top = 20;
    bounds->m_Thickness = 4;
    edge.SetActive(true);
    world.Step();
  }
  IslandBounds* bounds = nullptr;
};

struct WalkOutCase {
  const char* name;
  Vector2 input;  // strafe, forward: the body faces +z
  bool run;
  bool swim;
};

const WalkOutCase WALK_OUT_CASES[] = {
    {"WalkingEast", {1, 0}, false, false},        {"WalkingWest", {-1, 0}, false, false},
    {"WalkingNorth", {0, 1}, false, false},       {"RunningNorth", {0, 1}, true, false},
    {"WalkingSouth", {0, -1}, false, false},      {"IntoTheNorthEastCorner", {0.7071f, 0.7071f}, false, false},
    {"SwimmingNorth", {0, 1}, false, true},       {"SwimmingIntoTheSouthWestCorner", {-0.7071f, -0.7071f}, false, true},
};

class WalkingOut : public PlayerInBounds, public ::testing::WithParamInterface<WalkOutCase> {};

TEST_P(WalkingOut, TheWallsHoldThePlayerInside) {
  const WalkOutCase& c = GetParam();
  if (c.swim) {
    GameObject& sea = world.Create("Sea");
    sea.GetTransform().SetPosition(Feet() + Vector3(0, 3, 0));
    WaterVolume& water = sea.AddComponent<WaterVolume>();
    water.m_Size = {60, 60};
    water.m_Depth = 10;
    world.Step(120);
    ASSERT_TRUE(movement->IsSwimming());
  }
  hub->MovementInput.Set(c.input);
  if (c.run) ASSERT_TRUE(hub->Run.TryStart());
  float closest = bounds->DistanceInside(Feet());
  for (int i = 0; i < 60 * 12; ++i) {  // far enough to cross the square three times over
    world.Step();
    closest = std::min(closest, bounds->DistanceInside(Feet()));
  }
  EXPECT_TRUE(bounds->Contains(Feet()));
  EXPECT_GE(closest, controller->Radius() - 0.05f) << "the body's side never passed a wall";
  EXPECT_LT(bounds->DistanceInside(Feet()), controller->Radius() + 0.3f) << "it went all the way to the wall";
}

INSTANTIATE_TEST_SUITE_P(Square, WalkingOut, ::testing::ValuesIn(WALK_OUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInBounds, RaysPassThroughTheWalls) {
  const Vector3 eye = Feet() + Vector3(0, 1.7f, 0);
  EXPECT_FALSE(Physics::Raycast(eye, {1, 0, 0}, 30.f).has_value()) << "looking out over the edge finds nothing";
  EXPECT_TRUE(Physics::Raycast(eye, {1, 0, 0}, 30.f, Physics::ALL_LAYERS).has_value())
      << "but the wall is there for whoever asks for every layer";
}

TEST(IslandBoundsWithoutSize, BuildsNoWallAndSaysWhy) {
  testing::TestWorld world;
  testing::LogCapture log;
  GameObject& edge = world.Create("World Edge");
  edge.SetActive(false);
  IslandBounds& bounds = edge.AddComponent<IslandBounds>();
  bounds.m_Size = {0, 50};
  edge.SetActive(true);
  world.Step();
  EXPECT_EQ(edge.GetTransform().ChildCount(), 0u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "no walls are built"));
}

}  // namespace
}  // namespace drovanel
