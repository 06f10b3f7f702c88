/*
 * Plays the firearm's poses and fire animations in answer to aim and attack callbacks. Awake looks
 * up the firearm on the same object, connects to it and hands the animator its fire speed; each
 * attack then picks an animation number, triggers it and shakes the camera.
 */
#include "firstperson/FPHitscanAnimator.h"

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "firstperson/FPHitscan.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_LOGGER_AS(FPHitscanAnimator::Logger, "FPHitscanAnimator", LogLevel::Error);

DROVANEL_COMPONENT(FPHitscanAnimator);
void FPHitscanAnimator::Register(ComponentRegistry& registry) {
  registry.Register<FPHitscanAnimator>("FPHitscanAnimator")
      .Field("m_FireSpeed", &FPHitscanAnimator::m_FireSpeed)
      .Field("m_FireTypesCount", &FPHitscanAnimator::m_FireTypesCount)
      .Field("m_maxMasterity", &FPHitscanAnimator::m_maxMasterity);
}

void FPHitscanAnimator::Awake() {
  FPHitscan* hitscan = GetComponent<FPHitscan>();
  m_Hitscan = hitscan;
  if (!hitscan) Logger().Err("The animator is of type Hitscan, but no Hitscan script found on this game object!");
  Connect(hitscan);
  if (hitscan)
    if (Animator* animator = GetAnimator()) animator->SetFloat("Fire Speed", m_FireSpeed);
}

void FPHitscanAnimator::OnAimStart() {
  FPHitscan* hitscan = m_Hitscan.Get();
  // The player can aim with another item in hand, so a firearm that is not drawn must not change
  // its pose.
  if (!hitscan || !hitscan->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) animator->Play("Hold Pose", 0, 0);
}

void FPHitscanAnimator::OnAimStop() {
  FPHitscan* hitscan = m_Hitscan.Get();
  if (!hitscan || !hitscan->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) animator->Play("Idle", 0, 0);
}

void FPHitscanAnimator::OnAttack() {
  if (Animator* animator = GetAnimator()) {
    // A count of 0 or less is treated as 1, which keeps the range valid.
    const int32_t types = m_FireTypesCount > 0 ? m_FireTypesCount : 1;
    // The type is set before the trigger, so the transition already sees the new number.
    animator->SetFloat("Fire Type", static_cast<float>(GameRandom().Range(0, types)));
    animator->SetTrigger("Fire");
  }
  Shake(m_FireShake.GetShakeInstance(RpgData::HitscanMasterity().Get(), m_maxMasterity));
}

}  // namespace drovanel
