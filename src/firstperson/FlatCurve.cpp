#include "firstperson/FlatCurve.h"

#include <algorithm>
#include <cmath>

namespace drovanel {

void FlatCurve::SetKeys(std::vector<Vector2> keys) {
  std::erase_if(keys, [](const Vector2& k) { return !std::isfinite(k.x) || !std::isfinite(k.y); });
  std::stable_sort(keys.begin(), keys.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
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

float FlatCurve::Evaluate(float t) const {
  if (_keys.empty()) return 0;
  if (!(t > _keys.front().x)) return _keys.front().y;  // also catches a NaN
  if (t >= _keys.back().x) return _keys.back().y;
  auto next = std::upper_bound(_keys.begin(), _keys.end(), t, [](float v, const Vector2& k) { return v < k.x; });
  const Vector2& b = *next;
  const Vector2& a = *(next - 1);
  // Hermite basis with both tangents zero: h00 = 3s^2 - 2s^3 weights the move from a to b.
  const float s = (t - a.x) / (b.x - a.x);
  const float h = s * s * (3 - 2 * s);
  return a.y + (b.y - a.y) * h;
}

}  // namespace drovanel
