#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// The edge of the world a player can reach: four walls nobody sees around a rectangle `m_Size`
// metres wide (x) and long (z), centred on the object, from `m_Bottom` to `m_Top` metres above
// it, each `m_Thickness` thick outwards. They are built as child objects when the component
// wakes (a size of zero or less builds none, with an error). They stop the player and anything
// else that collides, but not ray casts (their layer is "Ignore Raycast"), so looking and aiming
// never find them.
class IslandBounds : public Component {
 public:
  static constexpr const char* WALL_LAYER = "Ignore Raycast";

  Vector2 m_Size{200, 200};
  float m_Bottom = -50;
  float m_Top = 100;
  float m_Thickness = 10;

  Vector3 Middle() const;
  // Whether `point` is inside the walls (seen from above).
  bool Contains(const Vector3& point) const;
  // How far `point` is inside the nearest wall (negative outside).
  float DistanceInside(const Vector3& point) const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  void BuildWall(const char* name, const Vector3& localCentre, const Vector3& size);
};

}  // namespace drovanel
