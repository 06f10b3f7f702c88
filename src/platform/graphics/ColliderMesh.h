#pragma once
#include <memory>

#include "platform/graphics/RenderMesh.h"
#include "platform/physics/Mesh.h"

namespace drovanel {

// The triangles of a drawn mesh as a collider mesh: the same vertices, triangles and sub-meshes
// (so a triangle index of a hit names the same triangle in both).
std::shared_ptr<const Mesh> ToColliderMesh(const RenderMesh& mesh);

}  // namespace drovanel
