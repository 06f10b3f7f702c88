#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class EntityEventHandler;

// Base of every component that belongs to an entity: it reaches the entity's event hub, found
// on first use on its own scene object or else the nearest parent.
class EntityBehaviour : public Component {
 public:
  ~EntityBehaviour() override;

  // The hub; null while there is none (the next call looks again).
  EntityEventHandler* Entity();

 protected:
  Ref<EntityEventHandler> m_Entity;
};

}  // namespace drovanel
