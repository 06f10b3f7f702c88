/*
 * Decides and applies health changes requested through the hub's ChangeHealth channel. Init or
 * Start installs the rule and fills health to the maximum; after Init, Start does nothing, so it
 * cannot refill a resource that has already been damaged. An approved request writes to Health,
 * whose listeners then hear the change.
 */
#include "entities/GenericVitals.h"

#include <algorithm>
#include <cmath>

#include "config/MineableConfigDto.h"
#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "entities/VitalsFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"

namespace drovanel {

DROVANEL_LOGGER_AS(GenericVitals::Logger, "GenericVitals", LogLevel::Error);

DROVANEL_COMPONENT(GenericVitals);
void GenericVitals::Register(ComponentRegistry& registry) {
  auto type = registry.Register<GenericVitals>("GenericVitals");
  AddFields(type);
}

void GenericVitals::RegisterHealthRule() {
  EntityEventHandler* entity = Entity();
  if (!entity) {
    Logger().ErrF("{0}: no entity hub on the object or its parents; health cannot change", Name());
    return;
  }
  // The tryer holds a handle, not the component: once the vitals are gone it refuses.
  entity->ChangeHealth.SetTryer([self = Ref<GenericVitals>(this)](const HealthEventData& data) {
    GenericVitals* vitals = self.Get();
    return vitals && vitals->TryChangeHealth(data);
  });
}

void GenericVitals::Start() {
  if (_isInited) return;
  RegisterHealthRule();
  if (EntityEventHandler* entity = Entity()) entity->Health.SetMaxHealth(m_MaxHealth);
}

void GenericVitals::Init(const MineableDto& dto) {
  m_MaxHealth = dto.health;
  m_Resistance = dto.resistance;
  RegisterHealthRule();
  if (EntityEventHandler* entity = Entity()) entity->Health.SetMaxHealth(m_MaxHealth);
  _isInited = true;
}

bool GenericVitals::TryChangeHealth(const HealthEventData& data) {
  EntityEventHandler* entity = Entity();
  if (!entity || !std::isfinite(data.Delta)) return false;
  HealthData& health = entity->Health;
  const float current = health.Current();
  if (current == 0) return false;  // nothing heals or hurts the dead
  if (data.Delta > 0 && current == health.MaxHealth()) return false;
  // Resistance scales damage only: at 0.1, -50 becomes -45 while +50 stays +50.
  const float change = data.Delta < 0 ? data.Delta * (1 - m_Resistance) : data.Delta;
  // Stored before SetCurrent so that health listeners can already read it. It is the change before
  // clamping: at 10 health, a change of -45 is kept as -45 though only 10 is lost.
  _lastHealthDelta = change;
  // The inner max keeps the upper bound from dropping below 0, since std::clamp needs ordered
  // bounds.
  health.SetCurrent(std::clamp(current + change, 0.f, std::max(health.MaxHealth(), 0.f)));
  return true;
}

}  // namespace drovanel
