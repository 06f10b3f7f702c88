#pragma once
#include "core/hub/ListenerList.h"
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class LootObject;

// Makes a creature's body a loot container once it dies: the container is switched off while the
// creature lives and on at its death. Without one named in scene data it takes the first loot
// container on the creature or among its children.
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

  Ref<LootObject> m_LootContainer;
  Ref<EntityEventHandler> m_Connected;
  ListenerId m_DeathListener = 0;
};

}  // namespace drovanel
