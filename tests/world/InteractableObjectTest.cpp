// The world's usable objects as targeting and the first-person manager see them: the outline
// colours, who may be picked, and the interaction reaching the object.
#include "world/InteractableObject.h"

#include <gtest/gtest.h>

#include <string>

#include "firstperson/FirstPersonScene.h"
#include "firstperson/RaycastData.h"
#include "firstperson/RaycastTestScene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::TargetingScene;

// A crate as content writes it, its material's outline colour a dull blue.
GameObject& Crate(testing::TestWorld& world, const std::string& name, const Vector3& at, bool outline,
                  const std::string& extra = "") {
  // The name and the extra text go into the JSON unescaped. The extra text follows the outline
  // value inside the same fields, so it has to begin with a comma.
  const std::string text = R"({"objects": [{"name": ")" + name + R"(", "layer": "Interactable", "position": [)" +
                           std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
                           R"(], "components": [
      {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}},
      {"type": "MeshRenderer", "fields": {"material": {"outlineColor": [0.2, 0.3, 0.4, 1]}}},
      {"type": "InteractableObject", "fields": {"m_EnableOutline": )" +
                           (outline ? "true" : "false") + extra + R"(}}]}]})";
  const auto roots = world->Scenes().BuildFromText(text, name);
  EXPECT_EQ(roots.size(), 1u);
  return *roots.front();
}

// Needs a mesh renderer with a material on the object itself, as neither pointer is checked.
Color OutlineOf(const GameObject& object) {
  return object.GetComponent<MeshRenderer>()->SharedMaterial()->OutlineColor();
}

TEST(InteractableObject, OutlineIsYellowNearGreenUnderTheCrosshairAndHiddenOtherwise) {
  TargetingScene s;
  GameObject& target = Crate(s.world, "Target", TargetingScene::Ahead(1.2f), true);
  // Off to the side of the crosshair but within reach, so it is a candidate without being the one
  // aimed at.
  GameObject& near = Crate(s.world, "Near", TargetingScene::Ahead(1.2f, 40), true);
  // Hiding sets just the alpha to 0; red, green and blue stay as the content wrote them.
  EXPECT_EQ(OutlineOf(near), (Color{0.2f, 0.3f, 0.4f, 0})) << "hidden until targeting sees it";
  // The renderer's outline stays switched on while hidden, so it is the alpha alone that makes it
  // invisible.
  EXPECT_TRUE(near.GetComponent<MeshRenderer>()->OutlineEnabled());

  s.StartTargeting();
  EXPECT_EQ(OutlineOf(target), InteractableObject::RaycastColor);
  EXPECT_EQ(OutlineOf(near), InteractableObject::OverlapColor);
  s.Step(3);  // candidates are finished and started again every step: the colours hold
  EXPECT_EQ(OutlineOf(target), InteractableObject::RaycastColor);
  EXPECT_EQ(OutlineOf(near), InteractableObject::OverlapColor);

  // Both objects move out of reach, which has to end their highlight at the next step.
  target.GetTransform().SetPosition(TargetingScene::Ahead(20));
  near.GetTransform().SetPosition(TargetingScene::Ahead(20, 40));
  s.Step();
  // The colour goes back to the material's own blue with alpha 0, not to the last highlight made
  // transparent.
  EXPECT_EQ(OutlineOf(target), (Color{0.2f, 0.3f, 0.4f, 0}));
  EXPECT_EQ(OutlineOf(near), (Color{0.2f, 0.3f, 0.4f, 0}));
}

TEST(InteractableObject, WithTheOutlineOffTargetingChangesNothingVisible) {
  TargetingScene s;
  GameObject& target = Crate(s.world, "Target", TargetingScene::Ahead(1.2f), false);
  s.StartTargeting();
  ASSERT_NE(s.Picked(), nullptr) << "still picked";
  EXPECT_EQ(s.Picked()->SceneObject(), &target);
  EXPECT_FALSE(target.GetComponent<MeshRenderer>()->OutlineEnabled());
  // The alpha is still the 1 from the content: with the outline off the component leaves the
  // material alone, where a crate with the outline on would show 0 here.
  EXPECT_EQ(OutlineOf(target), (Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST(InteractableObject, TheOutlineCanBeDrawnByAnotherRendererAndMissingOneIsWarnedOnce) {
  TargetingScene s;
  auto roots = s.world->Scenes().BuildFromText(R"({"objects": [{"id": "door", "name": "Door", "layer": "Interactable",
      "position": [0, 1.5, 1.2], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}},
        {"type": "InteractableObject", "fields": {"m_EnableOutline": true, "m_OutlineMeshRenderer": {"ref": "leaf"}}}],
      "children": [{"id": "leaf", "name": "Leaf", "components": [{"type": "MeshRenderer"}]}]}]})",
                                               "door");
  ASSERT_EQ(roots.size(), 1u);
  // The renderer sits on the child while the usable component and its collider sit on the root, so
  // a colour found here came through m_OutlineMeshRenderer.
  const GameObject& leaf = roots[0]->GetTransform().GetChild(0)->Object();
  EXPECT_TRUE(roots[0]->GetComponent<InteractableObject>()->OutlineActive());
  s.StartTargeting();
  EXPECT_EQ(OutlineOf(leaf), InteractableObject::RaycastColor);

  testing::LogCapture log;
  // The object is built between BeginBuild and EndBuild so that the outline is already asked for
  // when the build ends and the component looks for its renderer.
  s.world->BeginBuild();
  GameObject& lost = s.world.Create("Lost");
  lost.AddComponent<InteractableObject>().SetEnableOutline(true);
  s.world->EndBuild({&lost});
  EXPECT_FALSE(lost.GetComponent<InteractableObject>()->OutlineActive());
  // Exactly one entry: both a missing warning and a repeated one fail here.
  EXPECT_EQ(log.CountContaining("no mesh renderer"), 1u);
  // There is no renderer to colour, so the call has to return without touching one.
  lost.GetComponent<InteractableObject>()->UpdateColorAlpha(1);  // ignored, no crash
}

TEST(InteractableObject, AnInactiveObjectOrADisabledComponentIsNeverPicked) {
  TargetingScene s;
  GameObject& crate = Crate(s.world, "Crate", TargetingScene::Ahead(1.2f), true);
  auto& usable = *crate.GetComponent<InteractableObject>();
  EXPECT_EQ(usable.SceneObject(), &crate);
  EXPECT_TRUE(usable.CanBeOverlapped());
  // The component is disabled before targeting starts, so the first search has to pass over it
  // though its collider is in reach.
  usable.SetEnabled(false);
  EXPECT_FALSE(usable.CanBeOverlapped());
  s.StartTargeting();
  EXPECT_EQ(s.Picked(), nullptr);
  usable.SetEnabled(true);
  // Targeting looks again at the next step, so the change shows in Picked after it.
  s.Step();
  EXPECT_EQ(s.Picked(), &usable);
  // This time the component stays enabled and the object is switched off, which has to count just
  // the same.
  crate.SetActive(false);
  EXPECT_FALSE(usable.CanBeOverlapped());
  s.Step();
  EXPECT_EQ(s.Picked(), nullptr);
}

TEST(InteractableObject, ReadsItsIconAndAimsAtItsPositionAlongItsForward) {
  TargetingScene s;
  // Leading comma included, the extra field lands right after m_EnableOutline.
  GameObject& crate = Crate(s.world, "Crate", {1, 2, 3}, false, R"(, "m_InteractionType": "GEARS")");
  crate.GetTransform().SetEulerAngles({0, 90, 0});
  const auto& usable = *crate.GetComponent<InteractableObject>();
  EXPECT_EQ(usable.InteractionType(), InteractionType::GEARS);
  EXPECT_EQ(usable.HitPivotPoint(), Vector3(1, 2, 3));
  // A yaw of 90 degrees turns the forward direction from +z to +x, so the normal's x is 1.
  EXPECT_NEAR(usable.HitPivotNormal().x, 1, 1e-5f);
  EXPECT_TRUE(usable.UsePivotHeight());
  EXPECT_EQ(usable.EntityVitals(), nullptr);
}

// Counts what the first-person manager hands it.
class CountingObject final : public InteractableObject {
 public:
  // Calls the base first, so the object still does its normal interaction and the count comes on
  // top.
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override {
    InteractableObject::OnInteract(player, manager);
    ++interactions;
    lastManager = &manager;
  }
  int interactions = 0;
  FPManager* lastManager = nullptr;
};

TEST(InteractableObject, TheManagersInteractReachesTheObjectUnderTheCrosshair) {
  testing::FirstPersonScene s;
  GameObject& go = s.world.Create("Chest");
  auto& chest = go.AddComponent<CountingObject>();
  // With no target the action itself refuses to start, so the object is not called at all.
  EXPECT_FALSE(s.player->Interact.TryStart()) << "nothing under the crosshair";
  EXPECT_EQ(chest.interactions, 0);

  s.player->RaycastData.Set(std::make_shared<RaycastData>(chest, RaycastHit{}));
  ASSERT_TRUE(s.player->Interact.TryStart());
  EXPECT_EQ(chest.interactions, 1);
  // The object is handed the scene's own manager, not just the player.
  EXPECT_EQ(chest.lastManager, s.manager);

  chest.SetAsAutocraftObject(*s.player);
  // The outer Get reads the player's value and the inner one the object its reference points to.
  EXPECT_EQ(s.player->AutocraftObject.Get().Get(), &chest);
}

}  // namespace
}  // namespace drovanel
