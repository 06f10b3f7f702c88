#include <gtest/gtest.h>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// A 2 x 1 grid of quads on the ground (4 triangles) in two sub-meshes: the left quad
// (triangles 0, 1) and the right quad (triangles 2, 3), listed out of order in the sub-meshes.
std::shared_ptr<Mesh> TwoQuads() {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
  mesh->triangles = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2};
  mesh->subMeshes = {{1, 4, 5, 1, 5, 2}, {0, 3, 4, 0, 4, 1}};
  return mesh;
}

TEST(MeshCollider, HitsReportTheTriangleOfTheWholeMesh) {
  World world;
  GameObject& go = world.CreateObject("Ground");
  go.GetTransform().SetPosition({0, 1, 0});
  auto& collider = go.AddComponent<MeshCollider>();
  collider.SetSharedMesh(TwoQuads());
  struct Probe {
    float x, z;
    int32_t triangle;
  };
  // Each quad is split along its diagonal from (x0, 0) to (x0 + 1, 1).
  for (const Probe& p : {Probe{0.2f, 0.7f, 0}, Probe{0.7f, 0.2f, 1}, Probe{1.2f, 0.7f, 2}, Probe{1.8f, 0.3f, 3}}) {
    SCOPED_TRACE(p.triangle);
    auto hit = Physics::Raycast({p.x, 5, p.z}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &collider);
    EXPECT_EQ(hit->triangleIndex, p.triangle);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    // Its corners are found in the sub-mesh of that quad.
    const Mesh& mesh = *collider.SharedMesh();
    const auto& sub = mesh.GetTriangles(p.triangle < 2 ? 1 : 0);
    const int32_t* corner = &mesh.triangles[static_cast<size_t>(p.triangle) * 3];
    bool found = false;
    for (size_t i = 0; i + 2 < sub.size(); i += 3)
      found = found || (sub[i] == corner[0] && sub[i + 1] == corner[1] && sub[i + 2] == corner[2]);
    EXPECT_TRUE(found);
  }
  // From below the surface is hit too, facing the ray.
  auto under = Physics::Raycast({1.5f, -5, 0.5f}, {0, 1, 0});
  ASSERT_TRUE(under);
  EXPECT_NEAR(under->normal.y, -1.f, 1e-4f);
  // A sphere cast onto it reports the triangle as well.
  auto swept = Physics::SphereCast({1.8f, 5, 0.3f}, 0.1f, {0, -1, 0});
  ASSERT_TRUE(swept);
  EXPECT_EQ(swept->triangleIndex, 3);
  EXPECT_NEAR(swept->distance, 3.9f, 5e-3f);
}

TEST(MeshCollider, ConvexHullIsSolidAndCarriesNoTriangle) {
  World world;
  GameObject& go = world.CreateObject("Rock");
  auto& collider = go.AddComponent<MeshCollider>();
  auto mesh = std::make_shared<Mesh>();
  // A pyramid: square base at y 0, apex at y 1.
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
  mesh->triangles = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
  collider.SetSharedMesh(mesh);
  collider.SetConvex(true);
  auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.f, 1e-2f);  // a hull is grown by its 5 mm margin
  EXPECT_EQ(hit->triangleIndex, -1);
  EXPECT_EQ(Physics::OverlapSphere({0, 0.2f, 0}, 0.05f).size(), 1u);
  // Without the hull only the open sides count: a small ball inside touches nothing.
  collider.SetConvex(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0.2f, 0}, 0.05f).empty());
}

// A convex mesh can make a simulated body; a plain triangle mesh cannot, and stays out of it.
TEST(MeshCollider, OnlyAConvexMeshMovesWithASimulatedBody) {
  World world;
  testing::MakeBox(world, "Floor", {0, -0.1f, 0}, {40, 0.2f, 40});
  auto tetra = std::make_shared<Mesh>(Mesh{
      {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.8f, 0}}, {0, 1, 3, 1, 2, 3, 2, 0, 3, 0, 2, 1}, {}});
  auto drop = [&](const char* name, float x, bool convex) -> Rigidbody& {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition({x, 2, 0});
    auto& collider = go.AddComponent<MeshCollider>();
    collider.SetConvex(convex);
    collider.SetSharedMesh(tetra);
    return go.AddComponent<Rigidbody>();
  };
  testing::LogCapture log;
  Rigidbody& rubble = drop("Rubble", 0, true);
  Rigidbody& slab = drop("Slab", 5, false);
  EXPECT_EQ(log.CountContaining("a simulated body cannot use it"), 1u);
  testing::Frames(world, 150);
  // The convex one rests on the floor (its lowest point at the floor's top), the other fell through.
  EXPECT_NEAR(rubble.GetComponent<Collider>()->GetBounds().Min().y, 0.f, 0.02f);
  EXPECT_EQ(rubble.GetComponent<Collider>()->AttachedRigidbody(), &rubble);
  EXPECT_LT(slab.Position().y, -5.f);
}

}  // namespace
}  // namespace drovanel
