#pragma once
#include "platform/math/Math.h"

namespace drovanel {

// The colour `t` of the way from `a` to `b` (exactly `b` at 1).
inline Color LerpColor(const Color& a, const Color& b, float t) {
  const float u = 1 - t;
  return {a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
}

// Channel by channel.
inline Color MultiplyColor(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace drovanel
