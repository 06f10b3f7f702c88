#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/graphics/QualitySettings.h"
#include "platform/graphics/Terrain.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShadowMapCache.h"
#include "platform/system/AppInfo.h"
#include "render/RenderFixture.h"
#include "render/TestPictures.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Near;
using testing::Pixel;
using testing::RenderFixture;

using SceneRendererTest = RenderFixture;

const Color RED{1, 0, 0, 1};

TEST_F(SceneRendererTest, ABoxInFrontShowsRedUnderASkyThatFollowsItsGradient) {
  AddShape("Box", PrimitiveType::Box, {0, 0, 5}, RED);
  Draw();
  const Pixel centre = Centre();
  EXPECT_GT(centre.r, 0.5f);
  EXPECT_LT(centre.g, 0.15f);
  EXPECT_LT(centre.b, 0.15f);
  // Above the box: the sky in the direction of that pixel.
  for (int y : {2, 40, 90}) {
    const Ray ray = camera->ScreenPointToRay({WIDTH / 2.f, HEIGHT - 0.5f - static_cast<float>(y), 0});
    EXPECT_TRUE(Near(At(WIDTH / 2, y), settings->SkyColorInDirection(ray.direction), 0.05f)) << "row " << y;
  }
  EXPECT_GT(At(WIDTH / 2, 2).b, At(WIDTH / 2, 90).r) << "bluer towards the top";
}

TEST_F(SceneRendererTest, TheLitSideIsBrighterThanTheSideAwayFromTheSun) {
  // A white box seen from a corner: the face towards the sun is brighter than the one away.
  sun->GetTransform().SetEulerAngles({0, 90, 0});  // shining along +X: lights faces that look -X
  MeshRenderer& box = AddShape("Box", PrimitiveType::Box, {0, 0, 4}, {1, 1, 1, 1}, Vector3(2));
  box.GetTransform().SetEulerAngles({0, 45, 0});
  Draw();
  const Pixel left = At(WIDTH / 2 - 30, HEIGHT / 2), right = At(WIDTH / 2 + 30, HEIGHT / 2);
  EXPECT_GT(left.r, right.r + 0.3f) << "the left face looks towards -X, into the light";
  EXPECT_TRUE(Near(right, {0.3f, 0.3f, 0.3f, 1}, 0.05f)) << "the face away from the sun has only ambient light";
}

TEST_F(SceneRendererTest, RepeatedShapesShareOneDrawCallWhateverTheirTint) {
  auto shared = std::make_shared<Material>("Stone");
  for (int i = 0; i < 60; ++i) {
    MeshRenderer& r =
        AddShape("Rock", PrimitiveType::Sphere, {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 3, 12},
                 RED, Vector3(0.6f));
    r.SetSharedMaterial(shared);
    r.SetTint({0.5f + 0.005f * static_cast<float>(i), 0.5f, 0.5f, 1});
  }
  renderer->Options().shadows = false;
  renderer->RenderScene(world);
  const RenderStats one = renderer->LastStats();
  EXPECT_EQ(one.instances, 60);
  EXPECT_EQ(one.drawCalls, 2) << "one batch of spheres and the sky";
  AddShape("Crate", PrimitiveType::Box, {0, 0, 6}, RED);
  renderer->RenderScene(world);
  EXPECT_EQ(renderer->LastStats().drawCalls, 3) << "another mesh is another batch";
}

TEST_F(SceneRendererTest, ShapesOutsideTheViewOrTheCullingMaskAreNotDrawn) {
  AddShape("Behind", PrimitiveType::Box, {0, 0, -5}, RED);
  MeshRenderer& hidden = AddShape("OtherLayer", PrimitiveType::Box, {0, 0, 5}, RED);
  hidden.Object().SetLayer(3);
  camera->SetCullingMask(~(1 << 3));
  Draw();
  EXPECT_EQ(renderer->LastStats().instances, 0);
  EXPECT_LT(Centre().r, 0.7f);
  EXPECT_GT(Centre().b, 0.8f) << "only sky";
  camera->SetCullingMask(-1);
  Draw();
  EXPECT_EQ(renderer->LastStats().instances, 1);
  EXPECT_GT(Centre().r, 0.5f);
}

TEST_F(SceneRendererTest, AnOutlineRimsTheSilhouetteInItsColour) {
  MeshRenderer& box = AddShape("Box", PrimitiveType::Box, {0, 0, 5}, RED);
  // The box's right edge on the screen, and a pixel a little beyond it.
  const Vector3 edge = camera->WorldToScreenPoint({0.5f, 0, 4.5f});
  const float outside = edge.x + 2.5f;
  Draw();
  const Pixel before = AtScreen(outside, HEIGHT / 2.f);
  box.SetOutlineEnabled(true);
  box.GetMaterial().SetColor("_FirstOutlineColor", {0, 1, 0, 1});
  box.GetMaterial().SetOutlineWidth(0.1f);
  Draw();
  EXPECT_TRUE(Near(AtScreen(outside, HEIGHT / 2.f), {0, 1, 0, 1}, 0.02f));
  EXPECT_GT(Centre().r, 0.5f) << "the outline stays behind the object";
  box.GetMaterial().SetColor("_FirstOutlineColor", {0, 1, 0, 0});
  Draw();
  EXPECT_TRUE(Near(AtScreen(outside, HEIGHT / 2.f), {before.r, before.g, before.b, 1}, 0.01f)) << "alpha 0 hides it";
}

TEST_F(SceneRendererTest, FogHidesFarShapesInItsColour) {
  AddShape("Far", PrimitiveType::Box, {0, 0, 80}, RED, Vector3(20));
  settings->SetFog(true);
  settings->SetFogColor({0.8f, 0.8f, 0.2f, 1});
  settings->SetFogMode(RenderSettings::FogMode::Linear);
  settings->SetFogStartDistance(10);
  settings->SetFogEndDistance(50);
  Draw();
  EXPECT_TRUE(Near(Centre(), {0.8f, 0.8f, 0.2f, 1}, 0.02f));
  settings->SetFogEndDistance(5000);
  Draw();
  EXPECT_GT(Centre().r, Centre().g + 0.3f) << "with the fog thin the box shows again";
}

TEST_F(SceneRendererTest, SeeThroughShapesBlendOverWhatIsBehind) {
  camera->SetClearFlags(Camera::ClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 1, 1});
  AddShape("Glass", PrimitiveType::Box, {0, 0, 5}, {1, 0, 0, 0.5f});
  settings->SetAmbientSkyColor({1, 1, 1, 1});
  settings->SetAmbientEquatorColor({1, 1, 1, 1});
  settings->SetAmbientGroundColor({1, 1, 1, 1});
  sun->SetIntensity(0);
  Draw();
  EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0.5f, 1}, 0.03f));
}

TEST_F(SceneRendererTest, TheSunsShadowFallsUnderAShapeAndCanBeSwitchedOff) {
  sun->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  sun->SetShadows(Light::LightShadows::Hard);
  sun->SetShadowStrength(1);
  camera->GetTransform().SetPosition({0, 6, -2});
  camera->GetTransform().SetEulerAngles({60, 0, 0});
  AddShape("Ground", PrimitiveType::Plane, {0, 0, 2}, {1, 1, 1, 1}, Vector3(30, 1, 30));
  AddShape("Crate", PrimitiveType::Box, {0, 2, 2}, RED);
  // Ground points just beside the crate's shadow and in it (the shadow is right under it).
  const Vector3 shaded = camera->WorldToScreenPoint({0, 0, 2});
  const Vector3 sunny = camera->WorldToScreenPoint({2.5f, 0, 2});
  Draw();
  const Pixel inShadow = AtScreen(shaded.x, shaded.y), inSun = AtScreen(sunny.x, sunny.y);
  EXPECT_GT(inSun.g, inShadow.g + 0.4f);
  EXPECT_TRUE(Near(inShadow, {0.3f, 0.3f, 0.3f, 1}, 0.05f)) << "a full shadow leaves the ambient light";
  EXPECT_GT(renderer->LastStats().shadowCasters, 0);
  // Switched off by the game's options, or by the renderer's.
  QualitySettings::SetShadows(false);
  Draw();
  QualitySettings::SetShadows(true);
  EXPECT_TRUE(Near(AtScreen(shaded.x, shaded.y), {inSun.r, inSun.g, inSun.b, 1}, 0.03f));
  EXPECT_EQ(renderer->LastStats().shadowCasters, 0);
  renderer->Options().shadows = false;
  Draw();
  EXPECT_TRUE(Near(AtScreen(shaded.x, shaded.y), {inSun.r, inSun.g, inSun.b, 1}, 0.03f));
  // Shadows end where the quality settings say.
  renderer->Options().shadows = true;
  QualitySettings::SetShadowDistance(1);
  Draw();
  QualitySettings::SetShadowDistance(40);
  EXPECT_TRUE(Near(AtScreen(shaded.x, shaded.y), {inSun.r, inSun.g, inSun.b, 1}, 0.03f))
      << "6 m away: beyond the shadows";
}

// The sun straight down on a white ground, a red crate over it, seen from above and behind.
class ShadowSceneTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    sun->SetShadows(Light::LightShadows::Hard);
    sun->SetShadowStrength(1);
    camera->GetTransform().SetPosition({0, 6, -2});
    camera->GetTransform().SetEulerAngles({60, 0, 0});
    AddShape("Ground", PrimitiveType::Plane, {0, 0, 2}, {1, 1, 1, 1}, Vector3(30, 1, 30));
    crate = &AddShape("Crate", PrimitiveType::Box, {0, 2, 2}, RED);
  }
  // Whether the ground at `spot` lies in shadow in the last picture.
  bool Shaded(const Vector3& spot) {
    const Vector3 p = camera->WorldToScreenPoint(spot);
    return AtScreen(p.x, p.y).g < 0.45f;  // lit ground is near white, shadowed 0.3
  }
  int32_t MapsDrawn() const { return renderer->LastStats().shadowMapsDrawn; }

  MeshRenderer* crate = nullptr;
  const Vector3 under{0, 0, 2}, aside{2.5f, 0, 2};
};

TEST_F(ShadowSceneTest, TheShadowMapIsKeptUntilACasterMovesAndFollowsWhatTheCastersDo) {
  Draw();
  EXPECT_TRUE(Shaded(under));
  Draw();
  EXPECT_EQ(MapsDrawn(), 0) << "nothing changed: last frame's map is kept";
  EXPECT_TRUE(Shaded(under)) << "and still shows the shadow";
  EXPECT_FALSE(Shaded(aside));

  crate->GetTransform().SetPosition({2.5f, 2, 2});
  Draw();
  EXPECT_EQ(MapsDrawn(), 1) << "the crate moved";
  EXPECT_FALSE(Shaded(under));
  EXPECT_TRUE(Shaded(aside));

  crate->SetEnabled(false);
  Draw();
  EXPECT_FALSE(Shaded(aside)) << "a disabled renderer casts nothing";
  crate->SetEnabled(true);
  Draw();
  EXPECT_TRUE(Shaded(aside)) << "enabled again";
  crate->SetCastShadows(false);
  Draw();
  EXPECT_FALSE(Shaded(aside)) << "told not to cast";
  crate->SetCastShadows(true);
  Draw();
  EXPECT_TRUE(Shaded(aside));
  AddShape("Second crate", PrimitiveType::Box, {0, 2, 2}, RED);
  Draw();
  EXPECT_TRUE(Shaded(under)) << "a new caster";
  world.DestroyImmediate(crate->Object());
  Draw();
  EXPECT_FALSE(Shaded(aside)) << "a destroyed one is gone from the map";
  EXPECT_TRUE(Shaded(under));
}

// A view model: on a layer the main camera leaves out and a second, depth-cleared camera draws
// over the picture. It shows, but casts no shadow into the world the main camera draws.
TEST_F(ShadowSceneTest, WhatTheMainCameraLeavesOutCastsNoShadowAndADepthClearedCameraDrawsItOnTop) {
  constexpr int32_t VIEW_MODEL_LAYER = 16;
  crate->Object().SetLayer(VIEW_MODEL_LAYER);
  camera->SetCullingMask(~LayerMask::Bit(VIEW_MODEL_LAYER));
  Draw();
  EXPECT_FALSE(Shaded(under)) << "nothing the main camera draws stands over the ground";
  const Vector3 crateOnScreen = camera->WorldToScreenPoint({0, 2, 2});
  EXPECT_FALSE(Near(AtScreen(crateOnScreen.x, crateOnScreen.y), RED, 0.2f)) << "the main camera leaves it out";

  GameObject& overlay = world.CreateObject("Overlay camera", &camera->Object());
  auto& second = overlay.AddComponent<Camera>();
  second.SetFieldOfView(camera->FieldOfView());
  second.SetClearFlags(Camera::ClearFlags::Depth);
  second.SetDepth(1);
  second.SetNearClipPlane(0.01f);
  second.SetCullingMask(LayerMask::Bit(VIEW_MODEL_LAYER));
  // Hidden from the main camera behind a wall it draws: the second camera still shows it.
  AddShape("Wall", PrimitiveType::Box, {0, 4, 0}, {0, 0, 1, 1}, Vector3(1, 1, 0.1f));
  Draw();
  EXPECT_EQ(renderer->LastStats().cameras, 2);
  EXPECT_FALSE(Shaded(aside)) << "the ground around is drawn by the main camera as before";
  const Pixel shown = AtScreen(crateOnScreen.x, crateOnScreen.y);
  EXPECT_GT(shown.r, shown.b + 0.2f) << "the crate is drawn over the wall, not the wall's blue";
}

TEST_F(ShadowSceneTest, TheMapIsDrawnAgainWhenTheSunTheSwitchOrTheMapChange) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the sun turned",
       [&] {
         sun->GetTransform().SetEulerAngles({80, 0, 0});
       }},
      {"the camera walked beyond the square's margin",
       [&] {
         camera->GetTransform().Translate({0, 0, 10});
       }},
      {"a bigger map", [&] { renderer->Options().shadowMapSize = 1024; }},
      {"a shorter reach", [&] { renderer->Options().shadowDistance = 20; }},
      {"shadows off and on again",
       [&] {
         QualitySettings::SetShadows(false);
         Draw();
         QualitySettings::SetShadows(true);
       }},
      {"the renderer's shadows off and on again",
       [&] {
         renderer->Options().shadows = false;
         Draw();
         renderer->Options().shadows = true;
       }},
  };
  for (const Case& c : cases) {
    Draw();
    Draw();
    ASSERT_EQ(MapsDrawn(), 0) << "kept before " << c.what;
    c.change();
    Draw();
    EXPECT_EQ(MapsDrawn(), 1) << c.what;
  }
}

TEST_F(ShadowSceneTest, OnlyShapesNearTheCameraCastShadows) {
  Draw();
  const int32_t near = renderer->LastStats().shadowCasters;
  EXPECT_EQ(near, 2) << "the ground and the crate";
  AddShape("Far crate", PrimitiveType::Box, {0, 2, 150}, RED);
  Draw();
  EXPECT_EQ(renderer->LastStats().shadowCasters, near) << "150 m away, far beyond the shadow's 40 m";
  EXPECT_EQ(MapsDrawn(), 0) << "and so it does not change the map";
}

TEST_F(SceneRendererTest, TheSunShowsAsABrightDiscWhereItIsInViewAndNotThroughShapes) {
  sun->GetTransform().SetEulerAngles({30, 0, 0});  // 30 degrees high, shining along +Z
  const Vector3 towardsSun = -sun->Direction();
  camera->GetTransform().LookAt(towardsSun * 10.f);
  Draw();
  EXPECT_TRUE(Near(Centre(), {1, 1, 1, 1}, 0.05f)) << "the disc in the middle of the view";
  // 15 degrees aside: the sky's gradient, a little brighter in the sun's glow.
  const float aside = HEIGHT / 2.f / std::tan(glm::radians(camera->FieldOfView() / 2)) * std::tan(glm::radians(15.f));
  const Ray ray = camera->ScreenPointToRay({WIDTH / 2.f + aside, HEIGHT / 2.f, 0});
  const Color sky = settings->SkyColorInDirection(ray.direction);
  const Pixel off = AtScreen(WIDTH / 2.f + aside, HEIGHT / 2.f);
  EXPECT_GT(off.r, sky.r) << "in the glow";
  EXPECT_LT(off.r, sky.r + 0.12f) << "but not the disc";
  AddShape("Board", PrimitiveType::Box, towardsSun * 5.f, RED, Vector3(1, 1, 0.1f));
  Draw();
  EXPECT_LT(Centre().g, 0.2f) << "the board hides the sun";
}

TEST_F(SceneRendererTest, InFogTheSkyFadesIntoTheFogTowardsAndBelowTheHorizon) {
  settings->SetFog(true);
  settings->SetFogColor({0.8f, 0.8f, 0.2f, 1});
  camera->SetFieldOfView(90);
  Draw();
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT - 3), {0.8f, 0.8f, 0.2f, 1}, 0.02f)) << "below the horizon only fog";
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT / 2), {0.8f, 0.8f, 0.2f, 1}, 0.02f)) << "at the horizon the fog's colour";
  const Ray up = camera->ScreenPointToRay({WIDTH / 2.f, HEIGHT - 2.5f, 0});  // 45 degrees up
  EXPECT_TRUE(Near(At(WIDTH / 2, 2), settings->SkyColorInDirection(up.direction), 0.03f)) << "high up the sky's own";
}

TEST_F(SceneRendererTest, APointLightBrightensWhatIsNearIt) {
  sun->SetIntensity(0);
  AddShape("Wall", PrimitiveType::Box, {0, 0, 6}, {1, 1, 1, 1}, {12, 10, 1});
  Draw();
  const float dark = Centre().r;
  Light& lamp = world.CreateObject("Lamp").AddComponent<Light>();
  lamp.SetType(Light::LightType::Point);
  lamp.SetColor({1, 0.8f, 0.5f, 1});
  lamp.SetIntensity(2);
  lamp.SetRange(4);
  lamp.GetTransform().SetPosition({0, 0, 4.5f});
  Draw();
  EXPECT_GT(Centre().r, dark + 0.4f);
  EXPECT_GT(Centre().r, Centre().b) << "in the lamp's colour";
  EXPECT_LT(std::abs(At(2, HEIGHT / 2).r - dark), 0.03f) << "beyond its range the wall stays dark";
}

TEST_F(SceneRendererTest, TerrainIsDrawnInItsGroundColours) {
  auto data = std::make_shared<TerrainData>();
  ASSERT_TRUE(data->SetHeights(5, 5, 100, 100, std::vector<float>(25, 0.f)));
  Terrain& ground = world.CreateObject("Ground").AddComponent<Terrain>();
  ground.SetData(data);
  ground.SetHeightColors({{0, {0.2f, 0.7f, 0.2f, 1}}});
  ground.GetTransform().SetPosition({-50, -2, -10});
  sun->SetIntensity(0);
  settings->SetAmbientSkyColor({1, 1, 1, 1});
  Draw();
  // The bottom of the view looks down at the grass; the top still sees sky.
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT - 3), {0.2f, 0.7f, 0.2f, 1}, 0.03f));
  EXPECT_GT(At(WIDTH / 2, 3).b, 0.8f);
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderIntoTheirOwnRectangles) {
  AddShape("Box", PrimitiveType::Box, {0, 0, 5}, RED);
  Camera& inset = world.CreateObject("Inset").AddComponent<Camera>();
  inset.SetDepth(5);
  inset.SetViewportRect({0.5f, 0.5f, 0.5f, 0.5f});
  inset.SetClearFlags(Camera::ClearFlags::SolidColor);
  inset.SetBackgroundColor({1, 1, 0, 1});
  inset.GetTransform().SetPosition({0, 0, 20});  // past the box, looking away
  Draw();
  EXPECT_EQ(renderer->LastStats().cameras, 2);
  EXPECT_TRUE(Near(At(WIDTH - 5, 5), {1, 1, 0, 1}, 0.01f)) << "the inset's background, top right";
  EXPECT_GT(At(WIDTH / 2 - 10, HEIGHT / 2 + 10).r, 0.5f) << "the box, outside the inset";
  EXPECT_FALSE(Near(At(5, HEIGHT - 5), {1, 1, 0, 1}, 0.2f)) << "the first camera's picture elsewhere";
}

// Light that leaves every surface its own colour: white ambient, no sun.
void PlainLight(RenderSettings& settings, Light& sun) {
  settings.SetAmbientSkyColor({1, 1, 1, 1});
  settings.SetAmbientEquatorColor({1, 1, 1, 1});
  settings.SetAmbientGroundColor({1, 1, 1, 1});
  sun.SetIntensity(0);
}

TEST_F(SceneRendererTest, EachFogModeLeavesWhatItsCurveSaysOfAShape) {
  PlainLight(*settings, *sun);
  AddShape("Wall", PrimitiveType::Box, {0, 0, 30}, RED, {4, 4, 0.1f});
  settings->SetFogColor({0, 0, 1, 1});
  settings->SetFogStartDistance(10);
  settings->SetFogEndDistance(50);
  settings->SetFogDensity(0.03f);
  const float d = 30 - 0.05f;  // to the wall's face
  struct Case {
    bool fog;
    RenderSettings::FogMode mode;
    float visible;  // what the fog leaves of the wall at d
  };
  const Case cases[] = {
      {false, RenderSettings::FogMode::Linear, 1},
      {true, RenderSettings::FogMode::Linear, (50 - d) / 40},
      {true, RenderSettings::FogMode::Exponential, std::exp(-0.03f * d)},
      {true, RenderSettings::FogMode::ExponentialSquared, std::exp(-(0.03f * d) * (0.03f * d))},
  };
  for (const Case& c : cases) {
    settings->SetFog(c.fog);
    settings->SetFogMode(c.mode);
    Draw();
    EXPECT_TRUE(Near(Centre(), {c.visible, 0, 1 - c.visible, 1}, 0.02f))
        << "fog " << c.fog << ", mode " << static_cast<int>(c.mode);
  }
}

TEST_F(SceneRendererTest, ATexturedBoxShowsItsPictureUpright) {
  ::drovanel::testing::TempDir content;
  ASSERT_TRUE(::drovanel::testing::WriteQuadrantPicture(content.Path() + "/textures/quadrants.png"));
  AppInfo::SetContentPath(content.Path());
  PlainLight(*settings, *sun);
  MeshRenderer& box = AddShape("Crate", PrimitiveType::Box, {0, 0, 3}, {1, 1, 1, 1}, Vector3(2.5f));
  box.GetMaterial().SetMainTexture("quadrants");
  Draw();
  AppInfo::SetContentPath("");
  // The front face spans about 150 pixels either side of the centre; the middles of its
  // quarters show the picture's pixels.
  const int d = 74;
  EXPECT_TRUE(Near(At(WIDTH / 2 - d, HEIGHT / 2 - d), RED, 0.05f)) << "top left";
  EXPECT_TRUE(Near(At(WIDTH / 2 + d, HEIGHT / 2 - d), {0, 1, 0, 1}, 0.05f)) << "top right";
  EXPECT_TRUE(Near(At(WIDTH / 2 - d, HEIGHT / 2 + d), {0, 0, 1, 1}, 0.05f)) << "bottom left";
  EXPECT_TRUE(Near(At(WIDTH / 2 + d, HEIGHT / 2 + d), {1, 1, 1, 1}, 0.05f)) << "bottom right";
}

TEST_F(SceneRendererTest, FarShapesUseSimplerMeshesAndTinyOnesAreLeftOut) {
  renderer->Options().shadows = false;
  MeshRenderer& ball = AddShape("Ball", PrimitiveType::Sphere, {0, 0, 3}, RED);
  const RenderMesh& fine = *PrimitiveMesh(PrimitiveType::Sphere);
  ASSERT_EQ(fine.lods.size(), 2u);
  // Distances at which the ball is well within each level's span of sizes on the screen.
  const RenderOptions& o = renderer->Options();
  const float radius = glm::length(ball.WorldBounds().extents);
  const float pixelsPerMetre = (HEIGHT / 2.f) / std::tan(glm::radians(camera->FieldOfView()) / 2);
  auto distanceFor = [&](float pixels) { return 2 * radius * pixelsPerMetre / pixels + radius; };
  struct Case {
    float pixels;
    size_t triangles;
  };
  const Case cases[] = {{o.lodPixels[0] * 1.5f, fine.TriangleCount()},
                        {(o.lodPixels[0] + o.lodPixels[1]) / 2, fine.lods[0]->TriangleCount()},
                        {std::max(o.lodPixels[1] / 2, o.minimumPixels * 2), fine.lods[1]->TriangleCount()}};
  for (const Case& c : cases) {
    ball.GetTransform().SetPosition({0, 0, distanceFor(c.pixels)});
    renderer->RenderScene(world);
    EXPECT_EQ(renderer->LastStats().triangles, static_cast<int64_t>(c.triangles)) << c.pixels << " pixels across";
  }
  EXPECT_GT(fine.TriangleCount(), fine.lods[0]->TriangleCount());
  EXPECT_GT(fine.lods[0]->TriangleCount(), fine.lods[1]->TriangleCount());
  ball.GetTransform().SetPosition({0, 0, distanceFor(o.minimumPixels / 2)});
  renderer->RenderScene(world);
  EXPECT_EQ(renderer->LastStats().instances, 0) << "less than a couple of pixels across";
}

TEST_F(SceneRendererTest, FlatShadingGivesEachFaceOneColour) {
  sun->GetTransform().SetEulerAngles({20, 60, 0});
  MeshRenderer& ball = AddShape("Ball", PrimitiveType::Sphere, {0, 0, 2.2f}, {1, 1, 1, 1});
  auto countColours = [&] {
    Draw();
    std::vector<uint32_t> seen;
    for (int y = HEIGHT / 2 - 40; y < HEIGHT / 2 + 40; ++y)
      for (int x = WIDTH / 2 - 40; x < WIDTH / 2 + 40; ++x) {
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        seen.push_back(static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
      }
    std::sort(seen.begin(), seen.end());
    return std::unique(seen.begin(), seen.end()) - seen.begin();
  };
  const auto smooth = countColours();
  ball.GetMaterial().SetFlatShading(true);
  const auto flat = countColours();
  EXPECT_LT(flat, 60) << "about one colour per facet in view";
  EXPECT_GT(smooth, 3 * flat) << smooth << " colours smooth, " << flat << " faceted";
}

TEST_F(SceneRendererTest, OnlyTheTerrainPatchesInViewAreDrawnAndFarOnesAreCoarser) {
  renderer->Options().shadows = false;
  constexpr int32_t N = 4 * Terrain::CHUNK_CELLS + 1;
  auto data = std::make_shared<TerrainData>();
  ASSERT_TRUE(data->SetHeights(N, N, 512, 512, std::vector<float>(static_cast<size_t>(N) * N, 0.f)));
  Terrain& ground = world.CreateObject("Ground").AddComponent<Terrain>();
  ground.SetData(data);
  ground.GetTransform().SetPosition({-256, -2, -256});
  const RenderMesh& mesh = *ground.GetRenderMesh();
  const int64_t finest = static_cast<int64_t>(mesh.SubMeshIndices(0).size() / 3);
  renderer->RenderScene(world);
  const int64_t ahead = renderer->LastStats().triangles;
  EXPECT_GT(ahead, 0);
  EXPECT_LT(ahead, finest * 16 / 2) << "patches behind the camera are not drawn";
  // From far away every patch is in view, all of them coarse.
  camera->GetTransform().SetPosition({0, 100, -900});
  camera->GetTransform().LookAt({0, -2, 0});
  camera->SetFarClipPlane(3000);
  renderer->RenderScene(world);
  EXPECT_GT(renderer->LastStats().triangles, 0);
  EXPECT_LT(renderer->LastStats().triangles, finest * 16 / 3);
  camera->GetTransform().SetPosition({0, 0, 0});
  camera->GetTransform().SetEulerAngles({-90, 0, 0});  // straight up: no ground in view
  renderer->RenderScene(world);
  EXPECT_EQ(renderer->LastStats().triangles, 0);
}

// The crate's shadow edge on the ground, walked across in centimetre steps: filtered looks at the
// map spread the fade from shadow to sun over more than a texel of the map, so the edge does not
// show the map's steps.
TEST_F(ShadowSceneTest, TheShadowsEdgeFadesOverMoreThanOneTexelOfTheMap) {
  Draw();
  const float texel = 2 * ShadowMapCache::HalfSide(QualitySettings::ShadowDistance()) /
                      static_cast<float>(renderer->Options().shadowMapSize);
  // The crate spans x -0.5..0.5; its shadow's right edge lies at x = 0.5.
  float firstLit = -1, lastDark = -1;
  for (float x = 0.f; x < 1.2f; x += 0.005f) {
    const Vector3 p = camera->WorldToScreenPoint({x, 0, 2});
    const float g = AtScreen(p.x, p.y).g;
    if (g < 0.4f) lastDark = x;
    if (g > 0.85f && firstLit < 0) firstLit = x;
  }
  ASSERT_GT(lastDark, 0) << "the shadow is there";
  ASSERT_GT(firstLit, 0) << "and the sun beside it";
  EXPECT_GT(firstLit - lastDark, 1.5f * texel) << "texel " << texel << " m";
  EXPECT_LT(firstLit - lastDark, 6 * texel) << "still a shadow with an edge";
}

// What a camera with fixed lighting draws in front of it (the hands) looks the same whatever the
// scene's sun, ambient light, fog and lamps, and wherever the camera stands and looks.
TEST_F(SceneRendererTest, AFixedLightingCameraShowsWhatItHoldsTheSameWhateverTheSceneLightAndView) {
  struct Case {
    Vector3 sunAngles;
    float sunIntensity;
    Color ambient;
    bool fog;
    Vector3 eye;
    float yaw;
    bool lamp;
  };
  const Case cases[] = {
      {{30, 20, 0}, 1, {0.3f, 0.3f, 0.3f, 1}, false, {0, 0, 0}, 0, false},       // as set up
      {{10, 200, 0}, 1.4f, {0.6f, 0.5f, 0.3f, 1}, false, {0, 0, 0}, 0, false},   // low sun, warm sky
      {{60, 90, 0}, 0.1f, {0.05f, 0.05f, 0.1f, 1}, true, {0, 0, 0}, 0, false},   // night in fog
      {{30, 20, 0}, 1, {0.3f, 0.3f, 0.3f, 1}, false, {40, 3, -20}, 135, false},  // elsewhere, turned
      {{30, 20, 0}, 1, {0.3f, 0.3f, 0.3f, 1}, false, {0, 0, 0}, 0, true},        // beside a lamp
  };
  MeshRenderer& held = AddShape("Hand", PrimitiveType::Box, {0, 0, 0}, {0.9f, 0.6f, 0.5f, 1}, Vector3(0.6f));
  settings->SetFogColor({0.1f, 0.9f, 0.1f, 1});
  settings->SetFogStartDistance(0);
  settings->SetFogEndDistance(2);
  Light& lamp = world.CreateObject("Lamp").AddComponent<Light>();
  lamp.SetType(Light::LightType::Point);
  lamp.SetColor({1, 0.2f, 0.2f, 1});
  lamp.SetRange(6);
  auto drawCase = [&](const Case& c, bool fixed) {
    camera->SetFixedLighting(fixed);
    sun->GetTransform().SetEulerAngles(c.sunAngles);
    sun->SetIntensity(c.sunIntensity);
    settings->SetAmbientSkyColor(c.ambient);
    settings->SetAmbientEquatorColor(c.ambient);
    settings->SetAmbientGroundColor(c.ambient);
    settings->SetFog(c.fog);
    camera->GetTransform().SetPosition(c.eye);
    camera->GetTransform().SetEulerAngles({0, c.yaw, 0});
    // Held the same way in front of the eyes: half a metre ahead, turned with the view.
    const Quaternion turn = camera->GetTransform().Rotation();
    held.GetTransform().SetPosition(c.eye + turn * Vector3(0, 0, 1.5f));
    held.GetTransform().SetRotation(turn * glm::angleAxis(glm::radians(30.f), glm::normalize(Vector3(1, 1, 0))));
    lamp.SetIntensity(c.lamp ? 3.f : 0.f);
    lamp.GetTransform().SetPosition(c.eye + turn * Vector3(0.5f, 0.5f, 0.8f));
    Draw();
    return std::array<Pixel, 2>{At(WIDTH / 2 - 12, HEIGHT / 2), At(WIDTH / 2 + 12, HEIGHT / 2 + 10)};
  };
  const std::array<Pixel, 2> first = drawCase(cases[0], true);
  EXPECT_GT(first[0].r, 0.3f) << "lit, not black";
  float sceneLitSpread = 0;
  for (const Case& c : cases) {
    const std::array<Pixel, 2> fixed = drawCase(c, true);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_TRUE(Near(fixed[i], {first[i].r, first[i].g, first[i].b, 1}, 0.01f))
          << "sun " << c.sunIntensity << ", fog " << c.fog << ", yaw " << c.yaw << ", lamp " << c.lamp;
    const std::array<Pixel, 2> scene = drawCase(c, false);
    sceneLitSpread = std::max(sceneLitSpread, std::abs(scene[0].r - first[0].r) + std::abs(scene[0].g - first[0].g));
  }
  EXPECT_GT(sceneLitSpread, 0.2f) << "lit by the scene, the same cases look different";
}

// Objects sharing a material with "_Variation" each get a shade of their own, kept from frame to
// frame and still drawn in one batch; without it they all look alike.
TEST_F(SceneRendererTest, AMaterialsVariationGivesEachObjectItsOwnLastingShadeInOneBatch) {
  PlainLight(*settings, *sun);
  auto shared = std::make_shared<Material>("Palm");
  shared->SetColor({0.5f, 0.5f, 0.5f, 1});
  std::vector<Vector3> spots;
  for (int i = 0; i < 8; ++i) {
    spots.push_back({static_cast<float>(i) - 3.5f, 0, 9});
    AddShape("Palm", PrimitiveType::Box, spots.back(), RED, Vector3(0.8f)).SetSharedMaterial(shared);
  }
  auto shades = [&] {
    Draw();
    std::vector<Pixel> out;
    for (const Vector3& s : spots) {
      const Vector3 p = camera->WorldToScreenPoint(s + Vector3(0, 0, -0.4f));
      out.push_back(AtScreen(p.x, p.y));
    }
    return out;
  };
  const std::vector<Pixel> plain = shades();
  for (const Pixel& p : plain) EXPECT_TRUE(Near(p, {plain[0].r, plain[0].g, plain[0].b, 1}, 0.01f));

  shared->SetFloat("_Variation", 0.15f);
  const std::vector<Pixel> varied = shades();
  EXPECT_EQ(renderer->LastStats().drawCalls, 2) << "one batch of boxes and the sky";
  float lo = 1, hi = 0;
  for (const Pixel& p : varied) {
    lo = std::min(lo, p.g);
    hi = std::max(hi, p.g);
    EXPECT_NEAR(p.g, plain[0].g, plain[0].g * 0.16f) << "within the variation";
  }
  EXPECT_GT(hi - lo, 0.04f) << "the boxes differ";
  const std::vector<Pixel> again = shades();
  for (size_t i = 0; i < varied.size(); ++i)
    EXPECT_TRUE(Near(again[i], {varied[i].r, varied[i].g, varied[i].b, 1}, 0.004f)) << "box " << i;
}

// Fog with a maximum leaves far shapes that share of their colour, and so hides nothing: a shape
// beyond where full fog would begin is still drawn.
TEST_F(SceneRendererTest, FogWithAMaximumLeavesFarShapesTheirShareAndStillDrawsThem) {
  PlainLight(*settings, *sun);
  AddShape("Far", PrimitiveType::Box, {0, 0, 200}, RED, Vector3(60));
  settings->SetFog(true);
  settings->SetFogColor({0.2f, 0.2f, 0.8f, 1});
  settings->SetFogStartDistance(10);
  settings->SetFogEndDistance(50);
  settings->SetFogMaximum(0.7f);
  Draw();
  EXPECT_EQ(renderer->LastStats().instances, 1) << "not left out as fogged over";
  EXPECT_TRUE(Near(Centre(), {0.3f + 0.7f * 0.2f, 0.7f * 0.2f, 0.7f * 0.8f, 1}, 0.03f));
  EXPECT_NEAR(settings->FogAmount(1000), 0.7f, 1e-6f);
  settings->SetFogMaximum(1);
  Draw();
  EXPECT_TRUE(Near(Centre(), {0.2f, 0.2f, 0.8f, 1}, 0.02f)) << "no maximum: only fog";
  settings->SetFogMaximum(std::nanf(""));
  EXPECT_EQ(settings->FogMaximum(), 1.f) << "a number that is none is refused";
  settings->SetFogMaximum(3);
  EXPECT_EQ(settings->FogMaximum(), 1.f);
}

// The ground's detail picture: its grain brightens or darkens the ground colour around 0.5, and
// with surf on, the ground at the sea's height turns to foam where the picture's alpha allows.
TEST_F(SceneRendererTest, TheGroundsDetailPictureGivesItGrainAndSurfAtTheSeasHeight) {
  ::drovanel::testing::TempDir content;
  auto writeFlat = [&](const std::string& name, unsigned char grain, unsigned char alpha) {
    std::filesystem::create_directories(content.Path() + "/textures");
    std::vector<unsigned char> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = grain, rgba[i + 3] = alpha;
    ASSERT_TRUE(stbi_write_png((content.Path() + "/textures/" + name + ".png").c_str(), 4, 4, 4, rgba.data(), 16));
  };
  writeFlat("even", 128, 0);
  writeFlat("bright", 255, 0);
  writeFlat("surf", 128, 255);
  AppInfo::SetContentPath(content.Path());
  auto data = std::make_shared<TerrainData>();
  ASSERT_TRUE(data->SetHeights(5, 5, 100, 100, std::vector<float>(25, 0.f)));
  Terrain& ground = world.CreateObject("Ground").AddComponent<Terrain>();
  ground.SetData(data);
  const Color grass{0.2f, 0.6f, 0.2f, 1};
  ground.SetHeightColors({{0, grass}});
  ground.GetTransform().SetPosition({-50, -2, -10});
  PlainLight(*settings, *sun);
  struct Case {
    const char* picture;
    bool surf;
    float shoreHeight;
    Color expected;
  };
  const Case cases[] = {
      {"", false, 0, grass},                           // no picture: the ground's own colour
      {"missing", false, 0, grass},                    // a picture that isn't there: the same
      {"even", false, 0, grass},                       // grain of 0.5 changes nothing
      {"bright", false, 0, {0.25f, 0.75f, 0.25f, 1}},  // full grain: a quarter brighter
      {"surf", true, -2, {0.93f, 0.95f, 0.95f, 1}},    // surf where the ground meets the sea
      {"surf", true, 5, grass},                        // the sea far above: no surf on this ground
      {"surf", false, -2, grass},                      // surf off
  };
  for (const Case& c : cases) {
    ground.SetDetailTexture(c.picture);
    ground.SetShoreFoam(c.surf);
    ground.SetShoreHeight(c.shoreHeight);
    Draw();
    EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT - 3), c.expected, 0.04f)) << c.picture << ", surf " << c.surf;
  }
  AppInfo::SetContentPath("");
  ground.SetDetailTileSize(-1);
  ground.SetDetailTileSize(std::nanf(""));
  EXPECT_EQ(ground.DetailTileSize(), 6.f) << "tiles of no size are refused";
}

// Only what a lamp can reach is lit per pixel: a long wall whose middle lies far beyond the
// lamp's range is still lit where its end passes the lamp, and a box out of reach beside it
// looks as it did without the lamp.
TEST_F(SceneRendererTest, ALampLightsWhatReachesIntoItsRangeEvenWhenTheShapesMiddleIsFarAway) {
  sun->SetIntensity(0);
  // From x = -2 far out to the right: its middle is 40 m from the lamp.
  AddShape("Long wall", PrimitiveType::Box, {38, 0, 6}, {1, 1, 1, 1}, {80, 4, 1});
  AddShape("Box aside", PrimitiveType::Box, {-3, 2.2f, 6}, {1, 1, 1, 1}, {1, 1, 1});
  Draw();
  const Vector3 box = camera->WorldToScreenPoint({-3, 2.2f, 5.5f});
  const float darkWall = Centre().r, darkBox = AtScreen(box.x, box.y).r;
  Light& lamp = world.CreateObject("Lamp").AddComponent<Light>();
  lamp.SetType(Light::LightType::Point);
  lamp.SetColor({1, 0.8f, 0.5f, 1});
  lamp.SetIntensity(2);
  lamp.SetRange(2.5f);
  lamp.GetTransform().SetPosition({0, 0, 4.5f});
  Draw();
  EXPECT_GT(Centre().r, darkWall + 0.4f) << "the wall's end by the lamp is lit";
  EXPECT_LT(std::abs(AtScreen(box.x, box.y).r - darkBox), 0.02f) << "the box out of reach is not";
}

}  // namespace
}  // namespace drovanel
