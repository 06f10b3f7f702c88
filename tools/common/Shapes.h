#pragma once
// Soft-edged shapes for the picture generators: signed distances in pixels (negative inside)
// and how much of a pixel a shape covers.
#include <algorithm>
#include <cmath>

namespace drovanel::tools {

// Distance to a rectangle of half-size (hw, hh) centred on the origin, its corners rounded by
// `radius`.
inline float RoundedBox(float x, float y, float hw, float hh, float radius) {
  const float qx = std::fabs(x) - hw + radius, qy = std::fabs(y) - hh + radius;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Coverage of a pixel by a shape whose edge lies at distance 0 (one pixel of anti-aliasing).
inline float Cover(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

}  // namespace drovanel::tools
