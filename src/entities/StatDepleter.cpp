/*
 * Wears a stat down over time and turns an empty one into spaced hits on health. Update lowers the
 * stat first; anything left ends the run of hits, which resets the warning count but not the time
 * of the last hit.
 */
#include "entities/StatDepleter.h"

#include <algorithm>
#include <cmath>

#include "config/PlayerConfigDto.h"
#include "core/hub/Value.h"
#include "core/IMessageDisplayer.h"

namespace drovanel {

bool StatDepleter::Init(const DepletionDto& dto) {
  bool ok = true;
  auto take = [&ok](float value, float& field) {
    if (std::isfinite(value) && value >= 0)
      field = value;
    else
      ok = false;
  };
  take(dto.depletionRate, m_DepletionRate);
  take(dto.damage, m_Damage);
  take(dto.damagePeriod, m_DamagePeriod);
  return ok;
}

void StatDepleter::Update(float elapsed, float gameTime, FloatValue& stat, Attempt<HealthEventData>& changeHealth) {
  // A stat that is not a number (bad saved data) counts as full rather than poisoning the clamp.
  const float current = std::isnan(stat.Get()) ? 100.f : stat.Get();
  stat.Set(std::clamp(current - m_DepletionRate * elapsed, 0.f, 100.f));

  if (stat.Get() > 0) {
    m_TimesDamaged = 0;
    return;
  }
  // The last hit starts at minus infinity, so the first one is not delayed. With a period of 3, a
  // hit at 10 lets the next come only after 13.
  if (!(gameTime - m_LastDamageTime > m_DamagePeriod)) return;
  m_LastDamageTime = gameTime;
  m_HealthEvent = HealthEventData(-m_Damage);
  // A refused hit still uses up the period but is not counted.
  if (!changeHealth.Try(m_HealthEvent)) return;
  // With a frequency of 3 the warning shows at counts 0, 3 and 6. Zero or less shows it on every
  // applied hit and avoids a modulo by zero.
  if (m_MessageFrequency <= 0 || m_TimesDamaged % m_MessageFrequency == 0) {
    if (IMessageDisplayer* hud = IMessageDisplayer::Find())
      hud->ShowStatsMessage(static_cast<int32_t>(m_Type), IMessageDisplayer::NO_COLOR, false);
  }
  ++m_TimesDamaged;
}

}  // namespace drovanel
