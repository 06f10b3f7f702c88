/*
 * Turns two hub channels into effects: a hard landing becomes a ChangeHealth request, and a drop
 * in health becomes a hit animation and a scream. An approved fall comes back through
 * On_HealthChanged, so one landing can play both sounds.
 */
#include "entities/EntityVitals.h"

#include <cmath>

#include "entities/EntityEventHandler.h"
#include "entities/VitalsFields.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(EntityVitals);
void EntityVitals::Register(ComponentRegistry& registry) {
  auto type = registry.Register<EntityVitals>("EntityVitals");
  AddFields(type);
}

float EntityVitals::GameTime() const { return GetWorld().GetClock().Time(); }

void EntityVitals::Awake() {
  RegisterHealthRule();
  EntityEventHandler* entity = Entity();
  if (!entity) return;
  m_ConnectedEntity = entity;
  m_LandListener = entity->Land.AddListener(this, &EntityVitals::On_Land);
  m_HealthListener = entity->Health.AddChangeListener(this, &EntityVitals::On_HealthChanged);
}

void EntityVitals::OnDestroy() {
  // Uses the hub remembered in Awake, so each id goes back to the list that issued it.
  if (EntityEventHandler* entity = m_ConnectedEntity.Get()) {
    entity->Land.RemoveListener(m_LandListener);
    entity->Health.RemoveChangeListener(m_HealthListener);
  }
  m_ConnectedEntity.Reset();
}

void EntityVitals::On_Land(float speed) {
  // Written as a negated comparison so that a NaN speed is turned away too; the second test keeps
  // the division below from a zero or negative maximum.
  if (!(speed >= m_MinFallSpeed) || !(m_MaxFallSpeed > 0)) return;
  EntityEventHandler* entity = Entity();
  if (!entity) return;
  // With the default maximum of 15, landing at 7.5 asks for -50, which the default resistance of
  // 0.1 cuts to -45.
  entity->ChangeHealth.Try(HealthEventData(speed / m_MaxFallSpeed * -100.f));
  m_FallDamageAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get());
}

void EntityVitals::On_HealthChanged(float delta) {
  if (!(delta < 0) || !HurtFeedbackEnabled()) return;
  if (Animator* animator = m_Animator.Get()) {
    // With the default 30, a loss of 15 gives 0.5; losses above 30 give more than 1.
    animator->SetFloat("Get Hit Amount", m_GetHitMax != 0 ? std::abs(delta / m_GetHitMax) : 1.f);
    animator->SetTrigger("Get Hit");
  }
  const float now = GameTime();
  if (now > m_NextTimeCanScream) {
    m_HurtAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
    m_NextTimeCanScream = now + m_TimeBetweenScreams;
  }
}

}  // namespace drovanel
