/*
 * Listens to the entity's health changes from Start to OnDestroy and turns each loss into a
 * flinch. The hub it subscribed to is remembered, so the token goes back to the same list it came
 * from.
 */
#include "creatures/AIAnimator.h"

#include <algorithm>
#include <cmath>

#include "entities/EntityEventHandler.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

DROVANEL_COMPONENT(AIAnimator);
void AIAnimator::Register(ComponentRegistry& registry) {
  registry.Register<AIAnimator>("AIAnimator").Field("m_Animator", &AIAnimator::m_Animator);
}

void AIAnimator::Start() {
  // A reference set in the fields wins; the search is only a fallback.
  if (!m_Animator) m_Animator = Object().GetComponentInChildren<drovanel::Animator>(true);
  if (EntityEventHandler* entity = Entity()) {
    m_Connected = entity;
    m_Listener = entity->ChangeHealth.AddListener(this, &AIAnimator::On_HealthChanged);
  }
}

void AIAnimator::OnDestroy() {
  if (EntityEventHandler* entity = m_Connected.Get()) entity->ChangeHealth.RemoveListener(m_Listener);
  m_Connected.Reset();
}

void AIAnimator::On_HealthChanged(const HealthEventData& data) {
  Animator* animator = m_Animator.Get();
  // The negated test also refuses a NaN delta, which would otherwise reach the layer weight.
  if (!animator || !(data.Delta < 0)) return;
  // The layer weight cannot pass 1 (a blow of more than 100 is a full flinch).
  if (animator->LayerCount() > 1) animator->SetLayerWeight(1, std::min(std::abs(data.Delta) / 100.f, 1.f));
  if (animator->HasParameter("Get Hit")) animator->SetTrigger("Get Hit");
}

}  // namespace drovanel
