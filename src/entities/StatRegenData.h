#pragma once

namespace drovanel {

struct RegenerationDto;

// Settings and state of one vital that refills on its own (health, stamina): it refills at
// `m_Speed` points per second unless it was paused less than `m_Pause` seconds ago.
// Times are game time in seconds.
class StatRegenData {
 public:
  bool m_Enabled = true;
  float m_Pause = 2;
  float m_Speed = 10;
  // Game time before which regeneration waits.
  float m_NextRegenTime = 0;

  bool CanRegenerate(float gameTime) const { return m_Enabled && gameTime >= m_NextRegenTime; }
  bool IsPaused(float gameTime) const { return gameTime < m_NextRegenTime; }
  float RegenDelta(float deltaTime) const { return m_Speed * deltaTime; }
  // Regeneration waits `m_Pause` seconds from now.
  void Pause(float gameTime) { m_NextRegenTime = gameTime + m_Pause; }

  // Copies "enabled", "pause" and "speed". Values that are not finite numbers, and a negative
  // pause or speed, keep the current setting (reported); answers whether all were taken.
  bool Init(const RegenerationDto& dto);
};

}  // namespace drovanel
