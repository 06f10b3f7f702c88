#include "firstperson/TimedRemoval.h"

#include <cmath>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(TimedRemoval);
void TimedRemoval::Register(ComponentRegistry& registry) {
  registry.Register<TimedRemoval>("TimedRemoval").Field("m_Lifetime", &TimedRemoval::m_Lifetime);
}

void TimedRemoval::Start() {
  // A lifetime that is not a number or below zero goes at once rather than never.
  const float lifetime = std::isfinite(m_Lifetime) && m_Lifetime > 0 ? m_Lifetime : 0;
  _removeAt = GetWorld().GetClock().Time() + lifetime;
}

void TimedRemoval::Update() {
  if (GetWorld().GetClock().Time() >= _removeAt) Object().Destroy();
}

}  // namespace drovanel
