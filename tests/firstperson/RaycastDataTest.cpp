/*
 * Checks the record made from a picked component and a ray hit: what it finds on the object, where
 * it places the hit, and what remains once the object is destroyed. The tests fill the RaycastHit
 * by hand and build the records directly, so the component and the hit can be made to disagree,
 * which shows the source of each answer.
 */
#include <gtest/gtest.h>

#include "firstperson/RaycastTestScene.h"
#include "firstperson/RaycastData.h"

namespace drovanel {
namespace {

using testing::Prop;
using testing::Target;
using testing::TargetingScene;
using testing::Usable;

TEST(RaycastData, FindsTheEnabledInteractableAndHitBoxOnThePickedObject) {
  TargetingScene s;
  Usable& chest = s.Make<Usable>("Chest", {0, 0, 3});
  Target& hitBox = chest.Object().AddComponent<Target>();
  Prop& rock = s.Make<Prop>("Rock", {0, 0, 5});
  RaycastHit hit;
  // The shape belongs to the rock although the chest is picked, so what is found must come from
  // the component passed in.
  hit.collider = rock.Object().GetComponent<BoxCollider>();

  // Picked through any of its components, the object's interactable and hit box are found.
  const RaycastData viaHitBox(hitBox, hit);
  EXPECT_TRUE(viaHitBox.ObjectIsInteractable());
  EXPECT_EQ(viaHitBox.InteractableObject<Usable>(), &chest);
  EXPECT_TRUE(viaHitBox.ObjectIsHitBox());
  EXPECT_EQ(viaHitBox.HitBoxObject<Target>(), &hitBox);
  EXPECT_EQ(viaHitBox.OverlappedComponent(), &hitBox);

  // Disabled ones count as absent.
  chest.SetEnabled(false);
  hitBox.SetEnabled(false);
  // Even the component handed in does not count once it is disabled.
  const RaycastData disabled(chest, hit);
  EXPECT_FALSE(disabled.ObjectIsInteractable());
  EXPECT_EQ(disabled.Interactable(), nullptr);
  EXPECT_FALSE(disabled.ObjectIsHitBox());
  EXPECT_EQ(disabled.HitBox(), nullptr);

  const RaycastData scenery(rock, hit);
  EXPECT_FALSE(scenery.ObjectIsInteractable());
  EXPECT_FALSE(scenery.ObjectIsHitBox());
  EXPECT_EQ(scenery.SceneObject(), &rock.Object());
}

TEST(RaycastData, TakesPointAndNormalFromTheHitOrFromThePivotWhenTheHitRecordsNoShape) {
  TargetingScene s;
  Prop& rock = s.Make<Prop>("Rock", {1, 2, 3});
  rock.pivotOffset = {0, 0.5f, 0};
  rock.GetTransform().SetEulerAngles({0, 90, 0});  // facing +X
  RaycastHit hit;
  // Far from the rock, so it cannot be confused with the pivot at height 2 + 0.5 = 2.5.
  hit.point = {9, 9, 9};
  hit.normal = {0, 1, 0};

  const RaycastData noShape(rock, hit);
  EXPECT_EQ(noShape.HitPoint(), Vector3(1, 2.5f, 3));
  EXPECT_NEAR(noShape.HitNormal().x, 1.f, 1e-5f);

  // The same hit, now with a shape: its own point and normal replace the pivot and the facing
  // direction.
  hit.collider = rock.Object().GetComponent<BoxCollider>();
  const RaycastData withShape(rock, hit);
  EXPECT_EQ(withShape.HitPoint(), Vector3(9, 9, 9));
  EXPECT_EQ(withShape.HitNormal(), Vector3(0, 1, 0));

  // The record outlives its object without dangling.
  s.world->DestroyImmediate(rock.Object());
  EXPECT_EQ(withShape.OverlappedComponent(), nullptr);
  EXPECT_EQ(withShape.SceneObject(), nullptr);
  EXPECT_EQ(withShape.HitPoint(), Vector3(9, 9, 9));
}

}  // namespace
}  // namespace drovanel
