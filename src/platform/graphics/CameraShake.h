#pragma once
#include "platform/math/Math.h"

namespace drovanel {

// One shake of a camera: how strong and how rough it is, how it fades in and out, and how much of
// it moves the camera (metres per unit) and turns it (degrees per unit) on each axis.
struct CameraShakeInstance {
  float Magnitude = 0;
  float Roughness = 0;
  float FadeInTime = 0;
  float FadeOutTime = 0;
  Vector3 PositionInfluence{0.0f};
  Vector3 RotationInfluence{0.0f};
};

}  // namespace drovanel
