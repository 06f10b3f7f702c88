#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace drovanel {

class Camera;
class EntityEventHandler;
class ShaftedProjectile;
class Transform;

// What a spear or a bow hands to the projectile it sends.
struct ProjectileShot {
  std::string templateName;
  LayerMask mask;
  float maxDistance = 50;
  Vector3 spawnOffset{0.0f};  // camera space
  float maxDamage = 25;
  float maxMasterity = 0.5f;
  float masterityPerLaunch = 0.001f;
  float launchSpeed = 50;
};

// Aims through the centre of the camera's view (the first shape within maxDistance on the mask,
// trigger volumes ignored, else the far end of the ray), builds a copy of the projectile template
// at the weapon's position plus the offset turned by the camera, facing the aim point, and
// launches it on behalf of `launcher`. Null, with one logged error, when the template is missing
// or carries no ShaftedProjectile (nothing is left in the world then).
ShaftedProjectile* SpawnProjectile(const ProjectileShot& shot, const Camera& camera, const Transform& weapon,
                                   EntityEventHandler* launcher);

}  // namespace drovanel
