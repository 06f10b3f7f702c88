#pragma once
#include "entities/GenericVitals.h"
#include "core/hub/ListenerList.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;

// The vitals of a living entity (the player, a creature): the health rule plus fall damage on
// landing and hurt feedback (the animator's hit reaction and a scream now and then).
class EntityVitals : public GenericVitals {
 public:
  static void Register(ComponentRegistry& registry);

  // Landing at `speed`: below the minimum fall speed nothing happens; otherwise a loss of
  // speed / maximum fall speed x 100 health goes through ChangeHealth, with the fall sound.
  void On_Land(float speed);

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Hurt feedback for a negative change of health, when enabled.
  void On_HealthChanged(float delta);
  // Whether hurt feedback plays now (always for creatures).
  virtual bool HurtFeedbackEnabled() { return true; }
  float GameTime() const;

  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type);

  float m_MinFallSpeed = 4;
  float m_MaxFallSpeed = 15;
  SoundPlayer m_HurtAudio;
  float m_TimeBetweenScreams = 1;
  SoundPlayer m_FallDamageAudio;
  Ref<drovanel::Animator> m_Animator;
  float m_GetHitMax = 30;
  float m_NextTimeCanScream = 0;

 private:
  Ref<EntityEventHandler> m_ConnectedEntity;
  ListenerId m_LandListener = 0;
  ListenerId m_HealthListener = 0;
};

}  // namespace drovanel
