/*
 * Draws particle emitters before the camera and checks the pixels and draw-call counts. Both tests
 * first take a picture without particles and compare later ones with it, so expectations follow
 * the sky or wall really drawn. Changes to an emitter show only after another Draw().
 */
#include <gtest/gtest.h>

#include "platform/graphics/ParticleEmitter.h"
#include "render/RenderFixture.h"

namespace drovanel {
namespace {

using testing::Pixel;
using testing::RenderFixture;

class ParticleRendererTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // GTEST_SKIP in the base SetUp returns only from that function, so without this check the next
    // line would use a null renderer.
    if (IsSkipped()) return;
    renderer->Options().shadows = false;
  }
  // A still emitter at `position` holding `count` particles of one colour and size.
  ParticleEmitter& Still(const Vector3& position, const Color& color, float size, int count = 1) {
    GameObject& go = world.CreateObject("Particles");
    go.GetTransform().SetPosition(position);
    ParticleEmitter& e = go.AddComponent<ParticleEmitter>();
    e.Stop();
    e.SetStartSpeed(0);
    e.SetLifetime(100);
    // Start and end values match, so a particle looks the same whatever its age.
    e.SetStartColor(color);
    e.SetEndColor(color);
    e.SetStartSize(size);
    e.SetEndSize(size);
    e.Emit(count);
    return e;
  }
};

TEST_F(ParticleRendererTest, AParticleInFrontOfTheCameraIsDrawnInOneCall) {
  Draw();
  const Pixel sky = Centre();
  const int skyCalls = renderer->LastStats().drawCalls;

  ParticleEmitter& e = Still({0, 0, 3}, {1, 0.2f, 0, 1}, 1, 20);
  e.SetBlend(ParticleEmitter::BlendMode::Alpha);
  Draw();
  const Pixel lit = Centre();
  EXPECT_GT(lit.r, 0.9f);
  EXPECT_LT(lit.b, 0.1f) << "the opaque red spot covers the blue sky";
  EXPECT_EQ(renderer->LastStats().drawCalls, skyCalls + 1) << "twenty particles, one call";
  EXPECT_LT(At(5, 5).r, sky.r + 0.01f) << "the corner still shows sky";

  e.SetBlend(ParticleEmitter::BlendMode::Additive);
  e.SetStartColor({0.3f, 0, 0, 1});
  e.SetEndColor({0.3f, 0, 0, 1});
  e.Stop();
  // The twenty particles share one spot, so additive blending would sum their reds to 20 x 0.3 =
  // 6; the check below needs a single particle's 0.3.
  e.SetMaxParticles(1);
  Draw();
  const Pixel added = Centre();
  // With more red than 0.7 in the sky the sum would pass 1 and clip, hiding whether the colours
  // were added.
  ASSERT_LT(sky.r, 0.7f);
  EXPECT_NEAR(added.r, sky.r + 0.3f, 0.03f) << "additive: the sky's colour plus the particle's";
  EXPECT_NEAR(added.g, sky.g, 0.03f);
  EXPECT_NEAR(added.b, sky.b, 0.03f);
}

TEST_F(ParticleRendererTest, ParticlesBehindASolidShapeOrOffTheCullingMaskAreNotSeen) {
  AddShape("Wall", PrimitiveType::Box, {0, 0, 3}, {0, 0, 1, 1}, Vector3(2, 2, 0.2f));
  Draw();
  const Pixel wall = Centre();
  ParticleEmitter& behind = Still({0, 0, 6}, {1, 0, 0, 1}, 1);
  Draw();
  EXPECT_NEAR(Centre().r, wall.r, 0.01f) << "hidden by the wall's depth";

  ParticleEmitter& front = Still({0, 0, 2}, {1, 0, 0, 1}, 1);
  front.Object().SetLayer(5);
  // Clears bit 5 alone, leaving the other layers visible; the -1 further down sets every bit
  // again.
  camera->SetCullingMask(~(1 << 5));
  Draw();
  EXPECT_NEAR(Centre().r, wall.r, 0.01f) << "layer 5 is not drawn by this camera";
  camera->SetCullingMask(-1);
  Draw();
  EXPECT_GT(Centre().r, 0.9f);
  behind.Object().SetActive(false);
  front.Object().SetActive(false);
  Draw();
  EXPECT_NEAR(Centre().r, wall.r, 0.01f) << "emitters put to sleep draw nothing";
}

}  // namespace
}  // namespace drovanel
