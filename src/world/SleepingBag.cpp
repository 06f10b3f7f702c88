/*
 * Lets the player sleep in a placed bag at night and works out where the body lies and where the
 * player respawns. TrySleep asks the hub first and starts the Sleep activity only when granted;
 * the pose methods turn offsets in the bag's frame into world values.
 */
#include "world/SleepingBag.h"

#include "core/ITimeOfDay.h"
#include "entities/PlayerEventHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace drovanel {

DROVANEL_COMPONENT(SleepingBag);
void SleepingBag::Register(ComponentRegistry& registry) {
  auto type = registry.Register<SleepingBag>("SleepingBag");
  AddFields(type);
  type.Field("m_SpawnPosOffset", &SleepingBag::m_SpawnPosOffset)
      .Field("m_SleepPosOffset", &SleepingBag::m_SleepPosOffset)
      .Field("m_SleepRotOffset", &SleepingBag::m_SleepRotOffset);
}

namespace {
// An offset of the bag's frame turned and scaled by it, as a direction with a length.
Vector3 Turned(const Transform& bag, const Vector3& offset) {
  // Subtracting the transformed origin cancels the bag's position and leaves only its rotation and
  // scale.
  return bag.TransformPoint(offset) - bag.TransformPoint(Vector3(0));
}
}  // namespace

Vector3 SleepingBag::SleepPosition() const {
  const Transform& bag = GetTransform();
  return bag.Position() + Turned(bag, m_SleepPosOffset);
}

// An unturned, unscaled bag at (10, 0, 5) with the default offset gives (10, 0.2, 6.2).
Vector3 SleepingBag::SpawnPosOffset() const {
  const Transform& bag = GetTransform();
  return bag.Position() + Turned(bag, m_SpawnPosOffset);
}

Quaternion SleepingBag::SleepRotation() const {
  // Multiplying on the right applies the offset in the bag's own frame, so the body follows
  // however the bag is turned.
  return GetTransform().Rotation() * Quaternion(glm::radians(m_SleepRotOffset));
}

Vector3 SleepingBag::HitPivotPoint() const {
  const Collider* collider = GetComponent<Collider>();
  if (!collider) return GetTransform().Position();
  const Bounds box = collider->GetBounds();
  return box.center + Vector3(0, box.extents.y, 0);
}

void SleepingBag::OnInteract(PlayerEventHandler& player, FPManager&) { TrySleep(player); }

bool SleepingBag::TrySleep(PlayerEventHandler& player) {
  if (player.Sleep.Active() || CurrentTimeOfDay() != TimeOfDay::Night) return false;
  // Must come before ForceStart: the sleep handler refuses while Sleep is active, so starting
  // first would block the request.
  if (!player.StartSleeping.Try(Ref<SleepingBag>(this))) return false;
  player.Sleep.ForceStart();
  return true;
}

}  // namespace drovanel
