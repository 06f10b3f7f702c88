#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "firstperson/SurfaceIdentity.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Terrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/system/AppInfo.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

std::shared_ptr<SurfaceDatabase> Load(const char* text) {
  auto result = SurfaceDatabaseLoader::LoadFromText(text, "surfaces.json");
  EXPECT_TRUE(result.Errors.empty()) << result.Errors.front();
  return result.Database;
}

// Wood, Stone and Grass by texture, Dirt the default.
const char* const SURFACES = R"({"defaultSurface": "Dirt", "surfaces": [
    {"name": "Wood", "textures": ["wood", "planks"]},
    {"name": "Stone", "textures": ["stone"]},
    {"name": "Grass", "textures": ["grass"]},
    {"name": "Dirt", "textures": ["dirt"]}]})";

std::shared_ptr<Material> Textured(const std::string& texture) {
  auto material = std::make_shared<Material>(texture);
  material->SetMainTexture(texture);
  return material;
}

// Three quads on the ground along +X, one per sub-mesh; the sub-meshes list them out of order:
// sub-mesh 0 holds quad 2, sub-mesh 1 quad 0, sub-mesh 2 quad 1.
std::shared_ptr<Mesh> ThreeQuads() {
  auto mesh = std::make_shared<Mesh>();
  for (int z = 0; z <= 1; ++z)
    for (int x = 0; x <= 3; ++x) mesh->vertices.emplace_back(static_cast<float>(x), 0.f, static_cast<float>(z));
  std::vector<std::vector<int32_t>> quads;
  for (int32_t i = 0; i < 3; ++i) quads.push_back({i, i + 4, i + 5, i, i + 5, i + 1});
  for (const auto& q : quads) mesh->triangles.insert(mesh->triangles.end(), q.begin(), q.end());
  mesh->subMeshes = {quads[2], quads[0], quads[1]};
  return mesh;
}

class SurfaceDatabaseTest : public ::testing::Test {
 protected:
  testing::TestWorld world;
  std::shared_ptr<SurfaceDatabase> db = Load(SURFACES);

  // A 1 m box lying at x, with its top at y = 0.
  GameObject& Box(float x) {
    GameObject& go = world.Create("Box " + std::to_string(x));
    go.GetTransform().SetPosition({x, -0.5f, 0.5f});
    go.AddComponent<BoxCollider>();
    return go;
  }
  // The surface a ray straight down at x (and z) meets.
  std::string Below(float x, float z = 0.5f) {
    const SurfaceData* surface = db->GetSurfaceData(Ray{{x, 5, z}, {0, -1, 0}}, 10, Physics::ALL_LAYERS);
    return surface ? surface->m_Name : "none";
  }
};

TEST_F(SurfaceDatabaseTest, TheSurfaceOfAShapeComesFromItsIdentityElseWhatItsRendererDraws) {
  struct Case {
    const char* what;
    const char* identity;  // null: no SurfaceIdentity
    const char* material;  // null: no renderer; "": a renderer with an untextured material
    const char* surface;
  };
  const Case cases[] = {
      {"the identity wins over the renderer", "stone", "wood", "Stone"},
      {"an identity no surface lists", "moss", "wood", "Dirt"},
      {"the renderer's texture", nullptr, "planks", "Wood"},
      {"an untextured material", nullptr, "", "Dirt"},
      {"no renderer", nullptr, nullptr, "Dirt"},
  };
  float x = 0;
  for (const Case& c : cases) {
    GameObject& box = Box(x);
    if (c.identity) box.AddComponent<SurfaceIdentity>().SetTexture(c.identity);
    if (c.material) box.AddComponent<MeshRenderer>().SetSharedMaterial(Textured(c.material));
    EXPECT_EQ(Below(x), c.surface) << c.what;
    x += 3;
  }
  EXPECT_EQ(Below(-10), "none") << "a ray that hits nothing";
}

TEST_F(SurfaceDatabaseTest, ATriangleMeshTakesTheMaterialOfTheSubMeshHoldingTheTriangleHit) {
  GameObject& ground = world.Create("Ground");
  auto& collider = ground.AddComponent<MeshCollider>();
  collider.SetSharedMesh(ThreeQuads());
  auto& renderer = ground.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials({Textured("stone"), Textured("wood"), Textured("grass")});
  EXPECT_EQ(Below(0.5f), "Wood");   // quad 0: sub-mesh 1
  EXPECT_EQ(Below(1.5f), "Grass");  // quad 1: sub-mesh 2
  EXPECT_EQ(Below(2.5f), "Stone");  // quad 2: sub-mesh 0
  // Through the hit, the same.
  const auto hit = Physics::Raycast(Ray{{1.2f, 5, 0.7f}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(db->GetSurfaceData(*hit)->m_Name, "Grass");
  // A triangle no sub-mesh holds, or no triangle at all: no texture, the default.
  EXPECT_EQ(db->GetSurfaceData(collider, {}, 99)->m_Name, "Dirt");
  EXPECT_EQ(db->GetSurfaceData(collider, {}, -1)->m_Name, "Dirt");
  // As a convex hull it is one shape: the first material.
  collider.SetConvex(true);
  EXPECT_EQ(Below(1.5f), "Stone");
}

TEST_F(SurfaceDatabaseTest, TerrainTakesItsMaterialsTexture) {
  GameObject& ground = world.Create("Terrain");
  ground.GetTransform().SetPosition({-50, 0, -50});
  ground.AddComponent<TerrainCollider>().SetHeights(2, 2, {0, 0, 0, 0}, {100, 100});
  auto& terrain = ground.AddComponent<Terrain>();
  EXPECT_EQ(Below(20), "Dirt") << "no material";
  terrain.SetSharedMaterial(Textured("grass"));
  EXPECT_EQ(Below(20), "Grass");
  ground.AddComponent<SurfaceIdentity>().SetTexture("stone");
  EXPECT_EQ(Below(20), "Stone");
}

TEST_F(SurfaceDatabaseTest, TheFirstSurfaceListingATextureWinsAndWithoutADefaultAnUnknownOneHasNone) {
  EXPECT_EQ(db->GetSurfaceData("planks")->m_Name, "Wood");
  EXPECT_EQ(db->GetSurfaceData("marble")->m_Name, "Dirt");
  EXPECT_EQ(db->GetSurfaceData("")->m_Name, "Dirt");
  const auto noDefault = Load(R"({"surfaces": [{"name": "Wood", "textures": ["wood"]}]})");
  EXPECT_EQ(noDefault->GetSurfaceData("wood")->m_Name, "Wood");
  EXPECT_EQ(noDefault->GetSurfaceData("marble"), nullptr);
  Box(0);
  EXPECT_EQ(noDefault->GetSurfaceData(Ray{{0, 5, 0.5f}, {0, -1, 0}}, 10, Physics::ALL_LAYERS), nullptr);
}

TEST_F(SurfaceDatabaseTest, TheGamesDatabaseIsTheOneSetElseTheBuiltInOneAndMayBeAbsent) {
  SurfaceDatabase::ResetCurrent();
  // The test content has no surface database.
  EXPECT_EQ(SurfaceDatabase::Current(), nullptr);
  SurfaceDatabase::SetCurrent(db);
  EXPECT_EQ(SurfaceDatabase::Current(), db.get());
  SurfaceDatabase::SetCurrent(nullptr);
  EXPECT_EQ(SurfaceDatabase::Current(), nullptr);
  // The game's own content has one.
  AppInfo::SetContentPath(DROVANEL_GAME_CONTENT_DIR);
  SurfaceDatabase::ResetCurrent();
  ASSERT_NE(SurfaceDatabase::Current(), nullptr);
  EXPECT_NE(SurfaceDatabase::Current()->DefaultSurface(), nullptr);
  SurfaceDatabase::ResetCurrent();
}

}  // namespace
}  // namespace drovanel
