/*
 * Passes damage from a hit to the entity above it in the scene. Awake finds that entity, and
 * ReceiveDamage scales the change, offers it to the entity's ChangeHealth and then reads the
 * health again to see whether the entity is dead. Death switches the box off, after which it
 * refuses further damage.
 */
#include "firstperson/HitBox.h"

#include <cmath>

#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "entities/HealthEventData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

DROVANEL_LOGGER_AS(HitBox::Logger, "HitBox", LogLevel::Error);

DROVANEL_COMPONENT(HitBox);
void HitBox::Register(ComponentRegistry& registry) {
  // The multiplier goes through its setter, so scene values meet the same check as later calls;
  // the other fields are written directly.
  registry.Register<HitBox>("HitBox")
      .Setter("m_DamageMultiplier", &HitBox::SetDamageMultiplier)
      .Field("m_CanBeAimed", &HitBox::m_CanBeAimed)
      .Field("m_pivotPoint", &HitBox::m_pivotPoint)
      .Field("m_nameKey", &HitBox::m_nameKey);
}

void HitBox::SetDamageMultiplier(float multiplier) {
  if (!std::isfinite(multiplier) || multiplier < 0) {
    Logger().ErrF("{0}: a damage multiplier of {1} would heal or poison the hit; keeping {2}", Name(), multiplier,
                  m_DamageMultiplier);
    return;
  }
  m_DamageMultiplier = multiplier;
}

void HitBox::Awake() {
  m_Collider = GetComponent<Collider>();
  m_Rigidbody = GetComponent<Rigidbody>();
  EntityEventHandler* entity = GetComponentInParent<EntityEventHandler>();
  m_ParentEntity = entity;
  if (!entity) {
    Logger().ErrF("This HitBox is not under an entity, like a player, animal, etc, it has no purpose. ({0})", Name());
    SetEnabled(false);
    return;
  }
  if (m_nameKey.empty()) m_nameKey = entity->Name();
}

bool HitBox::ReceiveDamage(const HealthEventData& data) {
  if (!IsActiveAndEnabled()) return false;
  EntityEventHandler* entity = m_ParentEntity.Get();
  if (!entity) return false;
  bool applied = false;
  if (entity->Health.Current() > 0) {
    // Works on a copy because the event belongs to the caller. A Delta of -20 with a multiplier of
    // 1.5 reaches the entity as -30, while the push below uses the unscaled impulse.
    HealthEventData scaled = data;
    scaled.Delta *= m_DamageMultiplier;
    scaled.AffectedCollider = m_Collider;
    // The vitals decide (resistance, clamping); a refusal is no hit.
    applied = entity->ChangeHealth.Try(scaled);
  }
  // Also reached when the health was 0 before this hit: the box then switches off and the body is
  // still pushed, though the result is false.
  if (entity->Health.Current() == 0) {
    SetEnabled(false);
    // Looked up again: a ragdoll may have put its body on after the hit box woke.
    if (!m_Rigidbody) m_Rigidbody = GetComponent<Rigidbody>();
    if (Rigidbody* body = m_Rigidbody.Get())
      body->AddForceAtPosition(data.HitDirection * data.HitImpulse, data.HitPoint, ForceMode::Impulse);
  }
  return applied;
}

EntityEventHandler* HitBox::ParentEntity() const { return m_ParentEntity.Get(); }

Vector3 HitBox::HitPivotPoint() const {
  // Without a live pivot object the aim point is the hit box's own position.
  if (GameObject* pivot = m_pivotPoint.Get()) return pivot->GetTransform().Position();
  return GetTransform().Position();
}

Vector3 HitBox::HitPivotNormal() const { return -GetTransform().Forward(); }

}  // namespace drovanel
