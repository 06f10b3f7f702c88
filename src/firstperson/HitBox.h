#pragma once
#include <string>

#include "entities/IDamageable.h"
#include "firstperson/RaycastTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Collider;
class ComponentRegistry;
class EntityEventHandler;
class ILog;
class Rigidbody;

// The damage-receiving part of a creature, a building piece or the training target: every blow,
// bullet and projectile hurts an entity through one of these. It finds the entity among its
// object's parents when it wakes; without one it reports the mistake and disables itself, and a
// disabled hit box refuses every damage. Targeting picks it (aim assist, the target's health).
class HitBox : public Component, public IDamageable, public IRaycastHitBox {
 public:
  static void Register(ComponentRegistry& registry);

  // Scales the change by the multiplier and hands it to the entity's ChangeHealth. Refused
  // (false) while disabled, when the entity is already at 0 health or when its vitals refuse.
  // When the entity's health is exactly 0 afterwards, the hit box switches off and its body (if
  // any) is pushed along the hit direction by the hit impulse at the hit point.
  bool ReceiveDamage(const HealthEventData& data) override;
  bool IsEnabled() const override { return IsActiveAndEnabled(); }

  float DamageMultiplier() const { return m_DamageMultiplier; }
  // A multiplier that is negative or not a number is refused (reported); the old one stays.
  void SetDamageMultiplier(float multiplier);
  EntityEventHandler* ParentEntity() const;
  const std::string& NameKey() const { return m_nameKey; }
  void SetNameKey(std::string key) { m_nameKey = std::move(key); }
  void SetCanBeAimed(bool canBeAimed) { m_CanBeAimed = canBeAimed; }

  // Targeting.
  bool CanBeAimed() const override { return m_CanBeAimed; }
  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override;
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override;
  EntityEventHandler* EntityVitals() const override { return ParentEntity(); }
  std::string DisplayName() const override { return m_nameKey; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}

 protected:
  void Awake() override;

 private:
  static ILog& Logger();

  float m_DamageMultiplier = 1;
  bool m_CanBeAimed = true;
  Ref<GameObject> m_pivotPoint;
  Ref<Collider> m_Collider;
  Ref<Rigidbody> m_Rigidbody;
  Ref<EntityEventHandler> m_ParentEntity;
  // The name shown for the target; when the scene gives none, the entity's object name + "NameKey".
  std::string m_nameKey;
};

}  // namespace drovanel
