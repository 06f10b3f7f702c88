/*
 * Turns the bow's aim and attack callbacks into animator parameters. Awake finds the FPBow on the
 * same object and connects to it; from then on the callbacks set the "Aim" flag, fire "Release"
 * and start the shake.
 */
#include "firstperson/FPBowAnimator.h"

#include "core/log/ClassLogger.h"
#include "firstperson/FPBow.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_LOGGER_AS(FPBowAnimator::Logger, "FPBowAnimator", LogLevel::Error);

DROVANEL_COMPONENT(FPBowAnimator);
void FPBowAnimator::Register(ComponentRegistry& registry) {
  registry.Register<FPBowAnimator>("FPBowAnimator")
      .Field("m_ReleaseSpeed", &FPBowAnimator::m_ReleaseSpeed)
      .Field("m_maxMasterity", &FPBowAnimator::m_maxMasterity);
}

void FPBowAnimator::Awake() {
  FPBow* bow = GetComponent<FPBow>();
  m_Bow = bow;
  if (!bow) Logger().Err("The animator is of type Bow, but no Bow script found on this game object!");
  Connect(bow);
  if (bow)
    if (Animator* animator = GetAnimator()) animator->SetFloat("Release Speed", m_ReleaseSpeed);
}

void FPBowAnimator::OnAimStart() {
  FPBow* bow = m_Bow.Get();
  // Aiming belongs to the player, not to one weapon, so a bow that is not in hand ignores it.
  if (!bow || !bow->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) animator->SetBool("Aim", true);
}

void FPBowAnimator::OnAimStop() {
  FPBow* bow = m_Bow.Get();
  if (!bow || !bow->IsEnabled()) return;
  if (Animator* animator = GetAnimator()) animator->SetBool("Aim", false);
}

void FPBowAnimator::OnAttack() {
  if (Animator* animator = GetAnimator()) {
    // The flag is dropped here as well as in OnAimStop, so the release does not depend on the
    // order of the two callbacks.
    animator->SetBool("Aim", false);
    animator->SetTrigger("Release");
  }
  Shake(m_ReleaseShake.GetShakeInstance(RpgData::ProjectileMasterity().Get(), m_maxMasterity));
}

}  // namespace drovanel
