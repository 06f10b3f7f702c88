#pragma once
#include <vector>

#include "firstperson/FloatCurve.h"
#include "platform/math/Math.h"

namespace drovanel {

// A smooth curve through keys (time, value) whose slope is zero at every key: between two keys it
// eases out of the first and into the second (a cubic Hermite with flat tangents). Before the
// first key and after the last it keeps that key's value. Damage by loss of speed and by distance
// are shaped this way.
class FlatCurve : public FloatCurve {
 public:
  FlatCurve() = default;
  // Keys in any order; those that are not finite are dropped, and among keys of equal time the
  // last one given is kept.
  explicit FlatCurve(std::vector<Vector2> keys) : FloatCurve(std::move(keys)) {}

  // Full at 0, half at 0.8, nothing at 1: the fall-off of projectile and bullet damage.
  static FlatCurve FallOff() { return FlatCurve({Vector2(0, 1), Vector2(0.8f, 0.5f), Vector2(1, 0)}); }

  // The value at `t`; 0 for a curve without keys, the first key's value for a `t` that is not a
  // number.
  float Evaluate(float t) const;
};

}  // namespace drovanel
