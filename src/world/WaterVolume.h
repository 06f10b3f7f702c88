#pragma once
#include <optional>

#include "core/IWaterQuery.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// A body of water: a box whose top is the surface, at the object's height, `m_Size` wide (x) and
// long (z) around the object's position and `m_Depth` deep (the box follows the object's
// position, not its turn or scale). While enabled it is part of the world's water
// (WaterBodies, the world's IWaterQuery).
//
// The water is still near the middle. Farther out than `m_CurrentStart` metres along x or z, a
// current pulls towards the middle, growing to `m_PushBackSpeed` at `m_CurrentFull` metres and
// staying so beyond: the open sea carries swimmers back to the island.
class WaterVolume : public Component {
 public:
  Vector2 m_Size{100, 100};
  float m_Depth = 10;
  float m_CurrentStart = 0;
  float m_CurrentFull = 0;
  float m_PushBackSpeed = 0;  // metres per second; 0: still water everywhere

  float SurfaceHeight() const;
  // Whether `point` is inside the outline and above the bottom (under the surface or not).
  bool Holds(const Vector3& point) const;
  // The current at `point` (horizontal, towards the middle); zero where the water is still.
  Vector3 CurrentAt(const Vector3& point) const;
  // This volume's water at `point`; nothing where it does not hold the point.
  std::optional<WaterSample> Sample(const Vector3& point) const;

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace drovanel
