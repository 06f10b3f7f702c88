#pragma once
#include "firstperson/FlatCurve.h"

namespace drovanel {

// How much a bullet hurts and pushes by how far it flew: full up close, half at 80 % of the
// range, nothing at its end (by the default curve over the fraction of the range).
class RayImpact {
 public:
  float MaxDamage() const { return m_MaxDamage; }
  void SetMaxDamage(float damage) { m_MaxDamage = damage; }
  float MaxImpulse() const { return m_MaxImpulse; }
  void SetMaxImpulse(float impulse) { m_MaxImpulse = impulse; }

  // The value at `distance` of a ray `maxDistance` long (its sign is ignored); a distance outside
  // the ray counts as its nearer end. A ray of no length reaches nothing: 0.
  float GetDamageAtDistance(float distance, float maxDistance) const;
  float GetImpulseAtDistance(float distance, float maxDistance) const;

 private:
  float AtDistance(float value, float distance, float maxDistance) const;

  float m_MaxDamage = 15;
  float m_MaxImpulse = 15;
  FlatCurve m_DistanceCurve = FlatCurve::FallOff();
};

}  // namespace drovanel
