/*
 * Takes each regeneration setting on its own, so a refused pause does not hold back a good speed;
 * a running pause is untouched.
 */
#include "entities/StatRegenData.h"

#include <cmath>

#include "config/PlayerConfigDto.h"

namespace drovanel {

bool StatRegenData::Init(const RegenerationDto& dto) {
  bool ok = true;
  m_Enabled = dto.enabled;
  if (std::isfinite(dto.pause) && dto.pause >= 0)
    m_Pause = dto.pause;
  else
    ok = false;
  if (std::isfinite(dto.speed) && dto.speed >= 0)
    m_Speed = dto.speed;
  else
    ok = false;
  return ok;
}

}  // namespace drovanel
