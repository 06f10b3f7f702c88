/*
 * Runs a periodic distance check that switches tracked creatures on and off around the player.
 * Awake registers the component as the world's service and starts the routine, which calls
 * CheckAnimals for as long as it runs. Spawners reach it through I() and change the shared list
 * with StartTracking and StopTracking.
 */
#include "creatures/groups/AnimalEnabler.h"

#include <algorithm>

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(AnimalEnablerLog, "AnimalEnabler");

Routine C_Check(AnimalEnabler& enabler) {
  for (;;) {
    // Waits first, so the first check comes one period after the start, not during Awake.
    co_await Wait(AnimalEnabler::CHECK_PERIOD);
    enabler.CheckAnimals();
  }
}

}  // namespace

DROVANEL_COMPONENT(AnimalEnabler);

void AnimalEnabler::Register(ComponentRegistry& registry) { registry.Register<AnimalEnabler>("AnimalEnabler"); }

AnimalEnabler* AnimalEnabler::I() {
  World* world = World::Current();
  if (!world) return nullptr;
  if (AnimalEnabler* found = LocateService<AnimalEnabler>(true)) return found;
  GameObject& go = world->CreateObject("AnimalEnabler");
  return &go.AddComponent<AnimalEnabler>();
}

void AnimalEnabler::Awake() {
  // A second enabler leaves before it provides the service or starts a routine, so the first stays
  // registered and creatures are not checked twice.
  AnimalEnabler* remembered = GetWorld().Services().Find<AnimalEnabler>();
  if (remembered && remembered != this) {
    _isCopy = true;
    AnimalEnablerLog().ErrF("Copy destroyed, object {}", Object().Name());
    Destroy();
    return;
  }
  ProvideService<AnimalEnabler>(*this);
  StartRoutine(C_Check(*this));
}

void AnimalEnabler::OnDestroy() { _trackedAnimals.clear(); }

void AnimalEnabler::StartTracking(GameObject& creature) { _trackedAnimals.emplace_back(&creature); }

void AnimalEnabler::StopTracking(GameObject& creature) {
  // Compares references, and removes one entry only: a creature added twice needs two calls.
  const Ref<GameObject> wanted(&creature);
  auto it = std::find(_trackedAnimals.begin(), _trackedAnimals.end(), wanted);
  if (it != _trackedAnimals.end()) _trackedAnimals.erase(it);
}

void AnimalEnabler::CheckAnimals() {
  PlayerEventHandler* player = LocateService<PlayerEventHandler>(true);
  if (!player) return;
  CheckAnimals(player->GetTransform().Position());
}

void AnimalEnabler::CheckAnimals(const Vector3& playerPosition) {
  // Purging first is what allows the loop below to dereference each reference unchecked. Nothing
  // called from that loop may add to or remove from the list, since that would invalidate its
  // iteration.
  std::erase_if(_trackedAnimals, [](const Ref<GameObject>& ref) {
    const GameObject* go = ref.Get();
    return !go || go->IsDestroyPending();
  });
  for (const Ref<GameObject>& ref : _trackedAnimals) {
    GameObject& creature = *ref.Get();
    const float d = glm::distance(creature.GetTransform().Position(), playerPosition);
    // At 78 m neither branch applies, so the creature keeps the state it had.
    if (d > DisableDistance && creature.ActiveSelf())
      creature.SetActive(false);
    else if (d < EnableDistance && !creature.ActiveSelf())
      creature.SetActive(true);
  }
}

}  // namespace drovanel
