#pragma once
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Mesh.h"

namespace drovanel {

class ComponentRegistry;

// A collider of triangles in the object's space. Ray and sphere casts that hit it report the
// triangle index. With `convex` set the collider is the convex hull of the vertices instead
// (the only form a moving, non-kinematic rigid body accepts; a hit then has no triangle index).
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  bool Convex() const { return _convex; }
  void SetConvex(bool convex);

  static void Register(ComponentRegistry& registry);

 protected:
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  // Scene data fills the mesh piece by piece.
  void SetVertices(const std::vector<Vector3>& vertices);
  void SetTriangles(const std::vector<int32_t>& triangles);
  void SetSubMeshes(const std::vector<std::vector<int32_t>>& subMeshes);
  Mesh& EditableMesh();

  std::shared_ptr<const Mesh> _mesh;
  bool _convex = false;
};

}  // namespace drovanel
