#pragma once
#include "core/hub/ListenerList.h"
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class ComponentRegistry;
struct HealthEventData;

// A creature's flinch: every hit fires the animator's "Get Hit" trigger with its hurt layer (layer
// 1) weighted by the damage (50 health: half weight, 100 or more: full).
class AIAnimator : public EntityBehaviour {
 public:
  static void Register(ComponentRegistry& registry);
  void On_HealthChanged(const HealthEventData& data);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<drovanel::Animator> m_Animator;
  Ref<EntityEventHandler> m_Connected;
  ListenerId m_Listener = 0;
};

}  // namespace drovanel
