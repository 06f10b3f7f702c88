/*
 * Keeps a target usable by refilling its health once it has gone unhurt for a while. A health
 * listener added in Start stamps the time of each loss, and Update measures the delay from that
 * stamp.
 */
#include "firstperson/TrainingTarget.h"

#include <cmath>

#include "entities/EntityEventHandler.h"
#include "firstperson/HitBox.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(TrainingTarget);
void TrainingTarget::Register(ComponentRegistry& registry) {
  registry.Register<TrainingTarget>("TrainingTarget").Field("m_RecoverDelay", &TrainingTarget::m_RecoverDelay);
}

void TrainingTarget::Start() {
  // A NaN delay would make the comparison in Update false and heal at once; an infinite one would
  // never heal.
  if (!std::isfinite(m_RecoverDelay) || m_RecoverDelay < 0) m_RecoverDelay = 4;
  if (EntityEventHandler* entity = Entity())
    _healthListener = entity->Health.AddChangeListener([this](float delta) {
      if (delta < 0) _lastHitTime = GetWorld().GetClock().Time();
    });
}

void TrainingTarget::OnDestroy() {
  if (EntityEventHandler* entity = m_Entity.Get()) entity->Health.RemoveChangeListener(_healthListener);
}

void TrainingTarget::Update() {
  EntityEventHandler* entity = Entity();
  if (!entity) return;
  HealthData& health = entity->Health;
  if (health.Current() >= health.MaxHealth()) return;
  // Every loss restarts the wait: with a delay of 4, hits at 10 and 12 mean a refill from 16.
  if (GetWorld().GetClock().Time() - _lastHitTime < m_RecoverDelay) return;
  health.SetCurrent(health.MaxHealth());
  for (HitBox* box : Object().GetComponentsInChildren<HitBox>(true)) box->SetEnabled(true);
}

}  // namespace drovanel
