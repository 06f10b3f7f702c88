/*
 * Scene component that contributes a box or a flat rectangle to navigation mesh building. Its
 * setters and its enabling or disabling all report a change to the NavigationWorld of its world,
 * and AddTo hands the current shape to a builder as world-space triangles.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <cmath>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

void NavMeshGeometry::SetShape(Shape shape) {
  _shape = shape == Shape::Ground ? Shape::Ground : Shape::Box;
  Changed();
}

void NavMeshGeometry::SetSize(const Vector3& size) {
  // A size with a non-finite component leaves the old one in place; negative components become
  // zero, so (4, -1, 2) is kept as (4, 0, 2).
  if (std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z)) _size = glm::max(size, Vector3(0));
  Changed();
}

void NavMeshGeometry::SetArea(int32_t area) {
  _area = area;
  Changed();
}

void NavMeshGeometry::OnEnable() { Changed(); }
void NavMeshGeometry::OnDisable() { Changed(); }

void NavMeshGeometry::Changed() { NavigationWorld::Of(GetWorld()).GeometryChanged(); }

void NavMeshGeometry::AddTo(NavMeshBuilder& builder) const {
  const Transform& t = GetTransform();
  const Vector3 h = _size * 0.5f;
  std::vector<Vector3> corners;
  std::vector<int32_t> indices;
  if (_shape == Shape::Ground) {
    for (const Vector3& c : {Vector3(-h.x, 0, -h.z), Vector3(h.x, 0, -h.z), Vector3(h.x, 0, h.z), Vector3(-h.x, 0, h.z)})
      corners.push_back(t.TransformPoint(c));
    // Wound to face up: from corner 0, the edge to 2 crossed with the edge to 1 points along +y.
    indices = {0, 2, 1, 0, 3, 2};
  } else {
    // Bits 0, 1 and 2 of i pick the positive x, y and z side, so corner 6 is (-x, +y, +z).
    for (int i = 0; i < 8; ++i)
      corners.push_back(t.TransformPoint(Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z)));
    // Two triangles per face, facing outwards, in the order top, bottom, -x, +x, -z, +z.
    indices = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
  }
  builder.AddTriangles(std::move(corners), std::move(indices), _area, Object().Name());
}

void NavMeshGeometry::Register(ComponentRegistry& registry) {
  registry.Register<NavMeshGeometry>("NavMeshGeometry")
      .Setter("shape", &NavMeshGeometry::SetShape)
      .Setter("size", &NavMeshGeometry::SetSize)
      .Setter("area", &NavMeshGeometry::SetArea);
}

}  // namespace drovanel
