/*
 * Runs targeting through whole world steps and checks what reaches the player's hub or the pieces.
 * A test places boxes, starts an activity on the hub, steps the world, then reads the aim target
 * or the log of calls. The aim tests compare the assisted cone with the plain forward ray, and the
 * last one follows an outline between building pieces. Moved objects and a turned view count only
 * from the next step, so one comes before each check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "firstperson/RaycastTestScene.h"
#include "firstperson/RaycastStrategies.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/SavableItem.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

using testing::Piece;
using testing::Target;
using testing::TargetingScene;

// The player aiming a weapon of the given range and cone, with aim assist on or off.
struct AimingScene : TargetingScene {
  std::shared_ptr<const ItemDatabase> weapons;

  void Aim(float maxDistance, float maxAngle, bool aimAssist) {
    RpgData::UseAimAssist().Set(aimAssist);
    const std::string text = R"({"categories": [{"name": "Weapons", "items": [{"name": "Spear", "properties": [
        {"name": "MaxDistance", "type": "Float", "value": )" +
                             std::to_string(maxDistance) + R"(},
        {"name": "MaxAngle", "type": "Float", "value": )" +
                             std::to_string(maxAngle) + "}]}]}]}";
    weapons = ItemDatabaseLoader::LoadFromText(text, "weapons.json").Database;
    hub.EquippedItem.Set(std::make_shared<SavableItem>(*weapons->FindItemByName("Spear"), 1));
    // Adding the manager also runs one step, which here happens before aiming starts.
    if (!manager) StartTargeting();
    hub.Aim.ForceStart();
  }
  // A hit box whose pivot lies `yaw` degrees right of the view, `forward` metres along it.
  Target& HitBoxAt(const std::string& name, float forward, float yaw) {
    // The distance is measured along Z, not to the box: 1.2 at 20 degrees gives x = 0.44, about
    // 1.28 m away.
    return Make<Target>(name, {forward * std::tan(glm::radians(yaw)), EYE, forward}, 0.2f, "HitBox");
  }
  IOverlappedObject* Aimed() const { return hub.AimTarget.Get().Get(); }
};

TEST(AimRaycastStrategy, WithAimAssistTheHitBoxNearestTheViewWithinTheWeaponsConeIsTheTarget) {
  struct Case {
    float maxAngle;
    bool picked;
  };
  // A pivot 20 degrees off passes at 30, so the angle counts from the view to one side; as a full
  // width it would reach only 15.
  for (const Case c : {Case{30, true}, Case{15, false}}) {
    SCOPED_TRACE(c.maxAngle);
    AimingScene s;
    Target& wolf = s.HitBoxAt("Wolf", 1.2f, 20);
    s.Aim(23, c.maxAngle, true);
    s.Step();
    EXPECT_EQ(s.Aimed(), c.picked ? &wolf : nullptr);
    if (!c.picked) continue;
    // The 30 here is half the camera's vertical view angle, not the weapon's cone. 0.364 / 1.026 /
    // 2 gives about 0.177, on a scale where the screen edge is 0.5.
    const float expectedX = std::tan(glm::radians(20.f)) / (std::tan(glm::radians(30.f)) * 16.f / 9.f) / 2;
    EXPECT_NEAR(s.hub.AimTargetShift.Get().x, expectedX, 2e-3f);
    EXPECT_NEAR(s.hub.AimTargetShift.Get().y, 0.f, 1e-3f);
  }
}

TEST(AimRaycastStrategy, WithAimAssistATargetInReachIsKeptUntilItCanNoLongerBePicked) {
  AimingScene s;
  Target& first = s.HitBoxAt("First", 1.2f, 10);
  s.Aim(23, 30, true);
  s.Step();
  ASSERT_EQ(s.Aimed(), &first);
  // One straight ahead does not take the target away.
  Target& ahead = s.HitBoxAt("Ahead", 3, 0);
  // At 0 degrees this box would beat the first one's 10 in a fresh search, so the held target must
  // take precedence.
  s.Step(2);
  EXPECT_EQ(s.Aimed(), &first);
  // Once the first can't be picked, the best one in the cone is found again, among hit boxes
  // that can be aimed at.
  first.overlappable = false;
  ahead.canBeAimed = false;
  s.Step();
  EXPECT_EQ(s.Aimed(), nullptr);
  ahead.canBeAimed = true;
  s.Step();
  EXPECT_EQ(s.Aimed(), &ahead);
}

TEST(AimRaycastStrategy, WithoutAimAssistOnlyTheHitBoxAlongTheViewIsTheTarget) {
  AimingScene s;
  s.HitBoxAt("Side", 1.2f, 20);
  s.Aim(23, 30, false);
  // Starts from a value other than zero so that a reset would show up as well as a new shift.
  s.hub.AimTargetShift.Set({0.3f, 0.3f});
  s.Step();
  EXPECT_EQ(s.Aimed(), nullptr) << "no cone without aim assist";
  Target& ahead = s.HitBoxAt("Ahead", 10, 0);
  s.Step();
  EXPECT_EQ(s.Aimed(), &ahead);
  EXPECT_EQ(s.hub.AimTargetShift.Get(), Vector2(0.3f, 0.3f)) << "the shift is left alone";
  // Beyond the weapon's range: nothing.
  ahead.GetTransform().SetPosition(TargetingScene::Ahead(30));
  s.Step();
  EXPECT_EQ(s.Aimed(), nullptr);
}

TEST(AimRaycastStrategy, AWallAlongTheViewNearerThanTheTargetClearsItInTheSameStep) {
  for (const bool aimAssist : {true, false}) {
    SCOPED_TRACE(aimAssist);
    AimingScene s;
    Target& wolf = s.HitBoxAt("Wolf", 6, 0);
    s.Aim(23, 30, aimAssist);
    s.Step();
    ASSERT_EQ(s.Aimed(), &wolf);
    // Its near face is at 2.9 m, in front of the wolf's at 5.9; this must override even a target
    // that aim assist is holding.
    s.Wall("Rock", TargetingScene::Ahead(3), {1, 1, 0.2f});
    s.Step();
    EXPECT_EQ(s.Aimed(), nullptr);
  }
}

TEST(BuildRaycastStrategy, WhileDemolishingTheOutlineMovesFromPieceToPieceInOneStep) {
  TargetingScene s;
  Piece& wall = s.Make<Piece>("Wall", TargetingScene::Ahead(1.2f, 0), 0.4f, "Buildable");
  Piece& door = s.Make<Piece>("Door", TargetingScene::Ahead(1.2f, 90), 0.4f, "Buildable");
  s.StartTargeting();
  s.hub.SelectBuildable.ForceStart();
  // Empties the log so the next check covers a single step.
  s.TakeLog();
  s.Step();
  EXPECT_TRUE(s.TakeLog().empty()) << "only while demolition is chosen too";

  s.hub.DemolishBuildable.ForceStart();
  s.Step();
  EXPECT_EQ(s.TakeLog(), (std::vector<std::string>{"Wall.Shown", "Wall.Demolish"}));
  s.Step(3);
  EXPECT_TRUE(s.TakeLog().empty()) << "keeping the view on a piece changes nothing";

  s.Look(90);
  s.Step();
  // The new piece is shown and made the demolish target before the old one is hidden.
  EXPECT_EQ(s.TakeLog(), (std::vector<std::string>{"Door.Shown", "Door.Demolish", "Wall.Hidden"}));
  EXPECT_EQ(wall.alpha, 0.f);
  EXPECT_EQ(door.alpha, 1.f);

  s.Look(180);
  s.Step();
  EXPECT_EQ(s.TakeLog(), std::vector<std::string>{"Door.Hidden"});
  s.Step();
  EXPECT_TRUE(s.TakeLog().empty());
}

}  // namespace
}  // namespace drovanel
