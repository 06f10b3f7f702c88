#pragma once
#include "core/hub/ListenerList.h"
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BoxCollider;
class ComponentRegistry;
class LootObject;

// Makes a creature's body a loot container once it dies: the container is switched off while the
// creature lives and on at its death. Without one named in scene data it takes the first loot
// container on the creature or among its children.
//
// The living creature is targeted through its hit boxes, which sit on child objects; the player's
// crosshair finds an interactable object only on the object whose collider it meets. So at death
// the hit boxes are switched off (a body takes no more blows) and the container's object gets a
// solid box the size of the body's hit box on the "Interactable" layer, which the crosshair and
// Interact find as for a chest. A creature that comes back to life (its health refilled) gets its
// layer, its hit boxes and a closed container back. Each death is logged with what the body holds.
class LootOnDeath : public EntityBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  LootObject* LootContainer() const;
  void SetLootContainer(LootObject* container);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void On_Death();
  // Switches the body between living (hit boxes on, no loot) and dead (loot through the box).
  void SetLootable(bool lootable);

  Ref<LootObject> m_LootContainer;
  Ref<EntityEventHandler> m_Connected;
  ListenerId m_DeathListener = 0;
  ListenerId m_HealthListener = 0;
  bool _lootable = false;
  Ref<BoxCollider> _bodyBox;
  int32_t _livingLayer = 0;
};

}  // namespace drovanel
