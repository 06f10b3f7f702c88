#pragma once
#include "platform/graphics/CameraShake.h"
#include "platform/math/Math.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

// How a weapon shakes the first-person camera when it swings, hits, fires or throws. Mastery of
// the weapon calms the shake: with k = 1 - masterity * maxMasterity the magnitude and both
// influences are scaled by k (at full mastery with the usual 0.5 the shake is halved).
struct WeaponShake {
  float m_Magnitude = 15;
  float m_Roughness = 3;
  Vector3 m_PositionInfluence{0.01f, 0.01f, 0.01f};
  Vector3 m_RotationInfluence{0.8f, 0.5f, 0.5f};
  float m_FadeInTime = 0.2f;   // seconds
  float m_FadeOutTime = 0.3f;  // seconds

  // The shake to hand to the camera's CameraShaker. A mastery that is not a number counts as none.
  CameraShakeInstance GetShakeInstance(float masterity, float maxMasterity) const;
};

// Scene data: an object with any of the members above, e.g. {"m_Magnitude": 8, "m_FadeInTime": 0.1};
// members left out keep their defaults. A member of the wrong type or an unknown member fails the field.
template <>
struct FieldConvert<WeaponShake, void> {
  static bool From(const FieldValue& v, const FieldContext& ctx, WeaponShake& out);
};

}  // namespace drovanel
