#pragma once
#include "firstperson/WeaponAnimatorBase.h"
#include "firstperson/WeaponShake.h"

namespace drovanel {

class ComponentRegistry;
class FPSpear;
class ILog;

// Drives the spear's first-person animation: "Ready" while aiming, the "Throw" trigger and a
// camera shake (calmer with projectile mastery) on each throw.
class FPSpearAnimator : public WeaponAnimatorBase {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnAimStart() override;
  void OnAimStop() override;
  void OnAttack() override;

 private:
  static ILog& Logger();

  float m_ThrowSpeed = 1;
  WeaponShake m_ThrowShake;
  float m_maxMasterity = 0.5f;
  Ref<FPSpear> m_Spear;
};

}  // namespace drovanel
