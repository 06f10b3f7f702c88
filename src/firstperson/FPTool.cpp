/*
 * Adds mining to the melee blow: IsTargetPresent remembers the resource when the blow starts, and
 * On_Hit strikes it when the blow lands.
 */
#include "firstperson/FPTool.h"

#include <algorithm>

#include "entities/PlayerEventHandler.h"
#include "firstperson/IMineable.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

DROVANEL_COMPONENT(FPTool);
void FPTool::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPTool>("FPTool");
  AddFields(type);
}

bool FPTool::CheckPurpose(ToolPurpose purpose) const {
  return std::find(m_ToolPurposes.begin(), m_ToolPurposes.end(), purpose) != m_ToolPurposes.end();
}

bool FPTool::IsTargetPresent(GameObject& object) {
  // Called for mining blows too, because it also remembers the damageable; its answer counts only
  // when not mining.
  const bool hurtable = FPMelee::IsTargetPresent(object);
  _mineable.Reset();
  if (!_isToMine) return hurtable;
  IMineable* mineable = object.GetComponent<IMineable>();
  _mineable = mineable;
  return mineable != nullptr;
}

void FPTool::On_Hit() {
  // What the blow was, before the melee part forgets it.
  const bool lands = _blowPending;
  const bool toMine = _isToMine;
  const Ref<IMineable> mineable = _mineable;
  _mineable.Reset();
  PlayerEventHandler* player = Player();
  // Read before the melee part, whose damage and wear may change what is there.
  const bool targeted = player && player->RaycastData.Get();
  FPMelee::On_Hit();
  if (!lands || !toMine || !targeted) return;
  IMineable* resource = mineable.Get();
  // IMineable gives no access to its object, so the cast reaches the component to skip a resource
  // already being destroyed.
  const auto* component = dynamic_cast<const Component*>(resource);
  if (resource && component && !component->Object().IsDestroyPending())
    resource->OnToolHit(m_ToolPurposes, m_DamagePerHit, m_Efficiency);
}

}  // namespace drovanel
