#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "firstperson/PlayerOnIsland.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/IOverlappedObject.h"
#include "firstperson/MouseLook.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "storage/GameSettings.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::PlayerOnIsland;

// One physics step per frame, so that every step turns the view once.
constexpr float LOOK_STEP = 0.02f;
constexpr float LOOK_FRAME = testing::TestWorld::FRAME;
// Degrees per step per unit of look input with the start values: sensitivity 5 times the stored
// controls sensitivity (0.5) plus one.
constexpr float DEGREES_PER_UNIT = 5 * 1.5f;

// Something the aim can rest on.
class FakeTarget : public Component, public IOverlappedObject {
 public:
  bool CanBeOverlapped() const override { return true; }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return Vector3(0, 1, 0); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return ""; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
};

class Looking : public PlayerOnIsland {
 protected:
  void Steps(int n) { world.Step(n, LOOK_STEP); }
  void SetAxis(const std::string& axis, float value) { Input().RunScript(ScriptedInput().SetAxis(0, axis, value)); }
  float Yaw() const {
    const Vector3 f = player->GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Turn (pitch, yaw) per step once the smoothing has caught up with a steady input.
  Vector2 SteadyRate() {
    Steps(15);
    const Vector2 from = look->LookAngles();
    Steps(10);
    return (look->LookAngles() - from) / 10.f;
  }
  Transform& LookRoot() { return player->GetTransform().Find("Look Root")->Object().GetTransform(); }
};

TEST_F(Looking, StartsLookingAroundWithTheCursorLocked) {
  EXPECT_EQ(Input().CursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Input().CursorVisible());
  EXPECT_FALSE(hub->ViewLocked.Get());
  // Level and facing the way the scene set the player.
  EXPECT_NEAR(glm::distance(hub->LookDirection.Get(), Vector3(0, 0, 1)), 0.f, 1e-5f);
}

struct AxisCase {
  const char* name;
  const char* axis;
  float value;
  bool invert;
  float controlsSensitivity;
  Vector2 rate;  // expected (pitch, yaw) per step
};

class LookAxes : public Looking, public ::testing::WithParamInterface<AxisCase> {};

const AxisCase AXIS_CASES[] = {
    {"Right", "Mouse X", 0.2f, false, 0.5f, {0, 0.2f * DEGREES_PER_UNIT}},
    {"Left", "Mouse X", -0.2f, false, 0.5f, {0, -0.2f * DEGREES_PER_UNIT}},
    {"Up", "Mouse Y", 0.2f, false, 0.5f, {-0.2f * DEGREES_PER_UNIT, 0}},
    {"UpInverted", "Mouse Y", 0.2f, true, 0.5f, {0.2f * DEGREES_PER_UNIT, 0}},
    {"RightMoreSensitive", "Mouse X", 0.2f, false, 1, {0, 0.2f * 5 * 2}},
    {"RightLeastSensitive", "Mouse X", 0.2f, false, 0, {0, 0.2f * 5}},
};

TEST_P(LookAxes, TurnAtTheSensitivity) {
  const AxisCase& c = GetParam();
  look->m_Invert = c.invert;
  RpgData::ControlsSensitivity().Set(c.controlsSensitivity);
  SetAxis(c.axis, c.value);
  const Vector2 rate = SteadyRate();
  EXPECT_NEAR(rate.x, c.rate.x, 1e-3f);
  EXPECT_NEAR(rate.y, c.rate.y, 1e-3f);
  // The body carries the yaw, the look root the pitch, and the hub hears where the view faces.
  EXPECT_NEAR(Yaw(), look->LookAngles().y, 1e-2f);
  const Vector3 view = LookRoot().Forward();
  EXPECT_NEAR(glm::degrees(std::asin(-view.y)), look->LookAngles().x, 1e-2f);
  EXPECT_NEAR(glm::distance(hub->LookDirection.Get(), view), 0.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Island, LookAxes, ::testing::ValuesIn(AXIS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings screen's sensitivity and inversion turn the view differently from the next step.
TEST_F(Looking, TheLookSettingsApplyAtOnce) {
  SetAxis("Mouse Y", 0.2f);
  EXPECT_NEAR(SteadyRate().x, -0.2f * DEGREES_PER_UNIT, 1e-3f);
  GameSettings::Get().SetNumber(Setting::LookSensitivity, 1.5f);
  GameSettings::Get().SetToggle(Setting::InvertLook, true);
  EXPECT_NEAR(SteadyRate().x, 0.2f * 5 * 2.5f, 1e-3f);
  // The scene's own inversion and the player's cancel out.
  look->m_Invert = true;
  EXPECT_NEAR(SteadyRate().x, -0.2f * 5 * 2.5f, 1e-3f);
}

TEST_F(Looking, PitchStopsAtTheLookLimits) {
  SetAxis("Mouse Y", -1);  // down
  Steps(100);
  EXPECT_FLOAT_EQ(look->LookAngles().x, 90);
  EXPECT_NEAR(hub->LookDirection.Get().y, -1, 1e-4f);
  SetAxis("Mouse Y", 1);  // up
  Steps(100);
  EXPECT_FLOAT_EQ(look->LookAngles().x, -60);
  EXPECT_NEAR(hub->LookDirection.Get().y, std::sin(glm::radians(60.f)), 1e-4f);
}

struct SmoothCase {
  int32_t steps;
  float firstShare;   // of the whole turn, in the step of the input
  float secondShare;  // in the step after
};

class Smoothing : public Looking, public ::testing::WithParamInterface<SmoothCase> {};

// Older samples weigh 0.4 / (0.02 * 60) = 1/3 of the next newer one; ten of them add up to 1.5.
const SmoothCase SMOOTH_CASES[] = {{1, 1, 0}, {10, 1 / 1.5f, (1 / 3.f) / 1.5f}};

TEST_P(Smoothing, SpreadsAOneStepTurnOverTheNextSteps) {
  look->m_SmoothSteps = GetParam().steps;
  Steps(15);
  // An attack steers towards the target for one step (yaw only, at 2.5 times the sensitivity).
  hub->IsAttacking.Set(true);
  hub->AimTargetShift.Set({0.2f, 0});
  const float whole = 0.2f * DEGREES_PER_UNIT * 2.5f;
  std::vector<float> yaws{look->LookAngles().y};
  Steps(1);
  yaws.push_back(look->LookAngles().y);
  hub->AimTargetShift.Set({0, 0});
  for (int i = 0; i < 15; ++i) {
    Steps(1);
    yaws.push_back(look->LookAngles().y);
  }
  EXPECT_NEAR(yaws[1] - yaws[0], whole * GetParam().firstShare, 1e-3f);
  EXPECT_NEAR(yaws[2] - yaws[1], whole * GetParam().secondShare, 1e-3f);
  // In the end the view has turned by the same amount either way.
  EXPECT_NEAR(yaws.back() - yaws[0], whole, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Island, Smoothing, ::testing::ValuesIn(SMOOTH_CASES),
                         [](const auto& info) { return "SmoothedOver" + std::to_string(info.param.steps) + "Steps"; });

TEST_F(Looking, StepsThatShareAFrameShareOneSmoothedInput) {
  Steps(15);
  const float before = look->LookAngles().y;
  // The mouse moves in a frame of 0.04 s, which holds two physics steps: the input is taken
  // into the smoothing once, and both steps turn by the same share of it (1 / 1.5).
  SetAxis("Mouse X", 0.2f);
  world.Step(1, 2 * LOOK_STEP);
  EXPECT_NEAR(look->LookAngles().y - before, 2 * 0.2f * DEGREES_PER_UNIT / 1.5f, 1e-3f);
  // A frame without a physics step turns nothing.
  const float after = look->LookAngles().y;
  world.Step(1, LOOK_STEP / 4);
  EXPECT_EQ(look->LookAngles().y, after);
}

// ---- where the turn comes from ----

struct SourceCase {
  const char* name;
  bool attacking, aim, interact, autocraft, aimAssist, target;
  Vector2 rate;  // expected (pitch, yaw) per step for the shift and mouse X below
};

class LookSources : public Looking, public ::testing::WithParamInterface<SourceCase> {};

constexpr float MOUSE_X = 0.1f;
const Vector2 SHIFT(0.4f, 0.02f);
const SourceCase SOURCE_CASES[] = {
    {"Mouse", false, false, false, false, true, true, {0, MOUSE_X* DEGREES_PER_UNIT}},
    {"Attack", true, false, false, false, true, true, {0, SHIFT.x* DEGREES_PER_UNIT * 2.5f}},
    {"AttackWithoutTarget", true, false, false, false, true, false, {0, SHIFT.x* DEGREES_PER_UNIT * 2.5f}},
    {"AttackDuringAutocraft", true, false, false, true, true, true, {0, MOUSE_X* DEGREES_PER_UNIT}},
    {"AimAssist",
     false,
     true,
     false,
     false,
     true,
     true,
     {-SHIFT.y * DEGREES_PER_UNIT * 10, SHIFT.x* DEGREES_PER_UNIT * 10}},
    {"AimAssistSwitchedOff", false, true, false, false, false, true, {0, MOUSE_X* DEGREES_PER_UNIT}},
    {"AimWithoutTarget", false, true, false, false, true, false, {0, MOUSE_X* DEGREES_PER_UNIT}},
    {"Interaction",
     false,
     false,
     true,
     false,
     true,
     true,
     {-SHIFT.y * DEGREES_PER_UNIT * 2.5f, SHIFT.x* DEGREES_PER_UNIT * 2.5f}},
    {"InteractionWithoutTarget", false, false, true, false, true, false, {0, MOUSE_X* DEGREES_PER_UNIT}},
    {"AutocraftWithoutTarget", false, false, false, true, true, true, {0, MOUSE_X* DEGREES_PER_UNIT}},
};

TEST_P(LookSources, TakeTheFirstThatApplies) {
  const SourceCase& c = GetParam();
  auto& target = world.Create("Target").AddComponent<FakeTarget>();
  if (c.target) hub->AimTarget.Set(Ref<IOverlappedObject>(&target));
  RpgData::UseAimAssist().Set(c.aimAssist);
  hub->IsAttacking.Set(c.attacking);
  if (c.aim) hub->Aim.ForceStart();
  if (c.interact) hub->Interact.ForceStart();
  if (c.autocraft) hub->Autocraft.ForceStart();
  hub->AimTargetShift.Set(SHIFT);
  SetAxis("Mouse X", MOUSE_X);
  // Short enough that the pitch stays within its limits.
  Steps(12);
  const Vector2 from = look->LookAngles();
  Steps(1);
  const Vector2 rate = look->LookAngles() - from;
  EXPECT_NEAR(rate.x, c.rate.x, 1e-3f);
  EXPECT_NEAR(rate.y, c.rate.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Island, LookSources, ::testing::ValuesIn(SOURCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Looking, ATargetThatIsGoneNoLongerSteers) {
  auto& target = world.Create("Target").AddComponent<FakeTarget>();
  hub->AimTarget.Set(Ref<IOverlappedObject>(&target));
  hub->Interact.ForceStart();
  hub->AimTargetShift.Set(SHIFT);
  Steps(12);
  ASSERT_GT(std::abs(look->LookAngles().y), 1);
  world->Destroy(target.Object());
  Steps(12);
  const Vector2 from = look->LookAngles();
  Steps(1);
  EXPECT_EQ(look->LookAngles(), from);
}

// ---- when the view turns ----

struct GateCase {
  const char* name;
  bool viewLocked, sleeping, dead, cursorFree;
  bool turns;
};

class ViewGate : public Looking, public ::testing::WithParamInterface<GateCase> {};

const GateCase GATE_CASES[] = {
    {"Free", false, false, false, false, true},       {"ViewLocked", true, false, false, false, false},
    {"Sleeping", false, true, false, false, false},   {"Dead", false, false, true, false, false},
    {"CursorFree", false, false, false, true, false},
};

TEST_P(ViewGate, KeyboardAndMouseTurnOnlyWhenNothingHoldsTheView) {
  const GateCase& c = GetParam();
  SetAxis("Mouse X", 0.2f);
  Steps(3);
  if (c.sleeping) hub->Sleep.ForceStart();
  if (c.dead) hub->Health.SetCurrent(0);
  if (c.cursorFree) Input().SetCursorLockState(CursorLockMode::None);
  hub->ViewLocked.Set(c.viewLocked);
  const float from = look->LookAngles().y;
  world.Step(1, LOOK_STEP);
  EXPECT_EQ(look->LookAngles().y != from, c.turns);
  // After each step the view is locked exactly while the cursor is free.
  EXPECT_EQ(hub->ViewLocked.Get(), c.cursorFree);
}

INSTANTIATE_TEST_SUITE_P(Island, ViewGate, ::testing::ValuesIn(GATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Looking, ChoosingABuildingPieceHoldsTheView) {
  SetAxis("Mouse X", 0.2f);
  Steps(5);
  hub->SelectBuildable.ForceStart();
  Steps(1);
  EXPECT_TRUE(hub->ViewLocked.Get());
  const float from = look->LookAngles().y;
  Steps(5);
  EXPECT_EQ(look->LookAngles().y, from);
  hub->SelectBuildable.ForceStop();
  Steps(2);
  EXPECT_FALSE(hub->ViewLocked.Get());
  EXPECT_GT(look->LookAngles().y, from);
}

TEST_F(Looking, RollsWithTheHorizontalLookInput) {
  hub->LookInput.Set({1, 0});
  Steps(100);  // blends at 3 per second: 0.06 of the way each step
  EXPECT_NEAR(look->CurrentRollAngle(), 10 * (1 - std::pow(1 - 0.06f, 100.f)), 1e-3f);
  EXPECT_NEAR(LookRoot().LocalEulerAngles().z, look->CurrentRollAngle(), 1e-3f);
  hub->LookInput.Set({0, 0});
  Steps(100);
  EXPECT_NEAR(look->CurrentRollAngle(), 0, 0.03f);
}

// ---- eye height ----

TEST_F(Looking, CrouchingLowersTheEyesWithTheCapsuleAndStandingUpRaisesThem) {
  const float standingEye = LookRoot().Position().y - Feet().y;
  ASSERT_NEAR(standingEye, 1.7f, 0.02f);
  const auto eye = [&] { return LookRoot().Position().y - Feet().y; };
  // Each frame of the 0.3 s change takes the eyes down by about a frame's share of the metre the
  // capsule loses (the first frame also takes the step made as the crouch starts), never in one
  // jump, and keeps them as far below the capsule's top as standing.
  ASSERT_TRUE(hub->Crouch.TryStart());
  float last = eye();
  for (int frame = 0; frame < 24; ++frame) {
    world.Step();
    EXPECT_LE(eye(), last + 1e-5f) << "frame " << frame;
    EXPECT_GT(eye(), last - 2 * LOOK_FRAME / 0.3f - 1e-3f) << "frame " << frame;
    EXPECT_NEAR(eye(), standingEye - (2 - controller->Height()), 1e-3f) << "frame " << frame;
    last = eye();
  }
  EXPECT_NEAR(eye(), standingEye - 1, 0.02f);
  EXPECT_NEAR(look->EyeDrop(), 1, 1e-4f);

  ASSERT_TRUE(hub->Crouch.TryStop());
  world.Step(9);
  EXPECT_GT(eye(), standingEye - 0.6f);
  EXPECT_LT(eye(), standingEye - 0.4f);
  world.Step(15);
  EXPECT_NEAR(eye(), standingEye, 0.02f);
  EXPECT_EQ(look->EyeDrop(), 0);
}

// ---- set-up ----

class LookingOnTouch : public Looking {
 protected:
  void BeforeFirstFrame() override { Input().SetType(InputType::Mobile); }
};

TEST_F(LookingOnTouch, UsesTheTouchPadAndNeedsNoCursor) {
  EXPECT_EQ(look->AxisXName, "TouchPad X");
  EXPECT_EQ(look->AxisYName, "TouchPad Y");
  Input().SetCursorLockState(CursorLockMode::None);
  // The mouse is not read on touch.
  Input().RunScript(ScriptedInput().SetAxis(0, "TouchPad X", 0.2f).SetAxis(0, "Mouse X", 1));
  const Vector2 rate = SteadyRate();
  EXPECT_NEAR(rate.y, 0.2f * DEGREES_PER_UNIT, 1e-3f);
  EXPECT_FALSE(hub->ViewLocked.Get());
}

class LookingWithInventory : public Looking {
 protected:
  void BeforeFirstFrame() override { inventory = &world.Create("Inventory").AddComponent<InventoryController>(); }
  InventoryController* inventory = nullptr;
};

TEST_F(LookingWithInventory, TheInventoryFreesTheCursorAndHoldsTheView) {
  SetAxis("Mouse X", 0.2f);
  Steps(5);
  inventory->State.Set(InventoryState::Normal);
  EXPECT_TRUE(look->InventoryIsOpen());
  EXPECT_EQ(Input().CursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(Input().CursorVisible());
  Steps(1);
  const float from = look->LookAngles().y;
  Steps(5);
  EXPECT_EQ(look->LookAngles().y, from);

  inventory->State.Set(InventoryState::Closed);
  EXPECT_FALSE(look->InventoryIsOpen());
  EXPECT_EQ(Input().CursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Input().CursorVisible());
  Steps(3);
  EXPECT_GT(look->LookAngles().y, from);
}

class TurnedPlayer : public Looking {
 protected:
  void BeforeFirstFrame() override { player->GetTransform().SetEulerAngles({0, 90, 0}); }
};

TEST_F(TurnedPlayer, KeepsTheTurnTheSceneGaveIt) {
  EXPECT_NEAR(look->LookAngles().y, 90, 1e-3f);
  EXPECT_NEAR(glm::distance(hub->LookDirection.Get(), Vector3(1, 0, 0)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(player->GetTransform().Forward(), Vector3(1, 0, 0)), 0.f, 1e-4f);
}

TEST(MouseLookSetUp, WithoutALookRootItReportsAndSwitchesOff) {
  testing::LogCapture log;
  testing::TestWorld world;
  GameObject& go = world.Create("Lonely Player");
  go.AddComponent<PlayerEventHandler>();
  MouseLook& look = go.AddComponent<MouseLook>();
  world.Step(3);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "Assign the look root in the inspector!"));
  EXPECT_TRUE(log.Contains("Lonely Player"));
  EXPECT_FALSE(look.Enabled());
}

}  // namespace
}  // namespace drovanel
