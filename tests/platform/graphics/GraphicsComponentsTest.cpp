/*
 * Builds small scenes from JSON text and reads the resulting graphics components back through
 * their getters. The fixture registers the component types, points the static content path at a
 * temporary folder holding one material file, and hands a test's text to the world's scene
 * manager. The content path and the material cache outlive a single test, so the fixture sets both
 * up beforehand and resets both afterwards. Good values must arrive unchanged, while bad ones must
 * leave the default in place and log an error naming the field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Terrain.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// Member order matters. world is built from the address of registry, so registry is declared
// before it and destroyed after it. The destructor body runs before the members go, so the cache
// and the content path are reset while the temporary folder still exists.
class GraphicsComponentsTest : public ::testing::Test {
 protected:
  GraphicsComponentsTest() {
    // Scene text names its components by type, so the types must be registered before a test calls
    // Build.
    RegisterGraphicsComponents(registry);
    AppInfo::SetContentPath(content.Path());
    std::filesystem::create_directories(content.Path() + "/materials");
    // The stream is a temporary: the file is flushed and closed at the end of this statement,
    // before a test can look the material up.
    std::ofstream(content.Path() + "/materials/Bark.json") << R"({"color": [0.4, 0.25, 0.1, 1], "texture": "bark"})";
    Material::ClearCache();
  }
  ~GraphicsComponentsTest() override {
    Material::ClearCache();
    AppInfo::SetContentPath("");
  }
  // Returns the first root only, or null if the text gave none. Tests with several roots ignore
  // the result and find their objects through the world instead.
  GameObject* Build(const std::string& text) {
    auto roots = world.Scenes().BuildFromText(text, "test scene");
    return roots.empty() ? nullptr : roots.front();
  }

  testing::TempDir content;
  ComponentRegistry registry;
  World world{&registry};
};

TEST_F(GraphicsComponentsTest, APropReadsItsShapeMaterialsAndFlags) {
  // The first material is a plain name, the second an inline object that starts from the same
  // named one and overrides its colours.
  GameObject* palm = Build(R"({"objects": [{"name": "PalmTree", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Cylinder"}},
      {"type": "MeshRenderer", "fields": {
         "materials": ["Bark", {"base": "Bark", "color": [0.1, 0.6, 0.2, 1], "outlineColor": [1, 1, 0, 0.75]}],
         "tint": [0.9, 0.9, 0.9, 1], "outline": true, "castShadows": false}}]}]})");
  ASSERT_TRUE(palm);
  auto* filter = palm->GetComponent<MeshFilter>();
  auto* renderer = palm->GetComponent<MeshRenderer>();
  ASSERT_TRUE(filter && renderer);
  // Compares pointers, not contents: the filter must hold the very mesh that PrimitiveMesh hands
  // out.
  EXPECT_EQ(filter->SharedMesh(), PrimitiveMesh(PrimitiveType::Cylinder));
  ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
  EXPECT_EQ(renderer->SharedMaterials()[0], Material::Find("Bark")) << "named materials are shared";
  // Sub-mesh 1 takes the second list entry. Its texture comes from the base file, while its green
  // of 0.6 replaces the base's 0.25.
  const Material* leaves = renderer->MaterialForSubMesh(1);
  EXPECT_EQ(leaves->MainTexture(), "bark");
  EXPECT_FLOAT_EQ(leaves->GetColor().g, 0.6f);
  EXPECT_FLOAT_EQ(leaves->OutlineColor().a, 0.75f);
  EXPECT_EQ(renderer->Tint(), (Color{0.9f, 0.9f, 0.9f, 1}));
  EXPECT_TRUE(renderer->OutlineEnabled());
  EXPECT_FALSE(renderer->CastShadows());
  // The text says nothing about receiving shadows, so this reads the default.
  EXPECT_TRUE(renderer->ReceiveShadows());
}

TEST_F(GraphicsComponentsTest, CameraLightAndLightingSettingsReadTheirFields) {
  // Enumerations are given as numbers here: light type 1 reads back as Point, shadows 1 as Hard,
  // clearFlags 2 as SolidColor and fogMode 3 as ExponentialSquared. The sun reference uses the
  // object's id "sun", which differs from its name "Sun".
  Build(R"({"objects": [
      {"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [
         {"type": "Light", "fields": {"type": 0, "color": [1, 0.95, 0.8, 1], "intensity": 1.2, "shadows": 1}}]},
      {"name": "Lamp", "components": [{"type": "Light", "fields": {"type": 1, "range": 6, "intensity": 2}}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [
         {"type": "Camera", "fields": {"fieldOfView": 75, "nearClipPlane": 0.05, "farClipPlane": 600,
                                       "clearFlags": 2, "backgroundColor": [0, 0, 0, 1],
                                       "rect": [0, 0, 0.5, 1], "depth": 1, "cullingMask": 5}}]},
      {"name": "Lighting", "components": [{"type": "RenderSettings", "fields": {
         "ambientSkyColor": [0.5, 0.6, 0.7, 1], "ambientIntensity": 0.8, "fog": true, "fogMode": 3,
         "fogColor": [0.7, 0.8, 0.9, 1], "fogDensity": 0.004, "fogStartDistance": 20, "fogEndDistance": 250,
         "skyTopColor": [0.1, 0.3, 0.8, 1], "sun": {"ref": "sun"},
         "skybox": {"colors": {"_TopColor": [0, 0, 1, 1]}, "floats": {"_Blend": 0.25}}}}]}]})");
  Camera* camera = Camera::Main(world);
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 75);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.05f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 600);
  EXPECT_EQ(camera->GetClearFlags(), Camera::ClearFlags::SolidColor);
  EXPECT_EQ(camera->ViewportRect(), (Rect{0, 0, 0.5f, 1}));
  EXPECT_EQ(camera->Depth(), 1);
  EXPECT_EQ(camera->CullingMask(), 5);

  RenderSettings* settings = RenderSettings::Active(world);
  ASSERT_TRUE(settings);
  // The reference names a scene object, but the setting yields that object's Light. The assertion
  // ends the test before a null one is dereferenced below.
  ASSERT_TRUE(settings->Sun());
  EXPECT_EQ(settings->Sun()->Name(), "Sun");
  EXPECT_EQ(settings->Sun()->Shadows(), Light::LightShadows::Hard);
  EXPECT_FLOAT_EQ(settings->Sun()->Intensity(), 1.2f);
  EXPECT_TRUE(settings->Fog());
  EXPECT_EQ(settings->GetFogMode(), RenderSettings::FogMode::ExponentialSquared);
  EXPECT_FLOAT_EQ(settings->FogDensity(), 0.004f);
  EXPECT_FLOAT_EQ(settings->AmbientIntensity(), 0.8f);
  ASSERT_TRUE(settings->Skybox());
  EXPECT_FLOAT_EQ(settings->Skybox()->GetFloat("_Blend"), 0.25f);

  Light* lamp = world.Find("Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->Type(), Light::LightType::Point);
  EXPECT_FLOAT_EQ(lamp->Range(), 6);
}

TEST_F(GraphicsComponentsTest, ATerrainReadsItsGridInlineAndItsColourStops) {
  GameObject* island = Build(R"({"objects": [{"name": "Island", "position": [-4, 0, -4], "components": [
      {"type": "Terrain", "fields": {
         "terrainData": {"width": 8, "length": 8, "resolution": 2, "heights": [0, 2, 4, 6]},
         "heightColors": [{"height": 0, "color": [1, 0.9, 0.6, 1]}, {"height": 3, "color": [0.2, 0.6, 0.2, 1]}],
         "slopeAngle": 35, "material": {"color": [1, 1, 1, 1], "flatShading": true}}}]}]})");
  ASSERT_TRUE(island);
  auto* terrain = island->GetComponent<Terrain>();
  ASSERT_TRUE(terrain && terrain->Data());
  // The terrain is 8 by 8 and starts at (-4, -4), so the world origin is the middle of its single
  // grid cell. Both diagonals give the same height there, (0 + 6) / 2 = (2 + 4) / 2 = 3, so the
  // result does not depend on how the cell is split into triangles.
  EXPECT_NEAR(terrain->SampleHeight({0, 0, 0}), 3, 1e-5f);
  EXPECT_EQ(terrain->HeightColors().size(), 2u);
  EXPECT_FLOAT_EQ(terrain->SlopeAngle(), 35);
  ASSERT_TRUE(terrain->SharedMaterial());
  EXPECT_TRUE(terrain->SharedMaterial()->FlatShading());
}

TEST_F(GraphicsComponentsTest, BadValuesAreReportedAndTheDefaultsKept) {
  // Must exist before Build, since the errors are logged while the scene is being read.
  testing::LogCapture log;
  // Four kinds of mistake: an unknown shape name, a material without a file, a colour of two
  // numbers instead of four, and a string where a number belongs.
  GameObject* go = Build(R"({"objects": [{"name": "Odd", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Pyramid"}},
      {"type": "MeshRenderer", "fields": {"material": "NoSuchMaterial", "tint": [1, 0]}},
      {"type": "Camera", "fields": {"fieldOfView": "wide"}}]}]})");
  // A bad field costs neither the object nor its component; the lines below rely on all three
  // components being there.
  ASSERT_TRUE(go);
  EXPECT_EQ(go->GetComponent<MeshFilter>()->Primitive(), PrimitiveType::Box);
  // An unknown material leaves the list empty rather than adding a null entry.
  EXPECT_TRUE(go->GetComponent<MeshRenderer>()->SharedMaterials().empty());
  EXPECT_EQ(go->GetComponent<MeshRenderer>()->Tint(), (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(go->GetComponent<Camera>()->FieldOfView(), 60);
  // The field name is searched for with its quotes, so a longer word that merely contains it does
  // not count.
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"primitive\""));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"material\""));
  EXPECT_TRUE(log.Contains("NoSuchMaterial"));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"tint\""));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"fieldOfView\""));
}

}  // namespace
}  // namespace drovanel
