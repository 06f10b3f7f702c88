/*
 * Small components that each do one job as a scene comes up: start the app model, keep the game
 * running in the background, or switch off a list of objects. Each is registered under its own
 * name, and only the object list is exposed as a field.
 */
#include "game/StartupBehaviours.h"

#include "app/AppModel.h"
#include "services/AnalyticsController.h"
#include "storage/RpgData.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/AppInfo.h"

namespace drovanel {

void AppModelInit::Awake() {
  // The model is initialised before its analytics controller is asked for and given the consent.
  AppModel::Init();
  // The player's data-use consent as stored: withdrawn, analytics deletes what it kept.
  AppModel::AnController().SetConsent(RpgData::Consent().Get());
  Object().Destroy();
}

DROVANEL_COMPONENT(AppModelInit);
void AppModelInit::Register(ComponentRegistry& registry) { registry.Register<AppModelInit>("AppModelInit"); }

void RunInBg::Start() { AppInfo::SetRunInBackground(true); }

DROVANEL_COMPONENT(RunInBg);
void RunInBg::Register(ComponentRegistry& registry) { registry.Register<RunInBg>("RunInBg"); }

void DisableAtStart::Start() {
  // An entry whose reference resolves to nothing is skipped.
  for (const auto& ref : m_Objects)
    if (GameObject* go = ref.Get()) go->SetActive(false);
}

DROVANEL_COMPONENT(DisableAtStart);
void DisableAtStart::Register(ComponentRegistry& registry) {
  registry.Register<DisableAtStart>("DisableAtStart").Field("m_Objects", &DisableAtStart::m_Objects);
}

}  // namespace drovanel
