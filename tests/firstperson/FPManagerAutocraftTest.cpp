// The first-person manager's choice of a target for the automatic action, and mining.
#include <gtest/gtest.h>

#include <string>

#include "firstperson/FPManager.h"
#include "firstperson/FirstPersonScene.h"
#include "firstperson/IInteractableObject.h"
#include "firstperson/IItemPickup.h"
#include "firstperson/IMineable.h"
#include "firstperson/RaycastData.h"
#include "platform/localization/Localization.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace drovanel::testing {
namespace {

// Stands for a thing the player can look at or touch. The look and overlap callbacks do nothing;
// the two counters let a test tell an object that was merely returned as the target from one that
// was told so, and see whether an interaction reached it.
class WorldObject : public Component, public IInteractableObject {
 public:
  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return Object().Name(); }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
  void OnRaycastStart(PlayerEventHandler&) override {}
  void OnRaycastUpdate(PlayerEventHandler&) override {}
  void OnRaycastEnd(PlayerEventHandler&) override {}
  void OnInteract(PlayerEventHandler&, FPManager&) override { ++interactions; }
  void SetAsAutocraftObject(PlayerEventHandler&) override { ++chosen; }
  int interactions = 0, chosen = 0;
};

// A tree that needs a wood-cutting tool and drops wood.
class Tree final : public WorldObject, public IMineable {
 public:
  // The question goes back to the manager, so the answer depends on what the player carries at
  // that moment and is null without a wood-cutting tool.
  std::shared_ptr<ItemHolder> GetToolToMine(FPManager& manager) override {
    return manager.GetRightTool(ToolPurpose::CutWood);
  }
  std::string MostLikelyLootName() const override { return "Wood"; }
  void OnToolHit(const std::vector<ToolPurpose>&, float damage, float) override { hits.push_back(damage); }
  std::vector<float> hits;
};

// A bush picked by hand: no tool is ever found for it, and none is needed.
class Bush final : public WorldObject, public IMineable {
 public:
  std::shared_ptr<ItemHolder> GetToolToMine(FPManager&) override { return nullptr; }
  bool NeedsTool() const override { return false; }
  std::string MostLikelyLootName() const override { return "Stone"; }
  void OnToolHit(const std::vector<ToolPurpose>&, float, float) override {}
};

class Pickup final : public WorldObject, public IItemPickup {
 public:
  std::string PickupItemName() const override { return "Stone"; }
};

// Builds an object the manager's search can find: a unit box for physics to meet, on the layer
// that AutocraftScene puts in the manager's mask. The component belongs to its game object, so the
// returned reference must not outlive the scene.
template <class T>
T& Place(FirstPersonScene& s, const std::string& name, Vector3 position) {
  GameObject& go = s.world.Create(name);
  go.SetLayer(LayerMask::NameToLayer("Interactable"));
  go.GetTransform().SetPosition(position);
  go.AddComponent<BoxCollider>().SetSize(Vector3(1));
  return go.AddComponent<T>();
}

// Fills only empty slots, so what a test placed earlier stays. Clubs do not cut wood, which leaves
// the tool checks unaffected.
void FillInventory(FirstPersonScene& s) {
  for (ItemContainer* c : {s.pocket, s.bag})
    for (const auto& holder : c->ItemHolders())
      if (!holder->HasItem()) holder->SetItem(s.Item("Club"));
}

struct AutocraftScene : FirstPersonScene {
  AutocraftScene() { manager->m_AutocraftLayer = LayerMask::GetMask({"Interactable"}); }
};

TEST(FPManagerAutocraftTest, WithNothingInReachTheMessageSaysThereIsNothing) {
  AutocraftScene s;
  // At 40 units the tree is out of reach, while a bush 5 units away is found in a test below.
  Place<Tree>(s, "Far tree", {40, 0, 0});
  EXPECT_FALSE(s.player->Autocraft.TryStart());
  ASSERT_EQ(s.messages->shown.size(), 1u);
  EXPECT_EQ(s.messages->shown[0], Localize("AutocraftNoItemsKey"));
}

TEST(FPManagerAutocraftTest, AMineableWithoutAToolSaysSoAndWithAFullInventorySaysThat) {
  AutocraftScene s;
  Tree& tree = Place<Tree>(s, "Tree", {3, 0, 0});
  // The tree is found, but nothing carried can cut it. GetObjectToCraft shows the reason itself,
  // so the message appears without Autocraft being started.
  EXPECT_EQ(s.manager->GetObjectToCraft(), nullptr);
  ASSERT_EQ(s.messages->shown.size(), 1u);
  EXPECT_EQ(s.messages->shown[0], Localize("AutocraftNoToolKey"));

  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  // The axe in the bag stays where it is, so the only thing lacking now is room for the wood the
  // tree would drop.
  FillInventory(s);
  EXPECT_EQ(s.manager->GetObjectToCraft(), nullptr);
  ASSERT_EQ(s.messages->shown.size(), 2u);
  EXPECT_EQ(s.messages->shown[1], Localize("AutocraftInventoryFullKey"));
  EXPECT_EQ(tree.chosen, 0);
}

// With no tool at all, a tree stays out of reach but a bush picked by hand is a target.
TEST(FPManagerAutocraftTest, APlantPickedByHandIsATargetWithoutAnyTool) {
  AutocraftScene s;
  // The tree is nearer, at 2 against 5, but cannot be worked. It must neither win nor raise the
  // no-tool message when another target exists.
  Place<Tree>(s, "Tree", {0, 0, 2});
  Bush& bush = Place<Bush>(s, "Bush", {5, 0, 0});
  // Starts as true so that the checks below prove IsToolPresent clears it rather than leaving it
  // alone.
  bool noTool = true;
  EXPECT_TRUE(s.manager->IsToolPresent(bush, noTool));
  EXPECT_FALSE(noTool);
  EXPECT_EQ(s.manager->GetObjectToCraft(), &bush);
  EXPECT_TRUE(s.messages->shown.empty());
}

TEST(FPManagerAutocraftTest, TheNearestWorkableObjectBecomesTheTargetAndLocksTheView) {
  AutocraftScene s;
  // The axe makes the tree workable too, so distance decides: 2 for the stone against 6 for the
  // tree.
  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  Tree& farTree = Place<Tree>(s, "Far tree", {6, 0, 0});
  Pickup& stone = Place<Pickup>(s, "Stone", {0, 0, 2});
  EXPECT_EQ(s.manager->GetObjectToCraft(), &stone);
  // Asking for the target above did not mark it: chosen is 1 afterwards, not 2, so the mark comes
  // with the start.
  ASSERT_TRUE(s.player->Autocraft.TryStart());
  EXPECT_EQ(stone.chosen, 1);
  EXPECT_EQ(farTree.chosen, 0);
  EXPECT_TRUE(s.player->ViewLocked.Get());
  EXPECT_TRUE(s.messages->shown.empty());
}

TEST(FPManagerAutocraftTest, MiningSwingsTheToolOnlyAtTheMinedObjectAndStopsOtherwise) {
  AutocraftScene s;
  Tree& tree = Place<Tree>(s, "Tree", {0, 0, 1});
  s.Hold("WoodAxe");
  // The raycast result is set by hand, so Interact has the tree as its subject without a view ray.
  s.player->RaycastData.Set(std::make_shared<RaycastData>(tree, RaycastHit{}));
  ASSERT_TRUE(s.player->Interact.TryStart());
  EXPECT_EQ(tree.interactions, 1);

  // Nothing set up by the tree: mining stops the interaction.
  EXPECT_FALSE(s.player->MineOnce.Try());
  EXPECT_FALSE(s.player->Interact.Active());

  // The refusal ended the interaction, so it has to be started again for the second case.
  ASSERT_TRUE(s.player->Interact.TryStart());
  // A tool is set but no mined object (the tree never named itself): refused as well.
  s.player->MineableTool.Set(s.mainTool->ItemHolders()[0]);
  EXPECT_FALSE(s.player->MineOnce.Try());
  EXPECT_FALSE(s.player->Interact.Active());
}

}  // namespace
}  // namespace drovanel::testing
