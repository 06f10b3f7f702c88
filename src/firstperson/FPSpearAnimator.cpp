/*
 * Shows the spear's aiming and throwing on its animator. "Ready" is raised when aiming starts and
 * lowered by either the end of aiming or a throw.
 */
#include "firstperson/FPSpearAnimator.h"

#include "core/log/ClassLogger.h"
#include "firstperson/FPSpear.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_LOGGER_AS(FPSpearAnimator::Logger, "FPSpearAnimator", LogLevel::Error);

DROVANEL_COMPONENT(FPSpearAnimator);
void FPSpearAnimator::Register(ComponentRegistry& registry) {
  registry.Register<FPSpearAnimator>("FPSpearAnimator")
      .Field("m_ThrowSpeed", &FPSpearAnimator::m_ThrowSpeed)
      .Field("m_maxMasterity", &FPSpearAnimator::m_maxMasterity);
}

void FPSpearAnimator::Awake() {
  FPSpear* spear = GetComponent<FPSpear>();
  m_Spear = spear;
  if (!spear) Logger().Err("The animator is of type Spear, but no Spear script found on this game object!");
  Connect(spear);
  // The rate is set once here, so a later change of m_ThrowSpeed does not reach the animator.
  if (spear)
    if (Animator* animator = GetAnimator()) animator->SetFloat("Throw Speed", m_ThrowSpeed);
}

void FPSpearAnimator::OnAimStart() {
  FPSpear* spear = m_Spear.Get();
  if (!spear || !spear->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) animator->SetBool("Ready", true);
}

void FPSpearAnimator::OnAimStop() {
  FPSpear* spear = m_Spear.Get();
  if (!spear || !spear->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) {
    animator->SetBool("Ready", false);
    // Jumps to the start of "Idle" on layer 0 at once instead of waiting for a transition out of
    // the ready pose.
    animator->Play("Idle", 0, 0);
  }
}

void FPSpearAnimator::OnAttack() {
  if (Animator* animator = GetAnimator()) {
    animator->SetBool("Ready", false);
    animator->SetTrigger("Throw");
  }
  // The mastery is read at each throw, so progress shows in the next shake.
  Shake(m_ThrowShake.GetShakeInstance(RpgData::ProjectileMasterity().Get(), m_maxMasterity));
}

}  // namespace drovanel
