/*
 * Small scene components that share no state: Rotator acts on its own object in every Update,
 * while RunInBg and DisableAtStart do their work once, in Start.
 */
#include "meta/SceneHelpers.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace drovanel {

DROVANEL_COMPONENT(Rotator);
void Rotator::Register(ComponentRegistry& registry) {
  registry.Register<Rotator>("Rotator").Field("_rotation", &Rotator::_rotation);
}

void Rotator::Update() {
  const float dt = GetWorld().GetClock().DeltaTime();
  GetTransform().SetEulerAngles(GetTransform().EulerAngles() + _rotation * dt);
}

DROVANEL_COMPONENT(RunInBg);
void RunInBg::Register(ComponentRegistry& registry) { registry.Register<RunInBg>("RunInBg"); }

// This component does not turn the setting back, so removing it later does not undo the effect.
void RunInBg::Start() { AppInfo::SetRunInBackground(true); }

DROVANEL_COMPONENT(DisableAtStart);
void DisableAtStart::Register(ComponentRegistry& registry) {
  registry.Register<DisableAtStart>("DisableAtStart").Field("m_Objects", &DisableAtStart::m_Objects);
}

void DisableAtStart::Start() {
  // A reference that resolves to no object is skipped, and the rest of the list is still
  // deactivated.
  for (const Ref<GameObject>& ref : m_Objects)
    if (GameObject* object = ref.Get()) object->SetActive(false);
}

}  // namespace drovanel
