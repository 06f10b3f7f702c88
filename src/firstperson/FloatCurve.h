#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// A float that depends on another, given as keys (x, y) in rising x and joined by straight
// lines; before the first key and after the last the curve keeps that key's value. Scene data
// writes it as a list of [x, y] pairs.
class FloatCurve {
 public:
  FloatCurve() = default;
  // Keys in any order; those that are not finite are dropped, and among keys of equal x the
  // last one given is kept.
  explicit FloatCurve(std::vector<Vector2> keys) { SetKeys(std::move(keys)); }

  // A level curve of one value.
  static FloatCurve Constant(float value) { return FloatCurve({Vector2(0, value), Vector2(1, value)}); }

  void SetKeys(std::vector<Vector2> keys);
  const std::vector<Vector2>& Keys() const { return _keys; }

  // The value at `x`; 0 for a curve without keys, the first key's value for an x that is not a number.
  float Evaluate(float x) const;

 protected:
  // As Evaluate, with the way between two keys shaped by `ease` (0 at the first key, 1 at the
  // next; the identity gives straight lines).
  float Eased(float x, float (*ease)(float)) const;

 private:
  std::vector<Vector2> _keys;
};

}  // namespace drovanel
