/*
 * Turns a health change into a death. Awake listens to the hub's health, the listener calls the
 * virtual On_Death at 0, and that runs the shared sequence and then sends the Death message. The
 * respawning kind adds a step after the message: it hides the body and hands a timed revival to a
 * shared runner. The _dead flag ties these together, since it blocks further deaths until Revive
 * clears it.
 */
#include "creatures/EntityDeathHandler.h"

#include "core/RoutineLauncher.h"
#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "entities/Ragdoll.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Console.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

// A template because each registered type has its own builder type, while the fields belong to the
// base class. A scene field added here reaches both kinds of handler.
template <class T>
void EntityDeathHandler::AddFields(ComponentTypeBuilder<T>& type) {
  type.template Field<Ref<drovanel::AudioSource>>("m_AudioSource", &EntityDeathHandler::m_AudioSource)
      .template Field<SoundPlayer>("m_DeathAudio", &EntityDeathHandler::m_DeathAudio)
      .template Field<std::vector<Ref<GameObject>>>("m_ObjectsToDisable", &EntityDeathHandler::m_ObjectsToDisable)
      .template Field<std::vector<Ref<Component>>>("m_BehavioursToDisable", &EntityDeathHandler::m_BehavioursToDisable)
      .template Field<std::vector<Ref<Collider>>>("m_CollidersToDisable", &EntityDeathHandler::m_CollidersToDisable)
      .template Field<bool>("m_EnableRagdoll", &EntityDeathHandler::m_EnableRagdoll)
      .template Field<Ref<drovanel::Ragdoll>>("m_Ragdoll", &EntityDeathHandler::m_Ragdoll)
      .template Field<bool>("m_EnableDeathAnim", &EntityDeathHandler::m_EnableDeathAnim)
      .template Field<Ref<drovanel::Animator>>("m_Animator", &EntityDeathHandler::m_Animator)
      .template Field<bool>("m_destroyOnDeath", &EntityDeathHandler::m_destroyOnDeath)
      .template Field<float>("m_DestroyTimer", &EntityDeathHandler::m_DestroyTimer);
}

DROVANEL_COMPONENT(EntityDeathHandler);
void EntityDeathHandler::Register(ComponentRegistry& registry) {
  auto type = registry.Register<EntityDeathHandler>("EntityDeathHandler");
  AddFields(type);
}

DROVANEL_COMPONENT(RespawnableEntityDeathHandler);
void RespawnableEntityDeathHandler::Register(ComponentRegistry& registry) {
  auto type = registry.Register<RespawnableEntityDeathHandler>("RespawnableEntityDeathHandler");
  AddFields(type);
  type.Field("m_RespawnTime", &RespawnableEntityDeathHandler::m_RespawnTime);
}

void EntityDeathHandler::Awake() {
  if (m_EnableRagdoll && !m_Ragdoll)
    Console::Write(Console::Level::Error, "The ragdoll option has been enabled but no ragdoll object is assigned!");
  // A body whose animator scene data did not name plays its death on the one it has.
  if (m_EnableDeathAnim && !m_Animator) m_Animator = Object().GetComponentInChildren<drovanel::Animator>(true);
  EntityEventHandler* entity = Entity();
  // Without a hub nothing is listened to, so the sequence starts only if On_Death is called
  // directly.
  if (!entity) return;
  // The hub is remembered so that OnDestroy removes the listener from the same one it was added
  // to, or does nothing if that hub has gone first.
  m_Connected = entity;
  m_HealthListener = entity->Health.AddChangeListener(this, &EntityDeathHandler::On_HealthChanged);
}

void EntityDeathHandler::OnDestroy() {
  if (EntityEventHandler* entity = m_Connected.Get()) entity->Health.RemoveChangeListener(m_HealthListener);
  m_Connected.Reset();
}

void EntityDeathHandler::On_HealthChanged(float) {
  EntityEventHandler* entity = m_Connected.Get();
  // The current health decides, not the size of the change. A hit of 30 on 20 health passes this
  // test once, and later hits on the corpse stop at _dead.
  if (!entity || _dead || entity->Health.Current() > 0) return;
  // Set before On_Death, so a health change caused by the death itself cannot start the sequence
  // again from inside.
  _dead = true;
  On_Death();
}

void EntityDeathHandler::On_Death() {
  RunDeathSequence();
  SendDeath();
}

void EntityDeathHandler::RunDeathSequence() {
  // Set here as well because On_Death is public and may be called without passing through the
  // health listener.
  _dead = true;
  // The experience goes to the player found in the world, whatever caused the death.
  if (PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>()) player->IncreaseXp.Try(DEATH_XP);
  m_DeathAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
  if (m_EnableRagdoll) {
    if (Ragdoll* ragdoll = m_Ragdoll.Get()) {
      ragdoll->Enable();
      StartRoutine(C_DisableRagdoll());
    }
  }
  if (m_EnableDeathAnim) {
    if (Animator* animator = m_Animator.Get(); animator && animator->HasParameter("Die")) animator->SetTrigger("Die");
  }
  for (const Ref<GameObject>& object : m_ObjectsToDisable)
    if (GameObject* go = object.Get()) go->SetActive(false);
  for (const Ref<Component>& behaviour : m_BehavioursToDisable) {
    Component* component = behaviour.Get();
    if (!component) continue;
    // An animator in the list is destroyed, while other components are just disabled and can be
    // enabled again. This comes after the "Die" trigger, so the animator playing the death should
    // not be listed here.
    if (dynamic_cast<Animator*>(component))
      component->Destroy();
    else
      component->SetEnabled(false);
  }
  for (const Ref<Collider>& collider : m_CollidersToDisable)
    if (Collider* c = collider.Get()) c->SetEnabled(false);
  if (m_destroyOnDeath) {
    if (m_DestroyTimer <= 0) {
      Object().SetActive(false);
      GetWorld().Destroy(Object());
    } else {
      // The body and the delay are parameters, not captures: a coroutine keeps copies of its
      // parameters, but captures would live in the lambda object, which is gone once this
      // statement ends. The reference is checked after the wait because something else may have
      // removed the body.
      StartRoutine([](Ref<GameObject> body, float seconds) -> Routine {
        co_await Wait(seconds);
        if (GameObject* go = body.Get()) go->GetWorld().Destroy(*go);
      }(Ref<GameObject>(&Object()), m_DestroyTimer));
    }
  }
}

void EntityDeathHandler::SendDeath() {
  if (EntityEventHandler* entity = m_Connected.Get()) entity->Death.Send();
}

Routine EntityDeathHandler::C_DisableRagdoll() {
  co_await Wait(RAGDOLL_SECONDS);
  // Looked up again after the wait, since the ragdoll may have been removed during those 3
  // seconds.
  if (Ragdoll* ragdoll = m_Ragdoll.Get()) ragdoll->Disable();
}

void RespawnableEntityDeathHandler::On_Death() {
  RunDeathSequence();
  SendDeath();
  // With m_destroyOnDeath the shared sequence has already dealt with the body, so there is nothing
  // to bring back.
  if (m_destroyOnDeath) return;
  Object().SetActive(false);
  // The body is inactive meanwhile: the shared runner waits for it.
  RoutineLauncher::Start(C_Respawn(Ref<RespawnableEntityDeathHandler>(this), m_RespawnTime));
}

// Static and given a Ref because it runs outside the component and can outlast it. If the handler
// is destroyed during the wait, for example by a scene change, the reference is empty and the
// routine just ends.
Routine RespawnableEntityDeathHandler::C_Respawn(Ref<RespawnableEntityDeathHandler> self, float seconds) {
  co_await Wait(seconds);
  RespawnableEntityDeathHandler* handler = self.Get();
  if (!handler) co_return;
  // Health is filled while the handler still counts as dead, then the flag is cleared, and the
  // body is shown last. Clearing the flag first would leave a moment in which a health change at 0
  // could start a second death.
  if (EntityEventHandler* entity = handler->Entity()) entity->Health.SetCurrent(entity->Health.MaxHealth());
  handler->Revive();
  handler->Object().SetActive(true);
}

}  // namespace drovanel
