#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "creatures/groups/AIGroup.h"

namespace drovanel {

class CustomPolygon;

// A creature group whose area is the outline (CustomPolygon) on its own object. A creature is
// placed on the ground under a random point of the outline (a ray down against the terrain's
// layer), then on the nearest navigable point. After 20 points without ground under them the
// creature is placed at the group's object (reported once); an object without an outline, or an
// outline with no area, spawns at the group's object too.
class AIGroupCustomPolygon : public AIGroup {
 public:
  static constexpr int32_t ATTEMPTS = 20;
  static constexpr float CAST_DISTANCE = 500;

  static void Register(ComponentRegistry& registry);

  Vector3 GetRandomSpawnPoint() override;
  // The ground under `castPoint`, raised by 0.1 m; none when nothing of the terrain's layer is
  // within CAST_DISTANCE below.
  static std::optional<Vector3> GetTerrainPoint(const Vector3& castPoint);
  // The mask of the "TerrainLayer" layer, worked out once. Empty (0) when content names no such
  // layer, which is reported once.
  static int32_t GetTerrainMask();
  // The mask of the layer called `name`: 0 (reported once per name) when there is none, never a
  // shift by the -1 a missing layer's index would give.
  static int32_t MaskOfLayer(std::string_view name);

 protected:
  void StartUp() override;

 private:
  CustomPolygon* _spawnPolygon = nullptr;
};

}  // namespace drovanel
