/*
 * Turns fog, sky and sun settings into numbers that can be checked by hand. The fixture gives each
 * test a fresh world holding one settings component, so a test may change it freely. Values are
 * set first and then read back through the calls that compute fog amounts, the sky gradient, the
 * sun and the world's active settings.
 */
#include <gtest/gtest.h>

#include "platform/graphics/RenderSettings.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

class RenderSettingsTest : public ::testing::Test {
 protected:
  World world;
  // Must stay declared after the world: members are initialised in order, and this reference is
  // bound to a component created in that world.
  RenderSettings& settings = world.CreateObject("Lighting").AddComponent<RenderSettings>();
};

TEST_F(RenderSettingsTest, FogCoversMoreWithDistanceByItsMode) {
  settings.SetFog(true);
  // The linear ramp is 110 - 10 = 100 long, so distance 60 gives (60 - 10) / 100 = 0.5. Nearer
  // than the start it stays 0, past the end it stays 1.
  settings.SetFogStartDistance(10);
  settings.SetFogEndDistance(110);
  // 0.02 * 50 = 1, so both exponential modes give the same amount at 50. At 25 the product is 0.5,
  // and squared it is 0.25.
  settings.SetFogDensity(0.02f);
  struct Case {
    RenderSettings::FogMode mode;
    float distance, amount;
  };
  const Case cases[] = {
      {RenderSettings::FogMode::Linear, 0, 0},
      {RenderSettings::FogMode::Linear, 10, 0},
      {RenderSettings::FogMode::Linear, 60, 0.5f},
      {RenderSettings::FogMode::Linear, 500, 1},
      {RenderSettings::FogMode::Exponential, 50, 1 - std::exp(-1.f)},
      {RenderSettings::FogMode::ExponentialSquared, 50, 1 - std::exp(-1.f)},
      {RenderSettings::FogMode::ExponentialSquared, 25, 1 - std::exp(-0.25f)},
  };
  for (const Case& c : cases) {
    settings.SetFogMode(c.mode);
    EXPECT_NEAR(settings.FogAmount(c.distance), c.amount, 1e-5f)
        << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
  }
  // The mode left over from the last case would give nearly full fog at 500, so a zero here can
  // only come from the switch.
  settings.SetFog(false);
  EXPECT_EQ(settings.FogAmount(500), 0);
}

TEST_F(RenderSettingsTest, ASkyMaterialBlendsBetweenItsTwoGradients) {
  settings.SetSkyTopColor({0, 0, 1, 1});
  EXPECT_EQ(settings.EffectiveSky().top, (Color{0, 0, 1, 1}));
  auto sky = std::make_shared<Material>("Sky");
  sky->SetColor("_TopColor", {0.4f, 0.6f, 1, 1});
  sky->SetColor("_TopColor2", {0, 0, 0.2f, 1});
  sky->SetColor("_HorizonColor", {1, 1, 1, 1});
  settings.SetSkybox(sky);
  EXPECT_EQ(settings.EffectiveSky().top, (Color{0.4f, 0.6f, 1, 1}));
  // The material is changed after it was handed over, so the sky has to be read from it anew on
  // each call. Half way, red is (0.4 + 0) / 2 = 0.2 and blue (1 + 0.2) / 2 = 0.6.
  sky->SetFloat("_Blend", 0.5f);
  const RenderSettings::SkyGradient half = settings.EffectiveSky();
  EXPECT_NEAR(half.top.r, 0.2f, 1e-6f);
  EXPECT_NEAR(half.top.b, 0.6f, 1e-6f);
  EXPECT_EQ(half.horizon, (Color{1, 1, 1, 1})) << "no second colour: the first stays";
  EXPECT_EQ(half.bottom, settings.SkyBottomColor()) << "a colour the material lacks comes from the settings";
  // A blend above 1 counts as 1: the second gradient's colour comes out exactly, not one
  // extrapolated beyond it.
  sky->SetFloat("_Blend", 7);
  EXPECT_EQ(settings.EffectiveSky().top, (Color{0, 0, 0.2f, 1}));
}

TEST_F(RenderSettingsTest, TheSkyGoesFromTheGroundColourThroughTheHorizonToTheTop) {
  settings.SetSkyTopColor({0, 0, 1, 1});
  settings.SetSkyHorizonColor({1, 1, 1, 1});
  settings.SetSkyBottomColor({0, 1, 0, 1});
  EXPECT_EQ(settings.SkyColorInDirection({0, 1, 0}), (Color{0, 0, 1, 1}));
  EXPECT_EQ(settings.SkyColorInDirection({1, 0, 0}), (Color{1, 1, 1, 1}));
  // The direction need not have unit length: -3 straight down still gives the plain ground colour.
  EXPECT_EQ(settings.SkyColorInDirection({0, -3, 0}), (Color{0, 1, 0, 1}));
  // Blue is 1 at both the horizon and the top while red falls from 1 to 0, so any mix of the two
  // has more blue than red. The exact curve is left open.
  const Color up45 = settings.SkyColorInDirection({1, 1, 0});
  EXPECT_GT(up45.b, up45.r);
}

TEST_F(RenderSettingsTest, TheSunIsAWeakHandleAndTheActiveSettingsAreTheFirstEnabled) {
  Light& sun = world.CreateObject("Sun").AddComponent<Light>();
  settings.SetSun(&sun);
  EXPECT_EQ(settings.Sun(), &sun);
  // The sun reference dangles from here on; only the settings' own handle may be asked.
  world.DestroyImmediate(sun.Object());
  EXPECT_EQ(settings.Sun(), nullptr);
  EXPECT_EQ(RenderSettings::Active(world), &settings);
  settings.SetEnabled(false);
  EXPECT_EQ(RenderSettings::Active(world), nullptr);
}

}  // namespace
}  // namespace drovanel
