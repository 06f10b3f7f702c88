/*
 * Waits, clears the intro flag and loads the loading scene, all in one routine begun by Start.
 */
#include "game/IntroPassThrough.h"

#include "game/LoadSceneController.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {

void IntroPassThrough::Start() { StartRoutine(C_PassThrough()); }

Routine IntroPassThrough::C_PassThrough() {
  co_await Wait(m_Seconds);
  // Must come before the load: the loading scene reads this flag in its Start and would choose the
  // intro again.
  LoadSceneController::SetShowIntro(false);
  GetWorld().Scenes().LoadSceneAsync("LoadScene");
}

DROVANEL_COMPONENT(IntroPassThrough);
void IntroPassThrough::Register(ComponentRegistry& registry) {
  registry.Register<IntroPassThrough>("IntroPassThrough").Field("m_Seconds", &IntroPassThrough::m_Seconds);
}

}  // namespace drovanel
