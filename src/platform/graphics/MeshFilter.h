#pragma once
#include <memory>
#include <string>

#include "platform/graphics/RenderMesh.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// The shape of a rendered object: a mesh set by code, else a named mesh ("mesh" in scene data,
// found through MeshAssets), else a built-in shape ("primitive", a box unless told otherwise).
class MeshFilter : public Component {
 public:
  PrimitiveType Primitive() const { return _primitive; }
  void SetPrimitive(PrimitiveType type);
  const std::string& MeshName() const { return _meshName; }
  void SetMeshName(std::string name);
  // The mesh to draw; null only when a named mesh can't be found.
  std::shared_ptr<const RenderMesh> SharedMesh() const;
  // Replaces the shape by `mesh` (null goes back to the name or the primitive).
  void SetSharedMesh(std::shared_ptr<const RenderMesh> mesh);

  static void Register(ComponentRegistry& registry);

 private:
  PrimitiveType _primitive = PrimitiveType::Box;
  std::string _meshName;
  std::shared_ptr<const RenderMesh> _mesh;
  mutable std::shared_ptr<const RenderMesh> _resolved;  // the named mesh, once found
};

}  // namespace drovanel
