#pragma once
#include "entities/EntityVitals.h"
#include "entities/HealthEventData.h"
#include "entities/StatRegenData.h"

namespace drovanel {

// Vitals whose health refills on its own after a pause (the base of the player's vitals).
class RegenerativeVitals : public EntityVitals {
 public:
  const StatRegenData& HealthRegeneration() const { return m_HealthRegeneration; }

 protected:
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type);

  StatRegenData m_HealthRegeneration;
  HealthEventData m_HealthRegenEvent;
};

}  // namespace drovanel
