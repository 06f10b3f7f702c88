#pragma once
#include "entities/HealthEventData.h"
#include "entities/RegenerativeVitals.h"
#include "entities/StatDepleter.h"
#include "entities/StatRegenData.h"
#include "platform/audio/SoundPlayer.h"

namespace drovanel {

class PlayerEventHandler;

// The player's vitals: the health rule with the defence of the worn clothing, health
// regeneration, stamina (spent by running and jumping, refilling after a pause), thirst and
// hunger (falling steadily and hurting while empty) and the heal after sleeping. Rates come
// from the configuration's "playerConfig" on the first frame.
class PlayerVitals : public RegenerativeVitals {
 public:
  // Seconds between two thirst and hunger updates.
  static constexpr float UPDATE_INTERVAL = 0.5f;

  PlayerVitals() { m_ThirstDepletion.m_Type = StatMessageType::Thirst; }

  static void Register(ComponentRegistry& registry);

  // Damage and healing alike are scaled by (1 - defence / 100) first; approved damage pauses the
  // health regeneration.
  bool TryChangeHealth(const HealthEventData& data) override;

  const StatRegenData& StaminaRegeneration() const { return m_StaminaRegeneration; }
  const StatDepleter& ThirstDepletion() const { return m_ThirstDepletion; }
  const StatDepleter& HungerDepletion() const { return m_HungerDepletion; }
  float StaminaDepletionRate() const { return m_StaminaDepletionRate; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool HurtFeedbackEnabled() override;

 private:
  PlayerEventHandler* Player();
  void ApplyConfiguration();
  void On_JumpStarted();
  void On_SleepStopped();

  float m_StaminaDepletionRate = 30;
  StatRegenData m_StaminaRegeneration;
  SoundPlayer m_BreathingHeavyAudio;
  float m_BreathingHeavyDuration = 11;
  float m_JumpStaminaTake = 15;
  StatDepleter m_ThirstDepletion;
  StatDepleter m_HungerDepletion;
  bool m_SleepRestoresHealth = true;
  float m_LastHeavyBreathTime = 0;
  float _lastVitalsUpdateTime = 0;
  HealthEventData m_SleepHealEvent;
  bool m_Started = false;
};

}  // namespace drovanel
