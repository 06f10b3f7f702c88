/*
 * Launches a projectile from the weapon at what the eye sees: a ray from the camera fixes the aim
 * point, and the direction is then taken from the spawn position to that point, so shot and view
 * meet there. The template copy is built and checked first, then placed and turned, and Launch
 * comes last with the shot's values.
 */
#include "firstperson/ProjectileSpawner.h"

#include <cmath>

#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "firstperson/ShaftedProjectile.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(ProjectileSpawnerLog, "ProjectileSpawner", LogLevel::Error);

}  // namespace

ShaftedProjectile* SpawnProjectile(const ProjectileShot& shot, const Camera& camera, const Transform& weapon,
                                   EntityEventHandler* launcher) {
  const Transform& view = camera.GetTransform();
  const Vector3 eye = view.Position();
  const Vector3 forward = view.Forward();
  const std::optional<RaycastHit> aimed =
      Physics::Raycast(eye, forward, shot.maxDistance, shot.mask, QueryTriggerInteraction::Ignore);
  const Vector3 aimPoint = aimed ? aimed->point : eye + forward * shot.maxDistance;
  // The offset as a vector of camera space: turned and scaled, not moved.
  const Vector3 offset = Vector3(view.LocalToWorldMatrix() * Vector4(shot.spawnOffset, 0));
  // With the weapon 0.5 to the right of the eye, no offset and an aim point 10 ahead, the
  // direction is (-0.5, 0, 10) before normalising: the shot slants in towards the centre of the
  // view.
  const Vector3 position = weapon.Position() + offset;
  Vector3 direction = aimPoint - position;
  // An aim point almost on the spawn position gives no usable direction to normalise, so the
  // view's forward is taken.
  direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : forward;

  World& world = camera.GetWorld();
  // An empty name is never passed to Instantiate and ends in the same error as a failed build.
  GameObject* built = shot.templateName.empty() ? nullptr : world.Scenes().Instantiate(shot.templateName);
  if (!built) {
    ProjectileSpawnerLog().ErrF("The projectile template \"{0}\" could not be built; nothing is launched",
                                shot.templateName);
    return nullptr;
  }
  auto* projectile = built->GetComponent<ShaftedProjectile>();
  if (!projectile) {
    ProjectileSpawnerLog().ErrF("The template \"{0}\" carries no ShaftedProjectile on its root; nothing is launched",
                                shot.templateName);
    built->Destroy();
    return nullptr;
  }
  built->GetTransform().SetPosition(position);
  built->GetTransform().SetRotation(FacingRotation(direction));
  projectile->Launch(launcher, shot.maxDamage, shot.maxMasterity, shot.masterityPerLaunch, shot.launchSpeed);
  return projectile;
}

}  // namespace drovanel
