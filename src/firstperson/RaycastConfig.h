#pragma once
#include <vector>

#include "firstperson/IOverlappedObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Camera;

// The settings and the scratch list that the targeting strategies share (one object, owned by
// the raycast manager).
struct RaycastConfig {
  // The first-person world camera.
  Ref<drovanel::Camera> Camera;
  // Layers of reach targets (default strategy), of aimable hit boxes, of what hides an aim
  // target, and of placed building pieces.
  drovanel::LayerMask LayerMask;
  drovanel::LayerMask AimLayerMask;
  drovanel::LayerMask AimObstacleMask;
  drovanel::LayerMask BuildableMask;
  // Reach of the default and build rays, metres.
  float RayLength = 0;
  // Radius of the proximity sphere, metres.
  float OverlapLength = 0;
  // Widest angle between the view and a proximity candidate, degrees.
  float MaxAngle = 0;
  // Range and aim-assist cone of the aimed weapon; 0 when not aiming.
  float WeaponMaxDistance = 0;
  float WeaponMaxPossibleAngle = 0;
  // Candidates told OnPlayerOverlapStart since the last clean-up (reused from step to step).
  std::vector<Ref<IOverlappedObject>> Overlapped;
};

}  // namespace drovanel
