#pragma once
#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace drovanel::testing {

// A 24 x 24 m flat ground around the origin with a wall-like block in the middle (4 m along x,
// 6 m along z, 2 m high, not walkable) and a raised 4 x 4 m platform, 1.5 m high, in one corner:
// its top is walkable but too high to climb onto, so it is an island of its own.
struct NavTestArea {
  static constexpr float HALF_GROUND = 12.0f;
  static inline const Vector3 BLOCK_CENTER{0, 1, 0};
  static inline const Vector3 BLOCK_SIZE{4, 2, 6};
  static inline const Vector3 PLATFORM_CENTER{8, 0.75f, -8};
  static inline const Vector3 PLATFORM_SIZE{4, 1.5f, 4};
  static inline const Vector3 PLATFORM_TOP{8, 1.5f, -8};
  static inline const Vector3 WEST{-8, 0, 0};  // the two sides of the block
  static inline const Vector3 EAST{8, 0, 0};

  static NavMeshBuilder Builder(NavMeshBuildSettings settings = {}) {
    NavMeshBuilder b(settings);
    b.AddGround({0, 0, 0}, 2 * HALF_GROUND, 2 * HALF_GROUND, NavMeshAreas::WALKABLE, "ground");
    b.AddBox(BLOCK_CENTER, BLOCK_SIZE, NavMeshAreas::NOT_WALKABLE, "block");
    b.AddBox(PLATFORM_CENTER, PLATFORM_SIZE, NavMeshAreas::WALKABLE, "platform");
    return b;
  }

  // Whether the segment a-b (seen from above) passes through the block's footprint shrunk by
  // `margin` on every side.
  static bool CrossesBlock(const Vector3& a, const Vector3& b, float margin = 0.1f) {
    const float lo[2] = {BLOCK_CENTER.x - BLOCK_SIZE.x / 2 + margin, BLOCK_CENTER.z - BLOCK_SIZE.z / 2 + margin};
    const float hi[2] = {BLOCK_CENTER.x + BLOCK_SIZE.x / 2 - margin, BLOCK_CENTER.z + BLOCK_SIZE.z / 2 - margin};
    const float p[2] = {a.x, a.z}, d[2] = {b.x - a.x, b.z - a.z};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 2; ++i) {
      if (std::abs(d[i]) < 1e-9f) {
        if (p[i] < lo[i] || p[i] > hi[i]) return false;
        continue;
      }
      float ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }
  static bool InsideBlock(const Vector3& p, float margin = 0.1f) { return CrossesBlock(p, p, margin); }
};

}  // namespace drovanel::testing
