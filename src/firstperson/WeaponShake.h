#pragma once
#include "platform/graphics/CameraShake.h"
#include "platform/math/Math.h"

namespace drovanel {

// How hard a weapon shakes the first-person camera when it is used; skill with the weapon calms it.
struct WeaponShake {
  float m_Magnitude = 15;
  float m_Roughness = 3;
  Vector3 m_PositionInfluence{0.01f, 0.01f, 0.01f};
  Vector3 m_RotationInfluence{0.8f, 0.5f, 0.5f};
  float m_FadeInTime = 0.2f;
  float m_FadeOutTime = 0.3f;

  // The shake for a player of `masterity` (0..1) with a weapon whose full mastery takes away
  // `maxMasterity` of it: magnitude and influences scaled by 1 - masterity x maxMasterity.
  CameraShakeInstance GetShakeInstance(float masterity, float maxMasterity) const {
    const float k = 1 - masterity * maxMasterity;
    CameraShakeInstance shake;
    shake.Magnitude = m_Magnitude * k;
    shake.Roughness = m_Roughness;
    shake.FadeInTime = m_FadeInTime;
    shake.FadeOutTime = m_FadeOutTime;
    shake.PositionInfluence = m_PositionInfluence * k;
    shake.RotationInfluence = m_RotationInfluence * k;
    return shake;
  }
};

}  // namespace drovanel
