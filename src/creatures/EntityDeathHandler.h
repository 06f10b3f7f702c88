#pragma once
#include <vector>

#include "core/hub/ListenerList.h"
#include "entities/EntityBehaviour.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class AudioSource;
class Collider;
class ComponentRegistry;
class GameObject;
class Ragdoll;
template <class T>
class ComponentTypeBuilder;

// The death of an entity with a hub (a creature, as a rule): when its health reaches 0 the player
// gains 10 experience, the death sound plays, the body turns to a ragdoll or plays its "Die"
// animation, the listed parts switch off, the body goes (at once or after a while) and the hub's
// Death message is sent. It runs once per life.
class EntityDeathHandler : public EntityBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  virtual void On_Death();
  bool IsDead() const { return _dead; }

  Ref<drovanel::AudioSource> m_AudioSource;
  SoundPlayer m_DeathAudio;
  std::vector<Ref<GameObject>> m_ObjectsToDisable;
  std::vector<Ref<Component>> m_BehavioursToDisable;
  std::vector<Ref<Collider>> m_CollidersToDisable;
  bool m_EnableRagdoll = false;
  Ref<drovanel::Ragdoll> m_Ragdoll;
  bool m_EnableDeathAnim = false;
  Ref<drovanel::Animator> m_Animator;
  bool m_destroyOnDeath = false;
  float m_DestroyTimer = 0;

  static constexpr int32_t DEATH_XP = 10;
  static constexpr float RAGDOLL_SECONDS = 3;

 protected:
  void Awake() override;
  void OnDestroy() override;
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type);
  // The sequence every death runs, before the Death message.
  void RunDeathSequence();
  void SendDeath();
  // Ready to die again (a respawn).
  void Revive() { _dead = false; }

 private:
  void On_HealthChanged(float delta);
  Routine C_DisableRagdoll();

  Ref<EntityEventHandler> m_Connected;
  ListenerId m_HealthListener = 0;
  bool _dead = false;
};

// A death handler for entities that come back: unless the body is removed, it is hidden and,
// m_RespawnTime seconds later, returns with full health.
class RespawnableEntityDeathHandler : public EntityDeathHandler {
 public:
  static void Register(ComponentRegistry& registry);
  void On_Death() override;

  float m_RespawnTime = 60;

 private:
  static Routine C_Respawn(Ref<RespawnableEntityDeathHandler> self, float seconds);
};

}  // namespace drovanel
