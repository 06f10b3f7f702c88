/*
 * Fences a rectangle of the map with four colliders and tells whether a point lies within it.
 * Awake checks the sizes and passes each wall's centre and size to BuildWall. Contains and
 * DistanceInside don't ask the walls: they calculate from m_Size and the object's position,
 * ignoring height. KillPlane relies on Contains.
 */
#include "world/IslandBounds.h"

#include <algorithm>
#include <cmath>

#include "core/log/LogManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

ILog& IslandBoundsLog() {
  static ILog& log = LogManager::GetLogger("IslandBounds");
  return log;
}

}  // namespace

Vector3 IslandBounds::Middle() const { return GetTransform().Position(); }

float IslandBounds::DistanceInside(const Vector3& point) const {
  // m_Size.y is the length along z. The smaller of the two margins belongs to the nearest wall:
  // with 200 x 200 around the origin, (90, 5, -40) gives min(10, 60) = 10, and x = 103 gives -3.
  // Exactly 0 still counts as inside.
  const Vector3 middle = Middle();
  return std::min(m_Size.x / 2 - std::abs(point.x - middle.x), m_Size.y / 2 - std::abs(point.z - middle.z));
}

bool IslandBounds::Contains(const Vector3& point) const { return DistanceInside(point) >= 0; }

void IslandBounds::Awake() {
  // Written as !(a > b) so that a NaN is refused too; a <= b would let it through.
  if (!(m_Size.x > 0) || !(m_Size.y > 0) || !(m_Top > m_Bottom) || !(m_Thickness > 0)) {
    IslandBoundsLog().ErrF(
        "{0}: the bounds need a size, a top above the bottom and a thickness above 0 ({1} x {2}, {3} to {4}, "
        "{5} thick); no walls are built",
        Name(), m_Size.x, m_Size.y, m_Bottom, m_Top, m_Thickness);
    return;
  }
  const float height = m_Top - m_Bottom, middleY = (m_Top + m_Bottom) / 2;
  // Half the thickness moves each centre outwards, so the inner face lies on the edge of the
  // rectangle: with a size of 200 and a thickness of 10 the centre is at 105 and the wall spans
  // 100 to 110.
  const float x = m_Size.x / 2 + m_Thickness / 2, z = m_Size.y / 2 + m_Thickness / 2;
  // The walls along x reach over the corners, so nothing slips out between two walls.
  const float alongX = m_Size.x + 2 * m_Thickness;
  BuildWall("Wall East", {x, middleY, 0}, {m_Thickness, height, m_Size.y});
  BuildWall("Wall West", {-x, middleY, 0}, {m_Thickness, height, m_Size.y});
  BuildWall("Wall North", {0, middleY, z}, {alongX, height, m_Thickness});
  BuildWall("Wall South", {0, middleY, -z}, {alongX, height, m_Thickness});
}

void IslandBounds::BuildWall(const char* name, const Vector3& localCentre, const Vector3& size) {
  GameObject& wall = GetWorld().CreateObject(name, &Object());
  wall.SetLayer(LayerMask::NameToLayer(WALL_LAYER));
  // The walls stand upright whatever the object's turn: the bounds are a rectangle on the map.
  wall.GetTransform().SetPosition(Middle() + localCentre);
  wall.GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
  wall.AddComponent<BoxCollider>().SetSize(size);
}

DROVANEL_COMPONENT(IslandBounds);
void IslandBounds::Register(ComponentRegistry& registry) {
  registry.Register<IslandBounds>("IslandBounds")
      .Field("m_Size", &IslandBounds::m_Size)
      .Field("m_Bottom", &IslandBounds::m_Bottom)
      .Field("m_Top", &IslandBounds::m_Top)
      .Field("m_Thickness", &IslandBounds::m_Thickness);
}

}  // namespace drovanel
