#pragma once
#include <cstdint>
#include <limits>

#include "core/hub/Attempt.h"
#include "entities/HealthEventData.h"
#include "entities/StatMessageType.h"

namespace drovanel {

struct DepletionDto;
class FloatValue;

// One vital that falls steadily (thirst, hunger) and hurts the player while it is empty: at
// most one hit of `m_Damage` every `m_DamagePeriod` seconds, with the HUD's warning on the
// first hit of a run and then on every `m_MessageFrequency`-th.
class StatDepleter {
 public:
  float m_DepletionRate = 1;  // points per second
  float m_Damage = 3;
  float m_DamagePeriod = 3;  // seconds
  int32_t m_MessageFrequency = 3;
  StatMessageType m_Type = StatMessageType::Hunger;
  float m_LastDamageTime = -std::numeric_limits<float>::infinity();
  int32_t m_TimesDamaged = 0;

  // Copies "depletionRate", "damage" and "damagePeriod". Values that are not finite numbers, and
  // negative ones, keep the current setting; answers whether all were taken.
  bool Init(const DepletionDto& dto);

  // `elapsed` seconds have passed since the last update (game time now `gameTime`): lowers the
  // stat (kept within 0..100), and while it is empty sends the hits through `changeHealth`.
  void Update(float elapsed, float gameTime, FloatValue& stat, Attempt<HealthEventData>& changeHealth);

 private:
  HealthEventData m_HealthEvent;
};

}  // namespace drovanel
