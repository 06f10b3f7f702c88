// The animation drivers of the spear, the bow and the firearm.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "firstperson/FPBow.h"
#include "firstperson/FPBowAnimator.h"
#include "firstperson/FPHitscan.h"
#include "firstperson/FPHitscanAnimator.h"
#include "firstperson/FPSpear.h"
#include "firstperson/FPSpearAnimator.h"
#include "firstperson/RangedTestScene.h"
#include "firstperson/WeaponShake.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

// Every parameter and state the first-person controllers of the ranged weapons name.
std::shared_ptr<const AnimatorController> RangedController() {
  using T = AnimatorParameterType;
  // One controller serves all three weapons, so the parameters and states of each are gathered
  // here. A name missing from these lists could not be checked for any row of KINDS.
  std::vector<AnimatorParameter> parameters;
  for (const char* name : {"Ready", "Aim"}) parameters.push_back({name, T::Bool});
  for (const char* name : {"Throw", "Release", "Fire", "Draw", "Holster"}) parameters.push_back({name, T::Trigger});
  // No default is given for these. They read 0 until a driver writes its speed of 1, which is how
  // the tests tell a written speed from an untouched one.
  for (const char* name : {"Throw Speed", "Release Speed", "Fire Speed", "Fire Type"})
    parameters.push_back({name, T::Float});
  AnimatorLayer layer;
  layer.name = "Base";
  for (const char* name : {"Idle", "Hold Pose", "Other"}) layer.states.push_back({name, "", nullptr, 1});
  return std::make_shared<AnimatorController>("Ranged", std::move(parameters), std::vector<AnimatorLayer>{layer});
}

// One row per weapon, run through the same test body. The weapon and its driver are added by
// separate functions so that a test can add the driver alone.
struct Kind {
  const char* what;
  // Hands back the base type, which is enough for the test to draw the weapon and send its attack.
  std::function<FPWeaponBase&(GameObject&)> addWeapon;
  std::function<void(GameObject&)> addDriver;
  const char* speedParameter;
  const char* aimBool;  // "" for the firearm, which plays a state instead
  const char* trigger;
  const char* missingWeaponError;
};

// Each parameter and trigger named in a row has to be one that RangedController declares, and the
// error text has to match what the driver logs.
const Kind KINDS[] = {
    {"spear", [](GameObject& go) -> FPWeaponBase& { return go.AddComponent<FPSpear>(); },
     [](GameObject& go) { go.AddComponent<FPSpearAnimator>(); }, "Throw Speed", "Ready", "Throw",
     "The animator is of type Spear, but no Spear script found on this game object!"},
    {"bow", [](GameObject& go) -> FPWeaponBase& { return go.AddComponent<FPBow>(); },
     [](GameObject& go) { go.AddComponent<FPBowAnimator>(); }, "Release Speed", "Aim", "Release",
     "The animator is of type Bow, but no Bow script found on this game object!"},
    {"firearm", [](GameObject& go) -> FPWeaponBase& { return go.AddComponent<FPHitscan>(); },
     [](GameObject& go) { go.AddComponent<FPHitscanAnimator>(); }, "Fire Speed", "", "Fire",
     "The animator is of type Hitscan, but no Hitscan script found on this game object!"},
};

// Goes through aiming undrawn, drawing, aiming, attacking and ending the aim. No frame is stepped
// in between, so each expectation has to hold as soon as the call before it returns.
TEST(RangedAnimators, FollowTheAimWhileDrawnAndFireTheirTriggerOnEachAttack) {
  for (const Kind& k : KINDS) {
    SCOPED_TRACE(k.what);
    RangedScene s;
    auto& animator = s.weaponObject.AddComponent<Animator>();
    animator.SetController(RangedController());
    FPWeaponBase& weapon = k.addWeapon(s.weaponObject);
    // Comes after the controller and the weapon: the driver looks for its weapon and writes the
    // speed while it is being added.
    k.addDriver(s.weaponObject);
    EXPECT_EQ(animator.GetFloat(k.speedParameter), 1) << "the driver's speed is written when it wakes";
    const bool usesBool = *k.aimBool != 0;

    // Not drawn: the aim is none of its business.
    s.hub.Aim.ForceStart();
    if (usesBool) EXPECT_FALSE(animator.GetBool(k.aimBool));
    // Ends this aim so that the one after drawing is a fresh start for the driver to react to.
    s.hub.Aim.ForceStop();

    weapon.On_Draw(s.Item("Weapon", 10));
    // A neutral state, so that finding "Hold Pose" or "Idle" later shows that the driver played
    // it.
    animator.Play("Other", 0, 0);
    s.hub.Aim.ForceStart();
    if (usesBool)
      EXPECT_TRUE(animator.GetBool(k.aimBool));
    else
      EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hold Pose"));
    weapon.Attack().Send();
    EXPECT_TRUE(animator.IsTriggerSet(k.trigger));
    if (usesBool) EXPECT_FALSE(animator.GetBool(k.aimBool)) << "the throw or shot ends the aim pose";

    // The attack has already cleared the bool. Without setting it again, the check after the aim
    // stops would pass even if the driver did nothing.
    if (usesBool) animator.SetBool(k.aimBool, true);
    s.hub.Aim.ForceStop();
    if (usesBool) EXPECT_FALSE(animator.GetBool(k.aimBool));
    // Only the spear and the firearm are expected back in "Idle"; for the bow the cleared bool is
    // the whole check.
    if (!usesBool || std::string(k.what) == "spear")
      EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  }
}

TEST(RangedAnimators, ADriverWithoutItsWeaponSaysSoAndLeavesTheSpeedAlone) {
  for (const Kind& k : KINDS) {
    SCOPED_TRACE(k.what);
    RangedScene s;
    // Has to exist before the driver is added, since the error is logged during that call.
    testing::LogCapture log;
    auto& animator = s.weaponObject.AddComponent<Animator>();
    animator.SetController(RangedController());
    k.addDriver(s.weaponObject);
    EXPECT_TRUE(log.Contains(Console::Level::Error, k.missingWeaponError));
    EXPECT_EQ(animator.GetFloat(k.speedParameter), 0);
  }
}

// With a weapon's share of 0.5, skill 0 keeps the full strength of 15, while skill 1 takes half of
// it away: 15 x (1 - 1 x 0.5) = 7.5.
TEST(WeaponShake, SkillCalmsTheShakeByTheWeaponsShareOfMastery) {
  const WeaponShake shake;
  const CameraShakeInstance raw = shake.GetShakeInstance(0, 0.5f);
  EXPECT_FLOAT_EQ(raw.Magnitude, 15);
  EXPECT_FLOAT_EQ(raw.Roughness, 3);
  EXPECT_FLOAT_EQ(raw.FadeInTime, 0.2f);
  EXPECT_FLOAT_EQ(raw.FadeOutTime, 0.3f);
  const CameraShakeInstance skilled = shake.GetShakeInstance(1, 0.5f);
  EXPECT_FLOAT_EQ(skilled.Magnitude, 7.5f);
  EXPECT_FLOAT_EQ(skilled.Roughness, 3) << "only strength and influence fade with skill";
  EXPECT_FLOAT_EQ(skilled.RotationInfluence.x, 0.4f);
  EXPECT_FLOAT_EQ(skilled.PositionInfluence.y, 0.005f);
}

}  // namespace
}  // namespace drovanel
