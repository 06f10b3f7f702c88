/*
 * Fills a creature's vitals from its configuration entry: Init stores the values, registers the
 * health rule and passes the maximum on to the entity's hub.
 */
#include "entities/AnimalVitals.h"

#include "config/AnimalsConfigDto.h"
#include "entities/EntityEventHandler.h"
#include "entities/VitalsFields.h"
#include "platform/scene/ComponentCatalog.h"

namespace drovanel {

DROVANEL_COMPONENT(AnimalVitals);
void AnimalVitals::Register(ComponentRegistry& registry) {
  auto type = registry.Register<AnimalVitals>("AnimalVitals");
  AddFields(type);
}

void AnimalVitals::Init(const AnimalDto& dto) {
  m_MaxHealth = static_cast<float>(dto.maxHealth);
  m_Resistance = dto.resistance;
  RegisterHealthRule();
  // Without a hub the maximum stays in the field only, and Init still counts as done.
  if (EntityEventHandler* entity = Entity()) entity->Health.SetMaxHealth(m_MaxHealth);
  _isInited = true;
}

}  // namespace drovanel
