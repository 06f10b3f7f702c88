/*
 * Turns a triangle mesh, or the convex hull of its vertices, into a Bullet shape with the object's
 * scale worked into the points. The setters change the mesh or the convex choice and then call
 * ShapeChanged. Scene data hands over vertices and index lists one by one, so the pieces need not
 * fit together in between; BuildShape is where they are checked against each other before Bullet
 * gets them.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

namespace {
// The triangles Bullet reads, with the object's scale already applied.
struct MeshStorage {
  std::vector<float> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors above, so they must not grow once it is filled, and
  // the struct has to outlive the shape built on it.
  btTriangleIndexVertexArray array;
};

// An empty list fits. With 4 vertices, {0, 1, 3} fits, {0, 1, 4} names a vertex that does not
// exist and {0, 1} is not a whole triangle.
bool IndicesFit(const std::vector<int32_t>& list, size_t vertexCount) {
  if (list.size() % 3 != 0) return false;
  for (int32_t i : list)
    if (i < 0 || static_cast<size_t>(i) >= vertexCount) return false;
  return true;
}
}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  _mesh = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (_convex == convex) return;
  _convex = convex;
  ShapeChanged();
}

// Copies the whole mesh on each call, so other holders of the shared one never see the edit. The
// reference is good only until _mesh is next replaced.
Mesh& MeshCollider::EditableMesh() {
  // Scene data writes into a mesh of this collider's own.
  auto own = std::make_shared<Mesh>(_mesh ? *_mesh : Mesh{});
  Mesh& m = *own;
  _mesh = std::move(own);
  return m;
}

void MeshCollider::SetVertices(const std::vector<Vector3>& vertices) {
  EditableMesh().vertices = vertices;
  ShapeChanged();
}

void MeshCollider::SetTriangles(const std::vector<int32_t>& triangles) {
  EditableMesh().triangles = triangles;
  ShapeChanged();
}

void MeshCollider::SetSubMeshes(const std::vector<std::vector<int32_t>>& subMeshes) {
  EditableMesh().subMeshes = subMeshes;
  ShapeChanged();
}

bool MeshCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  // False with `problem` left alone means there is nothing to build yet; the failures below say
  // what is wrong.
  if (!_mesh || (_mesh->triangles.empty() && _mesh->vertices.empty())) return false;  // no mesh yet
  if (_mesh->triangles.empty()) {
    problem = "has no triangles";
    return false;
  }
  const Mesh& mesh = *_mesh;
  for (const Vector3& v : mesh.vertices)
    if (!detail::Finite(v)) {
      problem = "has a vertex that is not a finite number";
      return false;
    }
  bool fits = IndicesFit(mesh.triangles, mesh.vertices.size());
  for (const auto& sub : mesh.subMeshes) fits = fits && IndicesFit(sub, mesh.vertices.size());
  if (!fits) {
    problem = "has a triangle list that is not whole triangles of existing vertices";
    return false;
  }
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
    problem = "is scaled to nothing";
    return false;
  }
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& v : mesh.vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const Vector3 extent = hi - lo;
  // The volume of the bounding box, not of the triangles. The floor keeps a flat mesh from
  // counting as nothing: 10 by 0 by 10 gives 10 * 0.001 * 10 = 0.1.
  out.volume = std::max(extent.x, 1e-3f) * std::max(extent.y, 1e-3f) * std::max(extent.z, 1e-3f);
  if (_convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update for each point; recalcLocalAabb does it once at the end.
    for (const Vector3& v : mesh.vertices) hull->addPoint(detail::ToBt(v * scale), false);
    // The margin grows the hull outwards: keep it small (before the box around it is worked out).
    hull->setMargin(0.005f);
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    return true;
  }
  auto storage = std::make_shared<MeshStorage>();
  storage->vertices.reserve(mesh.vertices.size() * 3);
  for (const Vector3& v : mesh.vertices) {
    const Vector3 s = v * scale;
    storage->vertices.insert(storage->vertices.end(), {s.x, s.y, s.z});
  }
  storage->indices.assign(mesh.triangles.begin(), mesh.triangles.end());
  // One part holding the whole triangle list, so Bullet's triangle index is the mesh's.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(storage->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
  part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
  part.m_numVertices = static_cast<int>(mesh.vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->vertices.data());
  part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  storage->array.addIndexedMesh(part, PHY_INTEGER);
  // The shape keeps a pointer to the array, so `storage` is handed out with it. Moving the
  // shared_ptr leaves the struct at its address.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(&storage->array, true, true);
  out.storage = std::move(storage);
  out.concave = true;
  // FillHit in Physics.cpp takes Bullet's index for a triangle only when the collider's build has
  // this set, so the hull branch leaves it alone.
  out.mesh = true;
  return true;
}

void MeshCollider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<MeshCollider>("MeshCollider");
  AddColliderFields(type);
  type.Setter("vertices", &MeshCollider::SetVertices)
      .Setter("triangles", &MeshCollider::SetTriangles)
      .Setter("subMeshes", &MeshCollider::SetSubMeshes)
      .Setter("convex", &MeshCollider::SetConvex);
}

}  // namespace drovanel
