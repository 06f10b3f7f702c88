/*
 * Small one-shot components that act in Awake or Start: one initialises the app model, one keeps
 * the app running in the background, one switches off a list of objects.
 */
#include "app/start/StartupBehaviours.h"

#include "app/config/AppModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/AppInfo.h"

namespace drovanel {

void AppModelInit::Awake() {
  AppModel::Init();
  Object().Destroy();
}

void AppModelInit::Register(ComponentRegistry& registry) { registry.Register<AppModelInit>("AppModelInit"); }

void RunInBg::Start() { AppInfo::SetRunInBackground(true); }

void RunInBg::Register(ComponentRegistry& registry) { registry.Register<RunInBg>("RunInBg"); }

void DisableAtStart::Start() {
  // References that no longer resolve are skipped, so the list may hold empty entries.
  for (const auto& ref : m_Objects)
    if (GameObject* go = ref.Get()) go->SetActive(false);
}

void DisableAtStart::Register(ComponentRegistry& registry) {
  registry.Register<DisableAtStart>("DisableAtStart").Field("m_Objects", &DisableAtStart::m_Objects);
}

}  // namespace drovanel
