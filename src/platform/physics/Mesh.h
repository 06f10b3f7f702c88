#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// Triangles over shared vertices, in parts (sub-meshes). `triangles` is the whole mesh: three
// vertex indices per triangle; each sub-mesh lists the indices of its own triangles the same way.
// A triangle index t names entries 3t, 3t + 1 and 3t + 2 of `triangles`.
struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;
  std::vector<std::vector<int32_t>> subMeshes;

  int32_t TriangleCount() const { return static_cast<int32_t>(triangles.size() / 3); }
  int32_t SubMeshCount() const { return static_cast<int32_t>(subMeshes.size()); }
  // The index list of sub-mesh `i`; empty for an index out of range.
  const std::vector<int32_t>& GetTriangles(int32_t subMesh) const {
    static const std::vector<int32_t> none;
    return subMesh >= 0 && subMesh < SubMeshCount() ? subMeshes[static_cast<size_t>(subMesh)] : none;
  }
};

}  // namespace drovanel
