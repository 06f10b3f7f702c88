/*
 * Finds the creature's hub on demand and keeps the handle, searching again whenever it yields
 * nothing.
 */
#include "creatures/AIBehaviour.h"

#include "creatures/AIEventHandler.h"

namespace drovanel {

AIBehaviour::~AIBehaviour() = default;

AIEventHandler* AIBehaviour::AI() {
  if (AIEventHandler* cached = m_AI.Get()) return cached;
  AIEventHandler* found = GetComponentInParent<AIEventHandler>();
  m_AI = found;
  return found;
}

}  // namespace drovanel
