/*
 * Turns the scene's static colliders into world-space triangles for a navigation mesh builder, and
 * asks the world's navigation to rebuild. Geometry flows from a collider through ShapeOf, which
 * picks a converter by type, into a Shape whose Keep drops the triangles lying too low, and then
 * on to the builder. An empty Shape is the common answer for anything that yields no geometry, and
 * AddTo skips it. Rebuild works through NavigationWorld and records whether the result came from
 * its cache.
 */
#include "platform/navigation/ColliderNavMesh.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/Console.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// The twelve outward-facing triangles of a box whose corner i lies at (±x, ±y, ±z) by bits 0, 1, 2.
constexpr int32_t BOX_TRIANGLES[] = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2,
                                     1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};

// Triangles in world space, keeping only those with a corner at or above `minHeight`.
struct Shape {
  std::vector<Vector3> vertices;
  std::vector<int32_t> indices;

  // Filters whole triangles and never clips them: with minHeight 0, corners at heights -1, -1 and
  // 2 are kept as they are. Vertices no longer used stay in place, so the kept indices need no
  // renumbering. The vertices must be filled in, in world space, before this is called.
  void Keep(const std::vector<int32_t>& all, float minHeight) {
    // The bound on i + 2 ignores an incomplete triple at the end of the list.
    for (size_t i = 0; i + 2 < all.size(); i += 3) {
      const auto y = [&](size_t k) {
        const auto v = static_cast<size_t>(all[i + k]);
        // An index outside the vertices, negative ones included after the cast, counts as lying at
        // minHeight instead of being read.
        return v < vertices.size() ? vertices[v].y : minHeight;
      };
      if (y(0) < minHeight && y(1) < minHeight && y(2) < minHeight) continue;
      indices.insert(indices.end(), {all[i], all[i + 1], all[i + 2]});
    }
  }
};

// Corners are laid out in the collider's local space and then transformed, so the object's
// rotation and scale carry over. Corner 5 has bits 0 and 2 set and lies at (+x, -y, +z), the
// numbering BOX_TRIANGLES relies on.
Shape Box(const Transform& t, const Vector3& center, const Vector3& half, float minHeight) {
  Shape shape;
  for (int i = 0; i < 8; ++i)
    shape.vertices.push_back(t.TransformPoint(
        center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z)));
  shape.Keep(std::vector<int32_t>(std::begin(BOX_TRIANGLES), std::end(BOX_TRIANGLES)), minHeight);
  return shape;
}

// The height grid as two triangles per cell, facing up.
Shape Terrain(const TerrainCollider& terrain, float minHeight) {
  Shape shape;
  const int32_t nx = terrain.SamplesX(), nz = terrain.SamplesZ();
  const std::vector<float>& heights = terrain.Heights();
  // Fewer than two samples along a side would make the spacing below divide by zero, and a height
  // count that differs from the grid would be read out of bounds.
  if (nx < 2 || nz < 2 || heights.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz)) return shape;
  const Transform& t = terrain.GetTransform();
  // The y of the terrain's size is its extent along z. Three samples over a length of 10 lie 5
  // apart, because there is one cell fewer than samples.
  const float dx = terrain.Size().x / static_cast<float>(nx - 1), dz = terrain.Size().y / static_cast<float>(nz - 1);
  shape.vertices.reserve(heights.size());
  for (int32_t z = 0; z < nz; ++z)
    for (int32_t x = 0; x < nx; ++x)
      shape.vertices.push_back(t.TransformPoint(
          Vector3(static_cast<float>(x) * dx, heights[static_cast<size_t>(z * nx + x)], static_cast<float>(z) * dz)));
  std::vector<int32_t> all;
  all.reserve(static_cast<size_t>((nx - 1) * (nz - 1) * 6));
  for (int32_t z = 0; z + 1 < nz; ++z)
    for (int32_t x = 0; x + 1 < nx; ++x) {
      // With nx = 3 the first cell has a = 0, b = 1, c = 3 and d = 4, giving triangles 0, 3, 1 and
      // 1, 3, 4. Swapping two corners would turn the surface to face down.
      const int32_t a = z * nx + x, b = a + 1, c = a + nx, d = c + 1;
      all.insert(all.end(), {a, c, b, b, c, d});
    }
  shape.Keep(all, minHeight);
  return shape;
}

// The collider's shape as triangles; spheres and capsules as the boxes around them.
Shape ShapeOf(const Collider& collider, float minHeight) {
  const Transform& t = collider.GetTransform();
  if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&collider)) return Terrain(*terrain, minHeight);
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    return Box(t, box->Center(), box->Size() * 0.5f, minHeight);
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    return Box(t, sphere->Center(), Vector3(sphere->Radius()), minHeight);
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    Vector3 half(capsule->Radius());
    // The direction is used to index the vector, so it is clamped to 0, 1 or 2 (x, y or z).
    const int32_t axis = std::clamp(capsule->Direction(), 0, 2);
    // The height counts from end to end, caps included. Height 2 with radius 0.5 gives a half of 1
    // along the axis; height 0.6 would give 0.3, so the radius takes over.
    half[axis] = std::max(capsule->Height() * 0.5f, capsule->Radius());
    return Box(t, capsule->Center(), half, minHeight);
  }
  // A mesh collider without a mesh, or a collider type not handled above, leaves with this shape
  // empty.
  Shape shape;
  if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
      meshCollider && meshCollider->SharedMesh()) {
    for (const Vector3& v : meshCollider->SharedMesh()->vertices) shape.vertices.push_back(t.TransformPoint(v));
    shape.Keep(meshCollider->SharedMesh()->triangles, minHeight);
  }
  return shape;
}
}  // namespace

void ColliderNavMesh::AddTo(NavMeshBuilder& builder, World& world) const {
  for (const Collider* collider : world.FindObjectsOfType<Collider>()) {
    // Triggers block nothing, and a body that moves would leave its old outline behind in the
    // mesh.
    if (!collider->IsActiveAndEnabled() || collider->IsTrigger() || collider->AttachedRigidbody()) continue;
    if (!LayerMask::Contains(_layers, collider->Object().Layer())) continue;
    Shape shape = ShapeOf(*collider, _minHeight);
    if (shape.indices.empty()) continue;
    builder.AddTriangles(std::move(shape.vertices), std::move(shape.indices), NavMeshAreas::WALKABLE,
                         collider->Object().Name());
  }
}

bool ColliderNavMesh::Rebuild() {
  NavigationWorld& navigation = NavigationWorld::Of(GetWorld());
  const bool built = navigation.RebuildFromScene();
  // A failed rebuild also clears the flag, so FromCache does not keep the answer of an earlier
  // one.
  _fromCache = built && navigation.MeshFromCache();
  if (const NavMesh* mesh = navigation.Mesh(); built && mesh)
    Console::Write(Console::Level::Info, "Navigation: the mesh of \"" + Object().Name() + "\" " +
                                             (_fromCache ? "read from the cache: " : "built: ") +
                                             std::to_string(mesh->TileCount()) + " tiles, " +
                                             std::to_string(mesh->PolygonCount()) + " polygons");
  return built;
}

void ColliderNavMesh::Start() { Rebuild(); }

void ColliderNavMesh::OnDisable() { NavigationWorld::Of(GetWorld()).GeometryChanged(); }

void ColliderNavMesh::Register(ComponentRegistry& registry) {
  // The build settings sit inside one struct member, so they are bound through setters, while the
  // two plain members are bound directly.
  registry.Register<ColliderNavMesh>("ColliderNavMesh")
      .Field("minHeight", &ColliderNavMesh::_minHeight)
      .Field("layers", &ColliderNavMesh::_layers)
      .Setter("cellSize", &ColliderNavMesh::SetCellSize)
      .Setter("cellHeight", &ColliderNavMesh::SetCellHeight)
      .Setter("tileSize", &ColliderNavMesh::SetTileSize)
      .Setter("agentRadius", &ColliderNavMesh::SetAgentRadius)
      .Setter("agentHeight", &ColliderNavMesh::SetAgentHeight)
      .Setter("agentMaxClimb", &ColliderNavMesh::SetAgentMaxClimb)
      .Setter("agentMaxSlope", &ColliderNavMesh::SetAgentMaxSlope);
}

}  // namespace drovanel
