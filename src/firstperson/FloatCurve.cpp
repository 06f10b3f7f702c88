/*
 * Cleans and sorts keys when they are set, so that evaluation can hold the end values and find the
 * segment between by binary search.
 */
#include "firstperson/FloatCurve.h"

#include <algorithm>
#include <cmath>

namespace drovanel {

void FloatCurve::SetKeys(std::vector<Vector2> keys) {
  std::erase_if(keys, [](const Vector2& k) { return !std::isfinite(k.x) || !std::isfinite(k.y); });
  std::stable_sort(keys.begin(), keys.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
  // Of keys that share an x, the one given last wins.
  std::vector<Vector2> unique;
  unique.reserve(keys.size());
  for (const Vector2& k : keys) {
    if (!unique.empty() && unique.back().x == k.x)
      unique.back() = k;
    else
      unique.push_back(k);
  }
  _keys = std::move(unique);
}

float FloatCurve::Evaluate(float x) const {
  return Eased(x, [](float s) { return s; });
}

float FloatCurve::Eased(float x, float (*ease)(float)) const {
  if (_keys.empty()) return 0;
  if (!(x > _keys.front().x)) return _keys.front().y;  // also catches a NaN
  if (x >= _keys.back().x) return _keys.back().y;
  auto next = std::upper_bound(_keys.begin(), _keys.end(), x, [](float v, const Vector2& k) { return v < k.x; });
  // Here x lies strictly between the first and last key, so `next` has a neighbour before it, and
  // keys of distinct x keep the divisor above zero. Keys (0, 1) and (0.8, 0.5) give 0.75 at 0.4.
  const Vector2& b = *next;
  const Vector2& a = *(next - 1);
  return a.y + (b.y - a.y) * ease((x - a.x) / (b.x - a.x));
}

}  // namespace drovanel
