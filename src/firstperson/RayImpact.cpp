/*
 * Scales the greatest damage or impulse by a curve read at the share of the range flown.
 */
#include "firstperson/RayImpact.h"

#include <algorithm>
#include <cmath>

namespace drovanel {

float RayImpact::GetDamageAtDistance(float distance, float maxDistance) const {
  return AtDistance(m_MaxDamage, distance, maxDistance);
}

float RayImpact::GetImpulseAtDistance(float distance, float maxDistance) const {
  return AtDistance(m_MaxImpulse, distance, maxDistance);
}

float RayImpact::AtDistance(float value, float distance, float maxDistance) const {
  const float range = std::abs(maxDistance);
  if (!(range > 0) || !std::isfinite(range)) return 0;
  // For a range of 10, distance 8 gives 0.8 and -3 gives 0; a distance that is not finite counts
  // as the full range, 1.
  const float t = std::clamp(std::isfinite(distance) ? distance : range, 0.f, range) / range;
  return value * m_DistanceCurve.Evaluate(t);
}

}  // namespace drovanel
