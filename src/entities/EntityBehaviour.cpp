#include "entities/EntityBehaviour.h"

#include "entities/EntityEventHandler.h"

namespace drovanel {

EntityBehaviour::~EntityBehaviour() = default;

EntityEventHandler* EntityBehaviour::Entity() {
  if (EntityEventHandler* cached = m_Entity.Get()) return cached;
  // Searches this object first, then its parents.
  EntityEventHandler* found = GetComponentInParent<EntityEventHandler>();
  m_Entity = found;
  return found;
}

}  // namespace drovanel
