#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "firstperson/PlayerOnIsland.h"
#include "firstperson/RaycastTestScene.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastManager.h"
#include "firstperson/RaycastStrategies.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/SavableItem.h"
#include "platform/graphics/Material.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::Prop;
using testing::TargetingScene;
using testing::Usable;

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& fragment) {
  std::vector<std::string> out;
  for (const std::string& entry : log)
    if (entry.find(fragment) != std::string::npos) out.push_back(entry);
  return out;
}

TEST(RaycastManager, PublishesTheObjectUnderTheCrosshairEveryStepAndClearsItWhenNothingIsThere) {
  TargetingScene s;
  Usable& chest = s.Make<Usable>("Chest", TargetingScene::Ahead(1.2f));
  int changes = 0;
  s.hub.RaycastData.AddChangeListener([&] { ++changes; });
  s.StartTargeting();

  ASSERT_EQ(s.Picked(), &chest);
  const auto data = s.hub.RaycastData.Get();
  EXPECT_TRUE(data->ObjectIsInteractable());
  EXPECT_EQ(data->InteractableObject<Usable>(), &chest);
  EXPECT_FALSE(data->ObjectIsHitBox());
  EXPECT_EQ(data->SceneObject(), &chest.Object());
  // Where the reach ray met the box's near face.
  EXPECT_NEAR(data->HitPoint().z, 1.0f, 1e-3f);
  EXPECT_NEAR(data->HitPoint().y, TargetingScene::EYE, 1e-3f);
  EXPECT_NEAR(data->HitNormal().z, -1.f, 1e-3f);
  EXPECT_EQ(s.TakeLog(), (std::vector<std::string>{"Chest.OverlapStart", "Chest.RaycastStart"}));

  // Staying on it: the same record, told on every step, nothing new published.
  s.Step(3);
  EXPECT_EQ(s.hub.RaycastData.Get(), data);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.TakeLog(), std::vector<std::string>(3, "Chest.RaycastUpdate"));

  // It goes out of reach and out of the sphere: cleared once, then nobody hears anything.
  chest.GetTransform().SetPosition(TargetingScene::Ahead(20));
  s.Step();
  EXPECT_EQ(s.hub.RaycastData.Get(), nullptr);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(s.TakeLog(), std::vector<std::string>{"Chest.RaycastEnd"});
  s.Step(3);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(s.TakeLog().empty());
}

TEST(RaycastManager, WhatLiesStraightAheadWinsOverANearerCandidate) {
  TargetingScene s;
  Usable& ahead = s.Make<Usable>("Ahead", TargetingScene::Ahead(1.4f));
  s.Make<Usable>("Near", TargetingScene::Ahead(0.9f, 30));
  s.StartTargeting();
  EXPECT_EQ(s.Picked(), &ahead);
  // Without it, the nearer candidate is picked, with the hit of its line of sight.
  ahead.Object().SetActive(false);
  s.Step();
  ASSERT_NE(s.Picked(), nullptr);
  EXPECT_EQ(s.Picked()->SceneObject()->Name(), "Near");
  EXPECT_LT(glm::length(s.hub.RaycastData.Get()->HitPoint() - TargetingScene::Ahead(0)), 0.9f);
}

TEST(RaycastManager, ProximitySearchPicksTheShortestClearLineOfSightWithinTheAngleAndLayers) {
  struct Placed {
    const char* name;
    float distance, yaw;
    const char* layer = "Interactable";
    bool overlappable = true;
  };
  struct Case {
    const char* what;
    std::vector<Placed> objects;
    const char* picked;  // "" for none
  };
  const Case cases[] = {
      {"nearer line of sight wins", {{"B", 1.0f, 20}, {"C", 1.3f, -25}}, "B"},
      {"in either query order", {{"C", 1.3f, -25}, {"B", 1.0f, 20}}, "B"},
      {"behind the view", {{"Behind", 1.0f, 120}}, ""},
      {"line of sight longer than the reach", {{"Far", 2.5f, 30}}, ""},
      {"the far one ignored for the near one", {{"Far", 2.5f, 30}, {"B", 1.0f, 20}}, "B"},
      {"on a layer outside the mask", {{"Hidden", 1.0f, 20, "Water"}}, ""},
      {"not overlappable now", {{"Off", 1.0f, 20, "Interactable", false}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TargetingScene s;
    for (const Placed& p : c.objects)
      s.Make<Prop>(p.name, TargetingScene::Ahead(p.distance, p.yaw), 0.4f, p.layer).overlappable = p.overlappable;
    s.StartTargeting();
    const std::string picked = s.Picked() ? s.Picked()->SceneObject()->Name() : "";
    EXPECT_EQ(picked, c.picked);
    if (!s.Picked()) continue;
    EXPECT_FALSE(s.hub.RaycastData.Get()->ObjectIsInteractable()) << "scenery is not for use";
    EXPECT_TRUE(Only(s.log, "Raycast").empty()) << "only interactable objects hear of the crosshair";
  }
}

TEST(RaycastManager, TriggersAreIgnoredAndALineOfSightIsCreditedWithWhatItMeetsFirst) {
  TargetingScene s;
  Usable& chest = s.Make<Usable>("Chest", TargetingScene::Ahead(1.3f));
  Usable& ghost = s.Make<Usable>("Ghost", TargetingScene::Ahead(0.5f));
  ghost.Object().GetComponent<BoxCollider>()->SetIsTrigger(true);
  // A wall in front of the chest: the reach ray meets the wall, which is no target; the chest is
  // still the candidate, with the hit of its line of sight on the wall.
  s.Wall("Wall", TargetingScene::Ahead(0.8f), {1, 1, 0.1f});
  s.StartTargeting();
  ASSERT_EQ(s.Picked(), &chest);
  EXPECT_NEAR(s.hub.RaycastData.Get()->HitPoint().z, 0.75f, 1e-3f);
  EXPECT_TRUE(Only(s.log, "Ghost").empty()) << "a trigger volume is never a candidate";
}

TEST(RaycastManager, TurningFromOneObjectToAnotherEndsTheFirstBeforeStartingTheSecond) {
  TargetingScene s;
  s.Make<Usable>("A", TargetingScene::Ahead(1.2f, 0));
  Usable& b = s.Make<Usable>("B", TargetingScene::Ahead(1.2f, 90));
  s.StartTargeting();
  s.TakeLog();
  int changes = 0;
  s.hub.RaycastData.AddChangeListener([&] { ++changes; });
  s.Look(90);
  s.Step();
  EXPECT_EQ(s.Picked(), &b);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Only(s.TakeLog(), "Raycast"), (std::vector<std::string>{"A.RaycastEnd", "B.RaycastStart"}));
}

TEST(RaycastManager, CandidatesAreStartedEachStepFinishedAtTheNextAndTheOutlineFollows) {
  TargetingScene s;
  Usable& target = s.Make<Usable>("Target", TargetingScene::Ahead(1.2f));
  Usable& near = s.Make<Usable>("Near", TargetingScene::Ahead(1.2f, 40));
  // The near object's renderer shares a material whose outline colour is kept and restored.
  auto shared = std::make_shared<Material>("crate");
  shared->SetOutlineColor({0.2f, 0.3f, 0.4f, 1});
  auto* nearRenderer = near.Object().GetComponent<MeshRenderer>();
  nearRenderer->SetSharedMaterial(shared);
  near.outline.Init(nearRenderer);
  const auto outline = [](const Usable& u) {
    return u.Object().GetComponent<MeshRenderer>()->SharedMaterial()->OutlineColor();
  };
  EXPECT_EQ(outline(near).a, 0.f);

  s.StartTargeting();
  std::vector<std::string> first = s.TakeLog();
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"Near.OverlapStart", "Target.OverlapStart", "Target.RaycastStart"}));
  EXPECT_EQ(outline(target), RaycastOutline::RaycastColor);
  EXPECT_EQ(outline(near), RaycastOutline::OverlapColor);

  // The target is not finished while it is the target; the other candidate is, and starts again.
  s.Step();
  EXPECT_EQ(s.TakeLog(), (std::vector<std::string>{"Near.OverlapFinish", "Near.OverlapStart", "Target.RaycastUpdate"}));
  EXPECT_EQ(outline(target), RaycastOutline::RaycastColor);
  EXPECT_EQ(outline(near), RaycastOutline::OverlapColor);

  // Both leave: each outline goes back to its own colour, hidden.
  target.GetTransform().SetPosition(TargetingScene::Ahead(20));
  near.GetTransform().SetPosition(TargetingScene::Ahead(20, 40));
  s.Step();
  EXPECT_EQ(s.TakeLog(), (std::vector<std::string>{"Near.OverlapFinish", "Target.RaycastEnd"}));
  EXPECT_EQ(outline(near), (Color{0.2f, 0.3f, 0.4f, 0}));
  EXPECT_EQ(outline(target).a, 0.f);
  EXPECT_EQ(shared->OutlineColor(), (Color{0.2f, 0.3f, 0.4f, 1})) << "the shared material is untouched";
}

TEST(RaycastManager, DuringAnInteractionTheTargetIsAlsoTheAimTargetWithItsScreenShift) {
  TargetingScene s;
  Usable& chest = s.Make<Usable>("Chest", TargetingScene::Ahead(1.1f, 20));
  chest.usePivotHeight = false;
  chest.pivotOffset = {0, 0.15f, 0};
  s.StartTargeting();
  ASSERT_EQ(s.Picked(), &chest);
  EXPECT_FALSE(s.hub.AimTarget.Get());

  s.hub.Interact.ForceStart();
  s.Step();
  EXPECT_EQ(s.hub.AimTarget.Get().Get(), &chest);
  // 20 degrees right with a 60 degree vertical view at 16:9: tan 20 / (tan 30 x 16/9) / 2 right.
  const float expectedX = std::tan(glm::radians(20.f)) / (std::tan(glm::radians(30.f)) * 16.f / 9.f) / 2;
  EXPECT_NEAR(s.hub.AimTargetShift.Get().x, expectedX, 2e-3f);
  EXPECT_EQ(s.hub.AimTargetShift.Get().y, 0.f) << "the pivot's height does not count for this object";

  // While attacking, the height counts whatever the object says.
  s.hub.IsAttacking.Set(true);
  s.Step();
  EXPECT_GT(s.hub.AimTargetShift.Get().y, 0.05f);

  // Looking at nothing clears the aim target.
  s.Look(180);
  chest.GetTransform().SetPosition(TargetingScene::Ahead(20));
  s.Step();
  EXPECT_FALSE(s.hub.AimTarget.Get());
}

std::shared_ptr<const ItemDatabase> Weapons() {
  auto result = ItemDatabaseLoader::LoadFromText(R"({"categories": [{"name": "Weapons", "items": [
      {"name": "Bow", "properties": [{"name": "MaxDistance", "type": "Float", "value": 23},
                                     {"name": "MaxAngle", "type": "Float", "value": 6}]},
      {"name": "Stick"}]}]})",
                                                 "weapons.json");
  EXPECT_TRUE(result.Errors.empty());
  return result.Database;
}

TEST(RaycastManager, SwitchesStrategiesOnThePlayersActivities) {
  TargetingScene s;
  const auto weapons = Weapons();
  s.Make<Usable>("Chest", TargetingScene::Ahead(1.2f));
  RaycastManager& m = s.StartTargeting();
  EXPECT_EQ(m.CurrentStrategy(), m.DefaultStrategy());
  s.TakeLog();

  // Aiming the bow: its range and cone, the target dropped, the aim strategy in force.
  s.hub.EquippedItem.Set(std::make_shared<SavableItem>(*weapons->FindItemByName("Bow"), 1));
  s.hub.Aim.ForceStart();
  EXPECT_EQ(m.CurrentStrategy(), m.AimStrategy());
  EXPECT_EQ(m.Config().WeaponMaxDistance, 23.f);
  EXPECT_EQ(m.Config().WeaponMaxPossibleAngle, 6.f);
  EXPECT_EQ(s.hub.RaycastData.Get(), nullptr);
  EXPECT_EQ(Only(s.TakeLog(), "Raycast"), std::vector<std::string>{"Chest.RaycastEnd"});

  // Stopping: the weapon forgotten, the aim target left as it was, back to the default.
  Prop& aimed = s.Make<Prop>("Aimed", TargetingScene::Ahead(10));
  s.hub.AimTarget.Set(Ref<IOverlappedObject>(&aimed));
  s.hub.Aim.ForceStop();
  EXPECT_EQ(m.CurrentStrategy(), m.DefaultStrategy());
  EXPECT_EQ(m.Config().WeaponMaxDistance, 0.f);
  EXPECT_EQ(m.Config().WeaponMaxPossibleAngle, 0.f);
  EXPECT_EQ(s.hub.AimTarget.Get().Get(), &aimed);

  s.Step();
  ASSERT_NE(s.Picked(), nullptr);
  s.hub.SelectBuildable.ForceStart();
  EXPECT_EQ(m.CurrentStrategy(), m.BuildStrategy());
  EXPECT_EQ(s.hub.RaycastData.Get(), nullptr);
  s.hub.SelectBuildable.ForceStop();
  EXPECT_EQ(m.CurrentStrategy(), m.DefaultStrategy());

  // An interaction ending brings the default back, without dropping the target.
  s.hub.SelectBuildable.ForceStart();
  s.hub.Interact.ForceStart();
  s.hub.Interact.ForceStop();
  EXPECT_EQ(m.CurrentStrategy(), m.DefaultStrategy());
  s.Step();
  const auto target = s.hub.RaycastData.Get();
  ASSERT_NE(target, nullptr);
  s.TakeLog();
  s.hub.Interact.ForceStart();
  s.Step();
  s.hub.Interact.ForceStop();
  EXPECT_EQ(s.hub.RaycastData.Get(), target);
  EXPECT_TRUE(Only(s.TakeLog(), "RaycastEnd").empty());

  // Aiming with an item that can't be aimed: reported, and the aim reaches nothing.
  testing::LogCapture log;
  s.hub.EquippedItem.Set(std::make_shared<SavableItem>(*weapons->FindItemByName("Stick"), 1));
  s.hub.Aim.ForceStart();
  EXPECT_EQ(m.Config().WeaponMaxDistance, 0.f);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "\"Stick\", which has no Float property \"MaxDistance\""));
}

// On the test island: the player at its spawn point, with targeting.
class TargetingOnIsland : public testing::PlayerOnIsland {
 protected:
  void BeforeFirstFrame() override { manager = &player->AddComponent<RaycastManager>(); }
  // A usable box `distance` ahead of the camera, turned `yaw` degrees to the right.
  Usable& Place(const std::string& name, float distance, float yaw) {
    const Transform& eye = Camera::Main()->GetTransform();
    const Vector3 direction = glm::angleAxis(glm::radians(yaw), eye.Up()) * eye.Forward();
    GameObject& go = world.Create(name);
    go.SetLayer(LayerMask::NameToLayer("Interactable"));
    go.GetTransform().SetPosition(eye.Position() + direction * distance);
    go.AddComponent<BoxCollider>().SetSize(Vector3(0.4f));
    Usable& usable = go.AddComponent<Usable>();
    usable.log = &log;
    return usable;
  }
  RaycastManager* manager = nullptr;
  std::vector<std::string> log;
};

TEST_F(TargetingOnIsland, ReportsTheObjectUnderTheCrosshairAndTheObjectsNearby) {
  ASSERT_NE(Camera::Main(), nullptr);
  EXPECT_EQ(manager->Config().Camera.Get(), Camera::Main()) << "the camera under the player";
  world.Step(5);
  EXPECT_EQ(hub->RaycastData.Get(), nullptr) << "the ground and the boxes are no targets";

  Usable& chest = Place("Chest", 1.2f, 0);
  Place("Barrel", 2.5f, -50);  // in the sphere, beyond reach
  world.Step(3);
  const auto data = hub->RaycastData.Get();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->InteractableObject<Usable>(), &chest);
  EXPECT_NE(std::find(log.begin(), log.end(), "Barrel.OverlapStart"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Barrel.OverlapFinish"), log.end());
  EXPECT_TRUE(Only(log, "Barrel.Raycast").empty());
  EXPECT_EQ(Only(log, "Chest.RaycastStart").size(), 1u);
}

}  // namespace
}  // namespace drovanel
