/*
 * Keeps the sources of an object's shape side by side and picks one at each SharedMesh call, so
 * clearing the mesh set by code brings back the name or primitive set before.
 */
#include "platform/graphics/MeshFilter.h"

#include "platform/graphics/GraphicsFields.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void MeshFilter::SetPrimitive(PrimitiveType type) {
  // Plane must stay the last shape in the enum: a value past it is ignored here.
  if (static_cast<int>(type) < 0 || static_cast<int>(type) > static_cast<int>(PrimitiveType::Plane)) return;
  _primitive = type;
}

void MeshFilter::SetMeshName(std::string name) {
  _meshName = std::move(name);
  _resolved.reset();
}

std::shared_ptr<const RenderMesh> MeshFilter::SharedMesh() const {
  if (_mesh) return _mesh;
  if (!_meshName.empty()) {
    // A failed search leaves _resolved null, so the next call searches again.
    if (!_resolved) _resolved = MeshAssets::Find(_meshName);
    return _resolved;
  }
  return PrimitiveMesh(_primitive);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<const RenderMesh> mesh) { _mesh = std::move(mesh); }

void MeshFilter::Register(ComponentRegistry& registry) {
  registry.Register<MeshFilter>("MeshFilter")
      .Setter("primitive", &MeshFilter::SetPrimitive)
      .Setter("mesh", &MeshFilter::SetMeshName);
}

}  // namespace drovanel
