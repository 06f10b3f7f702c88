#pragma once
#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
struct RenderMesh;

// The visible top of a body of water, on an object with a MeshFilter and a MeshRenderer (whose
// material says how the water looks: see-through where its alpha is below 1). When it wakes it
// gives the filter a flat grid `m_Size` metres wide (x) and long (z) in cells of about
// `m_CellSize` metres: the renderer works light and fog out at the corners, so one quad of four
// far corners would be all fog. Then the object bobs `m_BobHeight` metres up and down every
// `m_BobPeriod` seconds, and the material's picture drifts by `m_Flow` (texture units a second).
class WaterSurface : public Component {
 public:
  static constexpr int32_t MAX_CELLS_PER_SIDE = 256;

  Vector2 m_Size{100, 100};
  float m_CellSize = 10;
  float m_BobHeight = 0.05f;
  float m_BobPeriod = 6;
  Vector2 m_Flow{0, 0};

  // A grid facing up, centred on the origin, its texture coordinates 0..1 across; cells of at
  // most `cellSize` (at most MAX_CELLS_PER_SIDE a side, at least one).
  static std::shared_ptr<const RenderMesh> MakeGrid(const Vector2& size, float cellSize);
  // The height of the surface over its rest height at game time `seconds`.
  float BobAt(float seconds) const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _restHeight = 0;  // the object's local height when it woke
  Vector2 _flowOffset{0};
};

}  // namespace drovanel
