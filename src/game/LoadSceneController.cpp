/*
 * Picks the next scene by a stored flag, loads it in the background and holds back its activation
 * until a minimum time has passed. Start begins the load through a routine, which leaves the
 * operation in _async; from then on Update polls it, moves the bar and releases the scene.
 */
#include "game/LoadSceneController.h"

#include <algorithm>

#include "core/log/ClassLogger.h"
#include "meta/IntroContext.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "storage/LocalStorage.h"

namespace drovanel {

namespace {
// The intro clears the same key when it ends.
const char* SHOW_INTRO_KEY = IntroOverController::SHOW_INTRO_KEY;

DROVANEL_LOGGER_AS(LoadSceneControllerLog, "LoadSceneController", Color{1, 1, 0, 1}, LogLevel::Error);
}  // namespace

const std::string LoadSceneController::GAME_SCENE = "GameSceneDrovanelIsland";
const std::string LoadSceneController::INTRO_SCENE = "Intro";

// A player with nothing stored counts as one who should see the intro.
bool LoadSceneController::ShowIntro() { return LocalStorage::GetBool(SHOW_INTRO_KEY, true); }
void LoadSceneController::SetShowIntro(bool show) { LocalStorage::SetBool(SHOW_INTRO_KEY, show); }

void LoadSceneController::Awake() {
  if (Image* bar = m_ProgressBar.Get()) {
    bar->SetType(Image::ImageType::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0);
  }
}

void LoadSceneController::Start() {
  if (Label* version = _version.Get()) version->SetText("v." + AppInfo::Version());
  StartRoutine(StartLevelLoad(ShowIntro() ? INTRO_SCENE : GAME_SCENE));
}

// The name is taken by value because a routine outlives the call that started it, and a reference
// could dangle after the first wait.
Routine LoadSceneController::StartLevelLoad(std::string nextLevel) {
  _async = GetWorld().Scenes().LoadSceneAsync(nextLevel);
  // With _async null, Update returns early, so the loading scene stays up and the bar remains
  // empty.
  if (!_async) {
    LoadSceneControllerLog().ErrF("Scene [{0}] can't be loaded", nextLevel);
    co_return;
  }
  // Without this the new scene could take over as soon as it is loaded, cutting the minimum time
  // short.
  _async->SetAllowSceneActivation(false);
  co_await WaitFor(_async);
}

void LoadSceneController::Update() {
  if (!_async) return;
  _timePassed += GetWorld().GetClock().DeltaTime();
  const float progress = _async->Progress();
  Image* bar = m_ProgressBar.Get();
  // A progress of 0.9 counts as loaded. Below it the bar shows the raw value, 0.45 as 0.45; once
  // the time is up as well, 0.9 / 0.9 fills it. If loading finishes early, the bar keeps its last
  // fill until the time has passed.
  if (_timePassed > m_minimumLoadTime && progress >= 0.9f) {
    _async->SetAllowSceneActivation(true);
    if (bar) bar->SetFillAmount(_async->IsDone() ? 1.f : progress / 0.9f);
  }
  if (progress < 0.9f && bar) bar->SetFillAmount(progress);
}

DROVANEL_COMPONENT(LoadSceneController);
void LoadSceneController::Register(ComponentRegistry& registry) {
  registry.Register<LoadSceneController>("LoadSceneController")
      .Field("m_ProgressBar", &LoadSceneController::m_ProgressBar)
      .Field("m_minimumLoadTime", &LoadSceneController::m_minimumLoadTime)
      .Field("_version", &LoadSceneController::_version);
}

}  // namespace drovanel
