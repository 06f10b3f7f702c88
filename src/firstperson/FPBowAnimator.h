#pragma once
#include "firstperson/WeaponAnimatorBase.h"
#include "firstperson/WeaponShake.h"

namespace drovanel {

class ComponentRegistry;
class FPBow;
class ILog;

// Drives the bow's first-person animation: "Aim" while drawing the string, the "Release" trigger
// and a camera shake (calmer with projectile mastery) on each shot.
class FPBowAnimator : public WeaponAnimatorBase {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnAimStart() override;
  void OnAimStop() override;
  void OnAttack() override;

 private:
  static ILog& Logger();

  float m_ReleaseSpeed = 1;
  WeaponShake m_ReleaseShake;
  float m_maxMasterity = 0.5f;
  Ref<FPBow> m_Bow;
};

}  // namespace drovanel
