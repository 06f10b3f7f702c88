/*
 * Builds a new collider mesh from a drawn one, storing the indices twice: as one whole list and
 * again split by sub-mesh.
 */
#include "platform/graphics/ColliderMesh.h"

namespace drovanel {

std::shared_ptr<const Mesh> ToColliderMesh(const RenderMesh& mesh) {
  auto out = std::make_shared<Mesh>();
  out->vertices = mesh.positions;
  out->triangles.assign(mesh.indices.begin(), mesh.indices.end());
  for (int32_t s = 0; s < mesh.SubMeshCount(); ++s) {
    std::span<const uint32_t> part = mesh.SubMeshIndices(s);
    out->subMeshes.emplace_back(part.begin(), part.end());
  }
  return out;
}

}  // namespace drovanel
