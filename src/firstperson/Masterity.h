#pragma once
#include "storage/PersistedValue.h"

namespace drovanel {

// Skill with a kind of weapon (the player record's projectile and firearm mastery) grows by
// `perHit` with each hit that did damage and never passes 1; nothing is written once it is 1.
inline void RaiseMasterity(PersistedValue<float>& masterity, float perHit) {
  const float m = masterity.Get();
  if (m + perHit < 1)
    masterity.Set(m + perHit);
  else if (m != 1)
    masterity.Set(1);
}

}  // namespace drovanel
