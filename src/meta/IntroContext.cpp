/*
 * Runs the intro from the typed read-out to the scene change. The context starts its read-out
 * routine on construction, types the lines into bound properties and then hands the scene's
 * phrases to the dialog box. A phrase action, or a missing dialog, leads to the over controller,
 * which waits, raises the fade overlay, clears the intro flag and loads the next scene. A separate
 * component fades an audio source's volume and shares no state with the others.
 */
#include "meta/IntroContext.h"

#include <algorithm>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "meta/FadeContext.h"
#include "meta/TypoPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/AnalyticsController.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(IntroContextLog, "IntroContext");
}  // namespace

DROVANEL_VIEW_CONTEXT(IntroContext);

IntroContext::IntroContext(Component& site)
    : ViewContext(site), _text{"Altitude:",     "7986 ft", "Aircraft No.:", "A345BL",    "Date:",
                               "June 15, 2018", "Time:",   "14:23",         "Location:", "Unknown"} {
  Expose("IsEnabled", _isEnabled);
  Expose("HideBg", _hideBg);
  Expose("TextStarted", _textStarted);
  for (size_t k = 0; k < LINES; ++k) Expose("P" + std::to_string(k + 1), _lines[k]);
  _isEnabled.Set(true);
  AppModel::AnController().StartIntro();
  StartRoutine(C_ReadOut());
}

void IntroContext::SetTypoPlayer(TypoPlayer* player) { _typoPlayer = player; }

Routine IntroContext::C_ReadOut() {
  co_await Wait(2.f);
  _textStarted.Set(true);
  for (size_t k = 0; k < LINES; ++k) {
    // Steps byte by byte, which suits these ASCII lines; multi-byte UTF-8 text would show broken
    // characters while typing.
    for (char c : _text[k]) {
      _lines[k].Set(_lines[k].Get() + c);
      PlayType();
      co_await Wait(_printLetterDelay);
    }
    // A line costs its letters plus the pause: "7986 ft" has 7 characters, so 0.35 s of typing and
    // 0.5 s of rest.
    co_await Wait(k + 1 < LINES ? _printPause : 2.f);
  }
  _hideBg.Set(true);
  co_await Wait(1.f);
  _isEnabled.Set(false);
  co_await Wait(1.5f);
  OpenDialog();
}

void IntroContext::PlayType() {
  // The player found is kept for the following letters; as long as there is none, the search is
  // repeated for each letter.
  if (!_typoPlayer)
    if (World* world = GetWorld()) _typoPlayer = world->FindObjectOfType<TypoPlayer>();
  if (TypoPlayer* player = _typoPlayer.Get()) {
    player->PlayType();
  } else if (!_reportedSilent) {
    _reportedSilent = true;
    IntroContextLog().Err("The intro screen has no TypoPlayer; the read-out is typed without sound");
  }
}

void IntroContext::OpenDialog() {
  World* world = GetWorld();
  if (!world) return;
  IntroDialog* dialog = world->FindObjectOfType<IntroDialog>();
  DialogContext* box = DialogContext::I();
  if (dialog && box && !dialog->Phrases.empty()) {
    // ShowDialog takes its list by value, so the IntroDialog keeps its own phrases.
    box->ShowDialog(dialog->Phrases, dialog->AutoAdvanceSeconds());
    return;
  }
  IntroContextLog().Err(!dialog ? "The intro scene has no IntroDialog; the intro ends here"
                        : !box  ? "The intro scene has no dialog box (DialogContext); the intro ends here"
                                : "The intro's IntroDialog has no phrases; the intro ends here");
  // The controller is preferred because it adds the delay and the fade; without one the scene
  // change starts directly.
  if (IntroOverController* over = world->FindObjectOfType<IntroOverController>()) {
    over->OverAction();
  } else {
    IntroOverController::FinishIntro(*world);
  }
}

// ---- IntroOverController ----

bool IntroOverController::OnDialogAction(std::string_view name) {
  if (name != "OverAction") return false;
  OverAction();
  // Answers that the name is known even when an ending is already under way and the call changed
  // nothing.
  return true;
}

void IntroOverController::OverAction() {
  if (_ending) return;
  // Not reset afterwards: one controller ends the intro once.
  _ending = true;
  StartRoutine(C_Over());
}

Routine IntroOverController::C_Over() {
  co_await Wait(END_DELAY);
  // The overlay is optional; the scene change goes ahead without it.
  if (FadeContext* fade = FadeContext::I()) {
    fade->SetIsEnabled(true);
    fade->SetIsHidden(false);
  }
  FinishIntro(GetWorld());
}

void IntroOverController::FinishIntro(World& world) {
  // Cleared before the load is requested, so the loading scene already finds it false.
  LocalStorage::SetBool(SHOW_INTRO_KEY, false);
  world.Scenes().LoadSceneAsync(LOAD_SCENE);
}

DROVANEL_COMPONENT(IntroOverController);
void IntroOverController::Register(ComponentRegistry& registry) {
  registry.Register<IntroOverController>("IntroOverController");
}

// ---- IntroAudioFade ----

void IntroAudioFade::Awake() {
  if (_fadeOnAwake) Fade();
}

void IntroAudioFade::Fade() {
  // Two fades at once would both write the volume. The new one starts from whatever level the old
  // one had reached.
  if (_running) StopRoutine(_running);
  _running = StartRoutine(C_Fade());
}

Routine IntroAudioFade::C_Fade() {
  AudioSource* source = _audio.Get();
  if (!source) co_return;
  const float from = source->Volume();
  const float to = std::clamp(_fadeTo, 0.f, 1.f);
  float elapsed = 0;
  while (elapsed < _duration) {
    co_await NextFrame();
    elapsed += GetWorld().GetClock().DeltaTime();
    // Fetched again after each wait, since the source may have gone in the meantime.
    source = _audio.Get();
    if (!source) co_return;
    const float t = _duration > 0 ? std::min(elapsed / _duration, 1.f) : 1.f;
    // Linear in time: from 1 to 0.2 over 2 s, 0.5 s gives t = 0.25 and a volume of 0.8.
    source->SetVolume(from + (to - from) * t);
  }
  // With a duration of zero or less the loop is never entered, and this line sets the target at
  // once.
  if ((source = _audio.Get())) source->SetVolume(to);
}

DROVANEL_COMPONENT(IntroAudioFade);
void IntroAudioFade::Register(ComponentRegistry& registry) {
  registry.Register<IntroAudioFade>("IntroAudioFade")
      .Field("_audio", &IntroAudioFade::_audio)
      .Field("_duration", &IntroAudioFade::_duration)
      .Field("_fadeTo", &IntroAudioFade::_fadeTo)
      .Field("_fadeOnAwake", &IntroAudioFade::_fadeOnAwake);
}

}  // namespace drovanel
