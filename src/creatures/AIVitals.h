#pragma once

namespace drovanel::ai {

// A creature's hunger clock: hungry once m_HungerRegenerationTime seconds have passed since its
// last meal, until it eats again.
class EntityVitals {
 public:
  float m_HungerRegenerationTime = 120;
  float m_LastTimeFed = 0;
  bool m_IsHungry = false;

  bool IsHungry() const { return m_IsHungry; }
  void SetIsHungry(bool hungry) { m_IsHungry = hungry; }
  float LastTimeFed() const { return m_LastTimeFed; }
  void SetLastTimeFed(float time) { m_LastTimeFed = time; }

  // Turns hunger on when the time since the last meal is over; answers IsHungry.
  bool Update(float now) {
    if (!m_IsHungry && now - m_LastTimeFed > m_HungerRegenerationTime) m_IsHungry = true;
    return m_IsHungry;
  }
};

}  // namespace drovanel::ai
