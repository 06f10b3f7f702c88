/*
 * Checks that an outline gives its renderer a private material and switches only that one between
 * a shown colour and the hidden own colour. The first test runs one sequence on two renderers
 * sharing a material, so each expectation builds on the calls before it. The second makes the
 * colour calls after Init got no renderer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "firstperson/RaycastOutline.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(RaycastOutline, ShowsColoursOnTheRenderersOwnMaterialAndRestoresItsOwnColourHidden) {
  testing::TestWorld world;
  auto shared = std::make_shared<Material>("rock");
  shared->SetOutlineColor({0.1f, 0.2f, 0.3f, 1});
  auto& renderer = world.Create("Rock").AddComponent<MeshRenderer>();
  auto& other = world.Create("Other Rock").AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  other.SetSharedMaterial(shared);

  RaycastOutline outline;
  ASSERT_TRUE(outline.Init(&renderer));
  EXPECT_TRUE(renderer.OutlineEnabled());
  // Bound after Init, which replaces the renderer's material; a reference taken earlier would
  // still be to the shared one.
  const Material& own = *renderer.SharedMaterial();
  EXPECT_NE(&own, shared.get()) << "the renderer draws its own copy";
  EXPECT_EQ(own.OutlineColor(), (Color{0.1f, 0.2f, 0.3f, 0})) << "hidden from the start";

  outline.UpdateColor(RaycastOutline::OverlapColor);
  EXPECT_EQ(own.OutlineColor(), RaycastOutline::OverlapColor);
  EXPECT_EQ(outline.OutlineColor(), (Color{0.1f, 0.2f, 0.3f, 0})) << "showing a colour keeps the own one";
  outline.UpdateColor(RaycastOutline::RaycastColor);
  // Setting the alpha also brings back the own 0.1, 0.2, 0.3, so nothing of RaycastColor remains.
  outline.UpdateColorAlpha(0);
  EXPECT_EQ(own.OutlineColor(), (Color{0.1f, 0.2f, 0.3f, 0}));
  outline.UpdateColorAlpha(1);
  EXPECT_EQ(own.OutlineColor(), (Color{0.1f, 0.2f, 0.3f, 1}));

  EXPECT_EQ(shared->OutlineColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(other.SharedMaterial(), shared.get());

  // A piece with a colour of its own kind starts hidden in that colour.
  RaycastOutline red;
  ASSERT_TRUE(red.Init(&other, {1, 0, 0, 1}));
  red.UpdateColorAlpha(1);
  EXPECT_EQ(other.SharedMaterial()->OutlineColor(), (Color{1, 0, 0, 1}));
}

TEST(RaycastOutline, WithoutARendererEveryColourCallDoesNothing) {
  RaycastOutline outline;
  EXPECT_FALSE(outline.Init(nullptr));
  EXPECT_FALSE(outline.Enabled());
  outline.UpdateColor(RaycastOutline::RaycastColor);
  outline.UpdateColorAlpha(1);
  // Even the alpha of 1 is not kept when Init failed.
  EXPECT_EQ(outline.OutlineColor(), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace drovanel
