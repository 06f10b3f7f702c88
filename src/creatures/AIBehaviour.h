#pragma once
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AIEventHandler;

// Base of every creature component: reaches the creature's hub, found on first use on its own
// object or the nearest parent.
class AIBehaviour : public EntityBehaviour {
 public:
  ~AIBehaviour() override;

  // The hub; null while there is none (the next call looks again).
  AIEventHandler* AI();

 protected:
  Ref<AIEventHandler> m_AI;
};

}  // namespace drovanel
