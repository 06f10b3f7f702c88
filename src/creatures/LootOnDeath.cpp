#include "creatures/LootOnDeath.h"

#include "entities/EntityEventHandler.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/LootObject.h"

namespace drovanel {

DROVANEL_COMPONENT(LootOnDeath);
void LootOnDeath::Register(ComponentRegistry& registry) {
  registry.Register<LootOnDeath>("LootOnDeath").Field("m_LootContainer", &LootOnDeath::m_LootContainer);
}

void LootOnDeath::Start() {
  if (!m_LootContainer) m_LootContainer = Object().GetComponentInChildren<LootObject>(true);
  if (EntityEventHandler* entity = Entity()) {
    m_Connected = entity;
    m_DeathListener = entity->Death.AddListener(this, &LootOnDeath::On_Death);
  }
  if (LootObject* loot = m_LootContainer.Get()) loot->SetEnabled(false);
}

void LootOnDeath::OnDestroy() {
  if (EntityEventHandler* entity = m_Connected.Get()) entity->Death.RemoveListener(m_DeathListener);
  m_Connected.Reset();
}

void LootOnDeath::On_Death() {
  if (LootObject* loot = m_LootContainer.Get()) loot->SetEnabled(true);
}

LootObject* LootOnDeath::LootContainer() const { return m_LootContainer.Get(); }
void LootOnDeath::SetLootContainer(LootObject* container) { m_LootContainer = container; }

}  // namespace drovanel
