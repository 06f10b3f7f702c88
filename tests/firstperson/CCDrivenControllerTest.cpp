#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "firstperson/PlayerOnIsland.h"
#include "firstperson/CCDrivenController.h"
#include "core/IGameActionsScreen.h"
#include "items/InventoryController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/log/Console.h"
#include "testkit/CaseName.h"

namespace drovanel {
namespace {

using testing::PlayerOnIsland;

constexpr float FRAME = testing::TestWorld::FRAME;

// Where things are on the test island (see content/scenes/TestIsland.json).
const Vector3 SPAWN(0, 0, 0);
const Vector3 GENTLE_SLOPE_FOOT(14, 0, 14);  // 20 degrees, rising towards +z
const Vector3 STEEP_SLOPE_FOOT(14, 0, -26);  // 40 degrees, rising towards +z
const Vector3 BELOW_LADDER(-12, 0, 5);       // the ladder is ahead (+z): a trigger from z 7.5 to the tower at 8
constexpr float TOWER_TOP = 4;
const Vector3 BEFORE_LOW_ROOF(24, 0, 4);  // a roof 1.5 m above the ground from z 8 to 12
const Vector3 BEFORE_PUSH_CRATE(20, 0, -3);

// The height of the ground of a ramp rising towards +z from `foot` at `degrees`.
float RampHeight(const Vector3& foot, float degrees, float z) { return (z - foot.z) * std::tan(glm::radians(degrees)); }

class Movement : public PlayerOnIsland {
 protected:
  void Walk(const Vector2& input) { hub->MovementInput.Set(input); }
  // Average horizontal speed of the player's feet over `frames` frames.
  float MeasureSpeed(int frames) {
    const Vector3 from = Feet();
    world.Step(frames);
    return Horizontal(Feet() - from) / (static_cast<float>(frames) * FRAME);
  }
};

// ---- walking ----

struct SpeedCase {
  const char* name;
  Vector2 input;
  bool run;
  bool crouch;
  float speedFactor;
  float expected;  // metres per second
  Vector3 direction;
};

class WalkingSpeed : public Movement, public ::testing::WithParamInterface<SpeedCase> {};

// The start values: forwards 4, sideways 3.5, backwards 3, running x1.8, crouched x0.7; the hub's
// speed factor scales only the forward speed; half a stick gives half the speed.
const SpeedCase SPEED_CASES[] = {
    {"Forwards", {0, 1}, false, false, 1, 4, {0, 0, 1}},
    {"Sideways", {1, 0}, false, false, 1, 3.5f, {1, 0, 0}},
    {"Backwards", {0, -1}, false, false, 1, 3, {0, 0, -1}},
    {"HalfStick", {0, 0.5f}, false, false, 1, 2, {0, 0, 1}},
    {"Diagonal", {1, 1}, false, false, 1, 4, {0.7071f, 0, 0.7071f}},
    {"Running", {0, 1}, true, false, 1, 7.2f, {0, 0, 1}},
    {"Crouched", {0, 1}, false, true, 1, 2.8f, {0, 0, 1}},
    {"SlowedForwards", {0, 1}, false, false, 0.5f, 2, {0, 0, 1}},
    {"SlowedSideways", {-1, 0}, false, false, 0.5f, 3.5f, {-1, 0, 0}},
};

TEST_P(WalkingSpeed, ReachesTheConfiguredSpeedOnFlatGround) {
  const SpeedCase& c = GetParam();
  hub->MovementSpeedFactor.Set(c.speedFactor);
  if (c.crouch) ASSERT_TRUE(hub->Crouch.TryStart());
  Walk(c.input);
  if (c.run) ASSERT_TRUE(hub->Run.TryStart());
  world.Step(90);  // 1.5 s: the approach at rate 5 is done to 0.1 %
  const Vector3 from = Feet();
  const float speed = MeasureSpeed(60);
  EXPECT_NEAR(speed, c.expected, 0.02f * c.expected);
  const Vector3 moved = Feet() - from;
  EXPECT_NEAR(glm::dot(glm::normalize(Vector3(moved.x, 0, moved.z)), c.direction), 1.f, 1e-3f);
  EXPECT_NEAR(Feet().y, SPAWN.y, 0.1f);
  EXPECT_TRUE(hub->IsGrounded.Get());
  EXPECT_NEAR(Horizontal(hub->Velocity.Get()), c.expected, 0.02f * c.expected);
  // Running is its own activity; any other movement is walking.
  EXPECT_EQ(hub->Walk.Active(), !c.run);
  EXPECT_EQ(hub->Run.Active(), c.run);
}

INSTANTIATE_TEST_SUITE_P(Island, WalkingSpeed, ::testing::ValuesIn(SPEED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, AcceleratesAndStopsWithTheirRates) {
  Walk({0, 1});
  world.Step(12);  // 0.2 s at rate 5: about 1 - e^-1 of the way
  const float early = Horizontal(movement->CurrentVelocity());
  EXPECT_GT(early, 0.5f * 4);
  EXPECT_LT(early, 0.75f * 4);
  world.Step(90);
  EXPECT_NEAR(Horizontal(movement->CurrentVelocity()), 4, 0.01f);
  EXPECT_TRUE(hub->Walk.Active());

  // Letting go stops faster (rate 8) and ends walking.
  Walk({0, 0});
  world.Step(12);
  const float stopping = Horizontal(movement->CurrentVelocity());
  EXPECT_LT(stopping, 0.3f * 4);
  EXPECT_GT(stopping, 0.1f * 4);
  EXPECT_FALSE(hub->Walk.Active());
  world.Step(60);
  EXPECT_LT(Horizontal(movement->CurrentVelocity()), 1e-3f);
}

// ---- slopes ----

struct SlopeCase {
  const char* name;
  Vector3 start;
  float slope;  // degrees
};

class SlopeSpeed : public Movement, public ::testing::WithParamInterface<SlopeCase> {};

// Speed falls from x1 on flat ground to x0.25 at the controller's slope limit (45 degrees).
const SlopeCase SLOPE_CASES[] = {
    {"Flat", {0, 0, 0}, 0},
    {"GentleSlope", GENTLE_SLOPE_FOOT + Vector3(0, 0, 0.5f), 20},
};

TEST_P(SlopeSpeed, IsScaledByTheSlopeCurve) {
  const SlopeCase& c = GetParam();
  movement->m_SlopeMultiplier = FloatCurve({{0, 1}, {1, 0.25f}});
  Place(c.start + Vector3(0, RampHeight(GENTLE_SLOPE_FOOT, c.slope, c.start.z) + 0.2f, 0));
  const float startHeight = Feet().y;
  Walk({0, 1});
  world.Step(60);
  const float normalAngle = glm::degrees(std::acos(glm::dot(movement->LastSurfaceNormal(), Vector3(0, 1, 0))));
  EXPECT_NEAR(normalAngle, c.slope, 0.5f);
  const float factor = 1 - 0.75f * c.slope / 45;
  EXPECT_NEAR(Horizontal(movement->CurrentVelocity()), 4 * factor, 0.03f);
  // Uphill the body climbs as it goes.
  const float climbed = Feet().y - startHeight;
  const float gone = Feet().z - c.start.z;
  EXPECT_NEAR(climbed, gone * std::tan(glm::radians(c.slope)), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Island, SlopeSpeed, ::testing::ValuesIn(SLOPE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- jumping and landing ----

class Jumping : public Movement, public ::testing::WithParamInterface<float> {};

TEST_P(Jumping, RisesToTheConfiguredHeightAndReportsTheLanding) {
  const float height = GetParam();
  movement->m_JumpHeight = height;
  std::vector<float> landings;
  hub->Land.AddListener([&](const float& speed) { landings.push_back(speed); });
  const float ground = Feet().y;
  ASSERT_TRUE(hub->Jump.TryStart());
  EXPECT_EQ(movement->GetJumpedFrom(), JumpedFrom::Ground);
  float top = ground;
  int framesInAir = 0;
  while (framesInAir < 300 && hub->Jump.Active()) {
    world.Step();
    top = std::max(top, Feet().y);
    ++framesInAir;
  }
  EXPECT_FALSE(hub->Jump.Active());  // landing ends the jump
  // Per-frame steps overshoot the exact peak by about half a frame of launch speed.
  EXPECT_NEAR(top - ground, height, 0.06f + 0.02f * height);
  EXPECT_NEAR(Feet().y, ground, 0.02f);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_NEAR(landings[0], std::sqrt(2 * 20 * height), 0.5f);
  // Flight time of a ballistic jump: 2 v / g.
  EXPECT_NEAR(framesInAir * FRAME, 2 * std::sqrt(2 * 20 * height) / 20, 3 * FRAME);
}

// A case named by a length: 1.5 -> "1_5m".
std::string MetresName(const ::testing::TestParamInfo<float>& info) {
  return testing::CaseName(Console::Format("{0}m", std::array<LogArg, 1>{double{info.param}}));
}

INSTANTIATE_TEST_SUITE_P(Island, Jumping, ::testing::Values(1.f, 2.f), MetresName);

// A jump of 1 m with one long frame somewhere in it (a hitch of the window's loop).
struct HitchCase {
  const char* name;
  int framesBefore;  // frames of 1/60 s between the take-off and the long frame
  float seconds;     // length of the long frame (the clock cuts frames at a third of a second)
};

class HitchInAJump : public Movement, public ::testing::WithParamInterface<HitchCase> {};

const HitchCase HITCH_CASES[] = {
    {"AtTakeOff", 0, 1.f / 3}, {"Rising", 8, 1.f / 3},       {"NearThePeak", 18, 1.f / 3},
    {"Falling", 26, 0.25f},    {"ShortAtThePeak", 18, 0.1f}, {"FifthOfASecond", 12, 0.2f},
};

TEST_P(HitchInAJump, ChangesNeitherTheHeightNorTheLandingSpeed) {
  const HitchCase& c = GetParam();
  std::vector<float> landings;
  hub->Land.AddListener([&](const float& speed) { landings.push_back(speed); });
  const float ground = Feet().y;
  ASSERT_TRUE(hub->Jump.TryStart());
  float top = ground;
  for (int i = 0; i < c.framesBefore && landings.empty(); ++i) {
    world.Step();
    top = std::max(top, Feet().y);
  }
  world.Step(1, c.seconds);
  top = std::max(top, Feet().y);
  ASSERT_TRUE(StepUntil(
      [&] {
        top = std::max(top, Feet().y);
        return !landings.empty();
      },
      300));
  // The 1 m of the jump, and no more than the launch speed back at the ground: below the 7 m/s
  // at which the island's player starts to take fall damage.
  EXPECT_LT(top - ground, 1.07f);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_LT(landings[0], std::sqrt(2 * 20 * 1.f) + 0.1f);
  EXPECT_LT(landings[0], 7);
}

INSTANTIATE_TEST_SUITE_P(Island, HitchInAJump, ::testing::ValuesIn(HITCH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, JumpNeedsMoreThanFiveStamina) {
  struct Case {
    float stamina;
    bool jumps;
  };
  for (const Case& c : {Case{0, false}, Case{5, false}, Case{5.1f, true}, Case{100, true}}) {
    SCOPED_TRACE(c.stamina);
    hub->Stamina.Set(c.stamina);
    EXPECT_EQ(hub->Jump.TryStart(), c.jumps);
    EXPECT_EQ(movement->CurrentVelocity().y > 1, c.jumps);
    if (hub->Jump.Active()) ASSERT_TRUE(StepUntil([&] { return !hub->Jump.Active(); }, 120));
    world.Step(10);
  }
}

TEST_F(Movement, CannotJumpInTheAirOrWithJumpingOff) {
  Place(SPAWN + Vector3(0, 6, 0), 5);
  EXPECT_FALSE(controller->IsGrounded());
  EXPECT_FALSE(hub->Jump.TryStart());
  ASSERT_TRUE(StepUntil([&] { return controller->IsGrounded(); }, 120));
  world.Step(5);
  movement->m_EnableJumping = false;
  EXPECT_FALSE(hub->Jump.TryStart());
}

class Falling : public Movement, public ::testing::WithParamInterface<float> {};

TEST_P(Falling, SendsTheLandingSpeedThroughLand) {
  const float drop = GetParam();
  std::vector<float> landings;
  hub->Land.AddListener([&](const float& speed) { landings.push_back(speed); });
  Place(SPAWN + Vector3(0, drop, 0), 0);
  float lastVelocity = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (landings.empty()) lastVelocity = hub->Velocity.Get().y;
        return !landings.empty();
      },
      300));
  world.Step(30);
  ASSERT_EQ(landings.size(), 1u);
  // The speed is the one published in the last frame of the fall, as a positive number ...
  EXPECT_LT(lastVelocity, 0);
  EXPECT_FLOAT_EQ(landings[0], -lastVelocity);
  // ... that of a free fall from rest under 20 m/s2, less the frame or two of gravity before
  // the ground was touched.
  EXPECT_LT(landings[0], std::sqrt(2 * 20 * drop));
  EXPECT_GT(landings[0], std::sqrt(2 * 20 * drop) - 3 * 20 * FRAME);
  EXPECT_TRUE(hub->IsGrounded.Get());
}

INSTANTIATE_TEST_SUITE_P(Island, Falling, ::testing::Values(1.5f, 5.f, 12.f), MetresName);

TEST_F(Movement, WalkingOffALedgeFallsFromRestThenGathersSpeed) {
  Place({-12, TOWER_TOP + 0.05f, 10.5f});
  ASSERT_TRUE(controller->IsGrounded());
  EXPECT_NEAR(Feet().y, TOWER_TOP, 0.1f);
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return !controller->IsGrounded(); }, 120));
  // The first frame in the air keeps no downward speed from walking, only one frame of gravity.
  EXPECT_NEAR(movement->CurrentVelocity().y, -20 * FRAME, 1e-4f);
  for (int i = 2; i <= 10; ++i) {
    world.Step();
    ASSERT_FALSE(controller->IsGrounded());
    EXPECT_NEAR(movement->CurrentVelocity().y, -20 * FRAME * static_cast<float>(i), 1e-3f);
  }
  EXPECT_FALSE(hub->Walk.Active());
}

// ---- crouching ----

TEST_F(Movement, CrouchingChangesTheHeightOverItsDuration) {
  ASSERT_NEAR(controller->Height(), 2, 1e-6f);
  ASSERT_TRUE(hub->Crouch.TryStart());
  world.Step(9);  // half of 0.3 s
  EXPECT_NEAR(controller->Height(), 1.5f, 0.06f);
  EXPECT_NEAR(controller->Center().y, controller->Height() / 2, 1e-5f);
  world.Step(10);
  EXPECT_FLOAT_EQ(controller->Height(), 1);
  EXPECT_FLOAT_EQ(controller->Center().y, 0.5f);
  // The feet stay on the ground throughout.
  EXPECT_NEAR(Feet().y, SPAWN.y, 0.1f);
  EXPECT_TRUE(controller->IsGrounded());

  ASSERT_TRUE(hub->Crouch.TryStop());
  world.Step(9);
  EXPECT_NEAR(controller->Height(), 1.5f, 0.06f);
  world.Step(10);
  EXPECT_FLOAT_EQ(controller->Height(), 2);
  EXPECT_FLOAT_EQ(controller->Center().y, 1);
}

TEST_F(Movement, CrouchTogglesAreAtLeastTheDurationApart) {
  ASSERT_TRUE(hub->Crouch.TryStart());
  world.Step(15);  // 0.25 s
  EXPECT_FALSE(hub->Crouch.TryStop());
  EXPECT_TRUE(hub->Crouch.Active());
  world.Step(4);  // 0.317 s
  EXPECT_TRUE(hub->Crouch.TryStop());
  world.Step(1);
  EXPECT_FALSE(hub->Crouch.TryStart());
  world.Step(18);
  EXPECT_TRUE(hub->Crouch.TryStart());
}

TEST_F(Movement, CrouchIsRefusedInTheAirWhileRunningOrNearALadder) {
  Place(SPAWN + Vector3(0, 5, 0), 3);
  EXPECT_FALSE(hub->Crouch.TryStart());
  ASSERT_TRUE(StepUntil([&] { return controller->IsGrounded(); }, 120));
  world.Step(5);

  Walk({0, 1});
  ASSERT_TRUE(hub->Run.TryStart());
  world.Step(30);
  EXPECT_FALSE(hub->Crouch.TryStart());
  hub->Run.ForceStop();
  Walk({0, 0});
  world.Step(30);

  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  ASSERT_FALSE(hub->NearLadders.empty());
  EXPECT_FALSE(hub->Crouch.TryStart());
  movement->m_EnableCrouching = false;
  Place(SPAWN + Vector3(0, 0.1f, 0));
  ASSERT_TRUE(hub->NearLadders.empty());
  EXPECT_FALSE(hub->Crouch.TryStart());
}

TEST_F(Movement, StandingUpUnderALowRoofWaitsUntilThereIsRoom) {
  Place(BEFORE_LOW_ROOF + Vector3(0, 0.1f, 0));
  ASSERT_TRUE(hub->Crouch.TryStart());
  world.Step(20);
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().z > 10; }, 240));
  Walk({0, 0});
  world.Step(30);
  EXPECT_FALSE(hub->Crouch.TryStop());
  EXPECT_TRUE(hub->Crouch.Active());
  world.Step(20);
  EXPECT_FLOAT_EQ(controller->Height(), 1);
  // A jump needs to stand up first, so there is none either.
  EXPECT_FALSE(hub->Jump.TryStart());

  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().z > 13.5f; }, 240));
  Walk({0, 0});
  world.Step(10);
  EXPECT_TRUE(hub->Crouch.TryStop());
  world.Step(20);
  EXPECT_FLOAT_EQ(controller->Height(), 2);
}

// ---- running ----

class FakeActionsScreen : public Component, public IGameActionsScreen {
 public:
  void ProceedCantStartRun() override { ++refusals; }
  int refusals = 0;
};

TEST_F(Movement, RunningNeedsForwardInputStaminaGroundAndNoCrouchOrAim) {
  auto& screen = world.Create("Actions").AddComponent<FakeActionsScreen>();
  struct Case {
    const char* name;
    Vector2 input;
    float stamina;
    bool crouch;
    bool aim;
    bool runs;
  };
  const Case cases[] = {
      {"forwards", {0, 1}, 100, false, false, true},  {"backwards", {0, -1}, 100, false, false, false},
      {"sideways", {1, 0}, 100, false, false, false}, {"standing", {0, 0}, 100, false, false, false},
      {"tired", {0, 1}, 0, false, false, false},      {"crouched", {0, 1}, 100, true, false, false},
      {"aiming", {0, 1}, 100, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int refusalsBefore = screen.refusals;
    hub->Stamina.Set(c.stamina);
    Walk(c.input);
    if (c.crouch) ASSERT_TRUE(hub->Crouch.TryStart());
    if (c.aim) hub->Aim.ForceStart();
    EXPECT_EQ(hub->Run.TryStart(), c.runs);
    EXPECT_EQ(screen.refusals - refusalsBefore, c.runs ? 0 : 1);
    hub->Run.ForceStop();
    hub->Aim.ForceStop();
    if (c.crouch) {
      world.Step(20);
      ASSERT_TRUE(hub->Crouch.TryStop());
    }
    Walk({0, 0});
    world.Step(40);
  }
  // Switched off, running is simply refused.
  movement->m_EnableRunning = false;
  hub->Stamina.Set(100);
  Walk({0, 1});
  const int refusalsBefore = screen.refusals;
  EXPECT_FALSE(hub->Run.TryStart());
  EXPECT_EQ(screen.refusals, refusalsBefore);
}

TEST_F(Movement, RunningStopsWhenThePlayerPullsBackOrTires) {
  struct Case {
    const char* name;
    Vector2 input;
    float stamina;
  };
  for (const Case& c : {Case{"pulls back", {0, -1}, 100}, Case{"lets go", {0, 0}, 100}, Case{"tires", {0, 1}, 0}}) {
    SCOPED_TRACE(c.name);
    hub->Stamina.Set(100);
    Walk({0, 1});
    ASSERT_TRUE(hub->Run.TryStart());
    world.Step(10);
    ASSERT_TRUE(hub->Run.Active());
    EXPECT_FALSE(hub->Walk.Active());
    Walk(c.input);
    hub->Stamina.Set(c.stamina);
    world.Step(1);
    EXPECT_FALSE(hub->Run.Active());
    Walk({0, 0});
    world.Step(60);
  }
}

// ---- ladders ----

TEST_F(Movement, ClimbsALadderInsideItsTriggerAndStepsOffAtTheTop) {
  Place(BELOW_LADDER + Vector3(0, 0.1f, 0));
  ASSERT_TRUE(hub->NearLadders.empty());
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return !hub->NearLadders.empty(); }, 120));
  EXPECT_EQ(hub->NearLadders.front()->Name(), "Ladder");
  EXPECT_EQ(movement->LadderInUse(), &hub->NearLadders.front()->GetTransform());

  // Going up at the ladder speed, not walking.
  ASSERT_TRUE(StepUntil([&] { return Feet().y > 1; }, 240));
  world.Step(30);
  const float from = Feet().y;
  world.Step(30);
  EXPECT_NEAR((Feet().y - from) / (30 * FRAME), 1.f, 0.05f);
  EXPECT_FALSE(hub->Walk.Active());
  EXPECT_FALSE(hub->IsGrounded.Get());

  // Over the top the trigger is left, and the player ends up standing on the tower.
  ASSERT_TRUE(StepUntil([&] { return hub->NearLadders.empty(); }, 600));
  Walk({0, 0});
  ASSERT_TRUE(StepUntil([&] { return controller->IsGrounded(); }, 120));
  world.Step(30);
  EXPECT_NEAR(Feet().y, TOWER_TOP, 0.1f);
  EXPECT_GT(Feet().z, 8.2f);
}

TEST_F(Movement, HangsOnTheLadderWithoutInputAndClimbsDownLookingDown) {
  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  ASSERT_FALSE(hub->NearLadders.empty());
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().y > 2; }, 300));
  Walk({0, 0});
  world.Step(60);
  const float hang = Feet().y;
  world.Step(60);
  EXPECT_NEAR(Feet().y, hang, 0.01f);  // no gravity on a ladder

  // Looking down while pushing forwards goes down the ladder.
  hub->LookDirection.Set(glm::normalize(Vector3(0, -1, 1)));
  look->SetEnabled(false);  // keep that view
  Walk({0, 1});
  world.Step(60);
  EXPECT_LT(Feet().y, hang - 0.3f);
}

// Degrees the view is turned away from square on to the ladder while climbing.
class ClimbingAtAnAngle : public Movement, public ::testing::WithParamInterface<float> {};

TEST_P(ClimbingAtAnAngle, GoesStraightUpAtTheLadderSpeed) {
  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  ASSERT_FALSE(hub->NearLadders.empty());
  const float yaw = glm::radians(GetParam());
  hub->LookDirection.Set(Vector3(std::sin(yaw), 0, std::cos(yaw)));
  look->SetEnabled(false);  // keep that view
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().y > 0.5f; }, 120));
  world.Step(30);  // up to speed
  const Vector3 from = Feet();
  world.Step(60);
  EXPECT_NEAR(Feet().y - from.y, 1.f, 0.05f) << "a metre a second";
  EXPECT_LT(std::abs(Feet().x - from.x), 0.02f) << "without drifting off the ladder's side";
  EXPECT_FALSE(hub->NearLadders.empty());
}

// A turn named by its side: 35 -> "35DegreesRight", -50 -> "50DegreesLeft".
std::string TurnName(const ::testing::TestParamInfo<float>& info) {
  const long degrees = std::lround(info.param);
  if (degrees == 0) return "Square";
  return std::to_string(std::abs(degrees)) + (degrees > 0 ? "DegreesRight" : "DegreesLeft");
}

INSTANTIATE_TEST_SUITE_P(Island, ClimbingAtAnAngle, ::testing::Values(0.f, 35.f, -50.f), TurnName);

// Degrees the view is pitched down while pushing forwards on the ladder, and which way it goes.
struct PitchCase {
  const char* name;
  float degreesDown;
  bool up;
};

class ClimbingWithTheViewPitched : public Movement, public ::testing::WithParamInterface<PitchCase> {};

// A level view climbs, however it wobbles by a hair; a clear look down climbs down.
const PitchCase PITCH_CASES[] = {
    {"Level", 0, true},           {"AHairDown", 0.01f, true}, {"AHairUp", -0.01f, true},
    {"FiveDegreesDown", 5, true}, {"LookingUp", -30, true},   {"ThirtyDegreesDown", 30, false},
};

TEST_P(ClimbingWithTheViewPitched, ClimbsUpUnlessClearlyLookingDown) {
  const PitchCase& c = GetParam();
  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().y > 2; }, 300));
  const float pitch = glm::radians(c.degreesDown);
  hub->LookDirection.Set(Vector3(0, -std::sin(pitch), std::cos(pitch)));
  look->SetEnabled(false);  // keep that view
  world.Step(30);
  const float from = Feet().y;
  world.Step(30);
  const float speed = (Feet().y - from) / (30 * FRAME);
  if (c.up)
    EXPECT_NEAR(speed, 1, 0.05f);
  else
    EXPECT_LT(speed, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Island, ClimbingWithTheViewPitched, ::testing::ValuesIn(PITCH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, BackingAwayFromTheLadderOnTheGroundLeavesIt) {
  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  ASSERT_FALSE(hub->NearLadders.empty());
  Walk({0, -1});
  world.Step(10);
  EXPECT_NEAR(movement->DesiredVelocity().z, -3, 1e-4f);
  ASSERT_TRUE(StepUntil([&] { return hub->NearLadders.empty(); }, 120));
  EXPECT_NEAR(Feet().y, 0, 0.1f);
}

TEST_F(Movement, AJumpOffTheLadderPushesAwayAndIsNotCancelled) {
  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  Walk({0, 1});
  ASSERT_TRUE(StepUntil([&] { return Feet().y > 2; }, 300));
  Walk({0, 0});
  world.Step(5);
  const Vector3 before = movement->CurrentVelocity();
  ASSERT_TRUE(hub->Jump.TryStart());
  EXPECT_EQ(movement->GetJumpedFrom(), JumpedFrom::Ladder);
  // Straight back from the ladder (its forward axis points into the tower), with no lift.
  EXPECT_NEAR(movement->CurrentVelocity().z - before.z, -5, 1e-4f);
  EXPECT_EQ(movement->CurrentVelocity().y, 0);
  world.Step(3);
  EXPECT_TRUE(hub->Jump.Active());
  ASSERT_TRUE(StepUntil([&] { return hub->NearLadders.empty(); }, 120));
  ASSERT_TRUE(StepUntil([&] { return controller->IsGrounded(); }, 240));
  EXPECT_LT(Feet().z, 7.1f);
  EXPECT_NEAR(Feet().y, 0, 0.1f);
}

// ---- sliding ----

class Sliding : public Movement, public ::testing::WithParamInterface<bool> {};

TEST_P(Sliding, SteepGroundSlidesThePlayerDownWhenEnabled) {
  const bool enabled = GetParam();
  movement->m_EnableSliding = enabled;
  const Vector3 start = STEEP_SLOPE_FOOT + Vector3(0, 0, 5);
  Place(start + Vector3(0, RampHeight(STEEP_SLOPE_FOOT, 40, start.z) + 0.2f, 0), 3);
  const Vector3 from = Feet();
  world.Step(30);
  if (!enabled) {
    EXPECT_NEAR(Feet().z, from.z, 0.05f);
    EXPECT_EQ(movement->SlideVelocity(), Vector3(0));
    return;
  }
  EXPECT_LT(Feet().z, from.z - 0.5f);
  EXPECT_LT(Feet().y, from.y - 0.4f);
  // Down the slope, until the ground flattens out; then the slide dies away.
  ASSERT_TRUE(StepUntil([&] { return Feet().z < STEEP_SLOPE_FOOT.z - 1 && controller->IsGrounded(); }, 600));
  world.Step(60);
  EXPECT_LT(glm::length(movement->SlideVelocity()), 0.01f);
  world.Step(120);
  EXPECT_LT(Horizontal(movement->CurrentVelocity()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Island, Sliding, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Enabled" : "Disabled"); });

TEST_F(Movement, SlideSpeedBuildsUpWhileOnSteepGround) {
  const Vector3 start = STEEP_SLOPE_FOOT + Vector3(0, 0, 6);
  Place(start + Vector3(0, RampHeight(STEEP_SLOPE_FOOT, 40, start.z) + 0.2f, 0), 2);
  float last = glm::length(movement->SlideVelocity());
  int grew = 0, groundedFrames = 0;
  for (int i = 0; i < 20; ++i) {
    const bool grounded = controller->IsGrounded();
    world.Step();
    const float now = glm::length(movement->SlideVelocity());
    if (grounded && controller->IsGrounded()) {
      ++groundedFrames;
      grew += now > last;
    }
    last = now;
  }
  EXPECT_GT(groundedFrames, 0);
  EXPECT_EQ(grew, groundedFrames);
}

// ---- pushing ----

class Pushing : public Movement, public ::testing::WithParamInterface<float> {};

TEST_P(Pushing, WalkingIntoARigidBodyPushesIt) {
  movement->m_PushForce = GetParam();
  GameObject* crate = world->Find("Push Crate");
  ASSERT_NE(crate, nullptr);
  const Vector3 before = crate->GetTransform().Position();
  Place(BEFORE_PUSH_CRATE + Vector3(0, 0.1f, 0));
  Walk({0, 1});
  world.Step(150);
  const Vector3 moved = crate->GetTransform().Position() - before;
  if (GetParam() > 0) {
    EXPECT_GT(moved.z, 0.5f);
    EXPECT_LT(std::abs(moved.x), 0.5f * moved.z);
  } else {
    EXPECT_LT(glm::length(moved), 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Island, Pushing, ::testing::Values(60.f, 0.f),
                         [](const auto& info) { return std::string(info.param > 0 ? "WithForce" : "WithoutForce"); });

// ---- the rest of the player ----

TEST_F(Movement, SleepingStopsTheBodyAtOnce) {
  Walk({0, 1});
  world.Step(60);
  ASSERT_GT(Horizontal(movement->CurrentVelocity()), 3);
  hub->Sleep.ForceStart();
  EXPECT_EQ(movement->CurrentVelocity(), Vector3(0));
}

class WithInventory : public Movement {
 protected:
  void BeforeFirstFrame() override { inventory = &world.Create("Inventory").AddComponent<InventoryController>(); }
  InventoryController* inventory = nullptr;
};

TEST_F(WithInventory, OpenInventoryDampsToAStopAndStopsClimbing) {
  Walk({0, 1});
  world.Step(60);
  ASSERT_GT(Horizontal(movement->CurrentVelocity()), 3.9f);
  inventory->State.Set(InventoryState::Normal);
  // Damping at rate 8: a fraction 8/60 of the speed goes each frame.
  float last = Horizontal(movement->CurrentVelocity());
  world.Step();
  EXPECT_NEAR(Horizontal(movement->CurrentVelocity()), last * (1 - 8 * FRAME), 0.01f);
  world.Step(60);
  EXPECT_LT(Horizontal(movement->CurrentVelocity()), 1e-3f);
  EXPECT_FALSE(hub->Walk.Active());
  EXPECT_FALSE(hub->Run.TryStart());

  Place(BELOW_LADDER + Vector3(0, 0.1f, 2.4f));
  ASSERT_FALSE(hub->NearLadders.empty());
  const float y = Feet().y;
  world.Step(60);
  EXPECT_NEAR(Feet().y, y, 0.01f);

  inventory->State.Set(InventoryState::Closed);
  world.Step(60);
  EXPECT_GT(Feet().y, y + 0.3f);
}

TEST(CCDrivenControllerFields, SceneDataSetsTheTuning) {
  testing::TestWorld world;
  const auto roots = world->Scenes().BuildFromText(R"({"objects": [{"name": "Mover", "components": [
      {"type": "CCDrivenController", "fields": {"m_JumpHeight": 2.5, "m_EnableSliding": false,
                                                "m_SlopeMultiplier": [[0, 1], [1, 0.5]]}}]}]})",
                                                   "test");
  ASSERT_EQ(roots.size(), 1u);
  const auto* movement = roots[0]->GetComponent<CCDrivenController>();
  ASSERT_NE(movement, nullptr);
  EXPECT_FLOAT_EQ(movement->m_JumpHeight, 2.5f);
  EXPECT_FALSE(movement->m_EnableSliding);
  EXPECT_FLOAT_EQ(movement->m_SlopeMultiplier.Evaluate(0.5f), 0.75f);
  // Untouched fields keep their start values.
  EXPECT_FLOAT_EQ(movement->m_Gravity, 20);
  EXPECT_FLOAT_EQ(movement->m_SlopeMultiplier.Evaluate(0), 1);
}

}  // namespace
}  // namespace drovanel
