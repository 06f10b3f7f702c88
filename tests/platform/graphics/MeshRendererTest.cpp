/*
 * Checks which material a MeshRenderer hands out for a sub-mesh and how large its bounds are in
 * the world. The objects made by the fixture start with one shared material, so a change that
 * leaks from one renderer to another shows up at once. GetMaterial gives a renderer its own copy,
 * which then takes the place of the shared one until a shared material is set again.
 */
#include <gtest/gtest.h>

#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

class MeshRendererTest : public ::testing::Test {
 protected:
  MeshRenderer& Prop(const std::string& name) {
    GameObject& go = world.CreateObject(name);
    go.AddComponent<MeshFilter>();
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(shared);
    return r;
  }
  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Rock");
};

TEST_F(MeshRendererTest, ItsOwnMaterialIsACopyThatLeavesTheOthersAlone) {
  MeshRenderer& a = Prop("A");
  MeshRenderer& b = Prop("B");
  // Done before the first GetMaterial call, because the copy takes over the colour the shared
  // material has at that moment.
  shared->SetColor({0.5f, 0.5f, 0.5f, 1});
  Material& own = a.GetMaterial();
  EXPECT_EQ(own.GetColor(), (Color{0.5f, 0.5f, 0.5f, 1})) << "the copy starts as the shared material";
  own.SetColor("_FirstOutlineColor", {0, 1, 0, 1});
  EXPECT_EQ(&a.GetMaterial(), &own) << "made once";
  EXPECT_EQ(b.SharedMaterial(), shared.get());
  // The outline colour went to the copy alone; the shared material still has its default alpha of
  // 0.
  EXPECT_EQ(shared->OutlineColor().a, 0);
  EXPECT_EQ(a.MaterialForSubMesh(0)->OutlineColor(), (Color{0, 1, 0, 1}));
  // own refers to the copy, so it is not used after this line.
  a.SetSharedMaterial(shared);
  EXPECT_EQ(a.SharedMaterial(), shared.get()) << "setting a shared material again drops the copy";
}

TEST_F(MeshRendererTest, ExtraSubMeshesUseTheLastMaterialAndNoMaterialGivesAWhiteOne) {
  MeshRenderer& r = Prop("Crate");
  auto lid = std::make_shared<Material>("Lid");
  r.SetSharedMaterials({shared, lid});
  EXPECT_EQ(r.MaterialForSubMesh(0), shared.get());
  EXPECT_EQ(r.MaterialForSubMesh(1), lid.get());
  // Index 5 is past the two materials, so the last one serves.
  EXPECT_EQ(r.MaterialForSubMesh(5), lid.get());
  r.SetSharedMaterials({});
  EXPECT_EQ(r.MaterialForSubMesh(0), nullptr);
  // With an empty list MaterialForSubMesh returns null, but GetMaterial returns a reference and so
  // has to make a material.
  EXPECT_EQ(r.GetMaterial().GetColor(), (Color{1, 1, 1, 1}));
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheObjectAndItsParents) {
  GameObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  MeshRenderer& r = Prop("Box");
  // The box's own scale must stay 1 under the parent, or it would not come out doubled below.
  r.Object().GetTransform().SetParent(&parent.GetTransform(), false);
  r.Object().GetTransform().SetLocalPosition({0, 1, 0});
  r.Object().GetTransform().SetLocalEulerAngles({0, 45, 0});
  const Bounds b = r.WorldBounds();
  EXPECT_NEAR(b.center.x, 10, 1e-5f);
  // The local height of 1 is doubled by the parent's scale, giving 2; x is the parent's 10 alone.
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  // A unit box turned 45 degrees and doubled is 2 * sqrt(2) across in x and z, 2 tall.
  EXPECT_NEAR(b.Size().x, 2 * std::sqrt(2.f), 1e-4f);
  EXPECT_NEAR(b.Size().y, 2, 1e-4f);
}

}  // namespace
}  // namespace drovanel
