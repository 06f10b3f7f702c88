#pragma once
#include <memory>

#include "core/hub/ListenerList.h"
#include "creatures/AIBehaviour.h"
#include "creatures/AIVitals.h"
#include "creatures/EntityAnimation.h"
#include "creatures/EntityDetection.h"
#include "creatures/EntityMovement.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AIBrain;
class AudioSource;
class ComponentRegistry;
struct AnimalDto;
struct HealthEventData;

// A creature's senses, movement, animation and hunger, and its bite. The bite lands only when the
// attack clip's event "OnAnimationDamage" fires (the brain's attack only starts the clip), and only
// on a target in front of the creature (within 60 degrees) and within reach.
class AISettings : public AIBehaviour, public AnimationEventReceiver {
 public:
  AISettings();
  ~AISettings() override;
  static void Register(ComponentRegistry& registry);

  // "hitDamage" and "maxAttackDistance" of the creature's record.
  void Init(const AnimalDto& dto);
  // The bite, from the attack animation.
  void OnAnimationDamage();
  // The attack sounds, from the attack animation.
  void PlayAttackSounds();
  // After every approved change of the creature's health: a hit opens the 5 s window in which
  // the creature treats the player as a target it sees.
  void On_BeingAttacked(const HealthEventData& data);
  // The 5 s window.
  Routine ProceedBeingAttacked();

  EntityMovement& Movement() { return m_Movement; }
  EntityDetection& Detection() { return m_Detection; }
  ai::EntityVitals& Vitals() { return m_Vitals; }
  EntityAnimation& Animation() { return m_Animation; }
  AudioSource* GetAudioSource() const;
  AIBrain* Brain() const;
  float HitDamage() const { return m_HitDamage; }
  float MaxAttackDistance() const { return m_MaxAttackDistance; }
  // Seconds of game time.
  float Now() const;

  EntityMovement m_Movement;
  EntityDetection m_Detection;
  ai::EntityVitals m_Vitals;
  float m_HitDamage = 25;
  float m_MaxAttackDistance = 2;
  Ref<drovanel::AudioSource> m_AudioSource;
  SoundPlayer m_AttackSounds;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUpAnimationEvents();
  void FollowLife();

  EntityAnimation m_Animation;
  Ref<AIBrain> m_Brain;
  Ref<AIEventHandler> m_Connected;
  ListenerId m_HurtListener = 0;
  bool _started = false;
  bool _dead = false;
};

}  // namespace drovanel
