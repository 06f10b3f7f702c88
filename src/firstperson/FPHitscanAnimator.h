#pragma once
#include <cstdint>

#include "firstperson/WeaponAnimatorBase.h"
#include "firstperson/WeaponShake.h"

namespace drovanel {

class ComponentRegistry;
class FPHitscan;
class ILog;

// Drives the firearm's first-person animation: the held pose while aiming, one of the fire
// animations and a camera shake (calmer with firearm mastery) on each shot.
class FPHitscanAnimator : public WeaponAnimatorBase {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnAimStart() override;
  void OnAimStop() override;
  void OnAttack() override;

 private:
  static ILog& Logger();

  float m_FireSpeed = 1;
  int32_t m_FireTypesCount = 1;
  float m_maxMasterity = 0.5f;
  WeaponShake m_FireShake;
  Ref<FPHitscan> m_Hitscan;
};

}  // namespace drovanel
