#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class ComponentRegistry;
class NavMeshBuilder;

// Walkable (or blocking) geometry of a scene object, as scene data gives it: a box or a flat
// ground rectangle of `size`, centred on the object and turned and scaled with it. The world's
// navigation mesh is made from every enabled piece at the start of the first frame after pieces
// came or went (a scene loaded or unloaded), and read from the cache when the same pieces were
// built before.
class NavMeshGeometry : public Component {
 public:
  enum class Shape { Box = 0, Ground = 1 };
  friend DROVANEL_ENUM_NAMES(Shape, Box, Ground)

  Shape GetShape() const { return _shape; }
  void SetShape(Shape shape);
  // Metres along the object's x, y and z; a ground uses x and z.
  const Vector3& Size() const { return _size; }
  void SetSize(const Vector3& size);
  int32_t Area() const { return _area; }
  void SetArea(int32_t area);

  // Adds this piece, placed where its object is, to `builder`.
  void AddTo(NavMeshBuilder& builder) const;

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  Shape _shape = Shape::Box;
  Vector3 _size{1};
  int32_t _area = NavMeshAreas::WALKABLE;
};

}  // namespace drovanel
