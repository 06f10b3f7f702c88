/*
 * Carries the stored settings into the audio, graphics, localization and input systems. Awake
 * subscribes to GameSettings, Start applies every setting once through ApplyAll, and later changes
 * reach Apply one at a time through the listener. Apply reads the current value from GameSettings
 * itself, so callers pass only which setting to apply. View distance and touch layout have their
 * own steps because they can change several scene objects.
 */
#include "screens/SettingsApplier.h"

#include <algorithm>
#include <string>

#include "core/log/ClassLogger.h"
#include "platform/audio/AudioSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/QualitySettings.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/InputRemaps.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localizer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "storage/GameSettings.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(SettingsApplierLog, "SettingsApplier");

// How far the sun's shadows reach at each quality.
constexpr float LOW_SHADOW_DISTANCE = 20;
constexpr float HIGH_SHADOW_DISTANCE = 40;

std::string Shortest(float value) { return GameSettings::NumberText(value); }

// Scales in x and y only. A CanvasGroup is added when the control has none, so that one alpha
// covers the control and what lies below it, and the next call finds the same group.
void ScaleAndFade(GameObject& object, float size, float opacity) {
  object.GetTransform().SetLocalScale(Vector3(size, size, 1));
  CanvasGroup* group = object.GetComponent<CanvasGroup>();
  if (!group) group = &object.AddComponent<CanvasGroup>();
  group->SetAlpha(opacity);
}

}  // namespace

DROVANEL_COMPONENT(SettingsApplier);
void SettingsApplier::Register(ComponentRegistry& registry) { registry.Register<SettingsApplier>("SettingsApplier"); }

void SettingsApplier::Awake() {
  // The listener captures `this`, so the token is kept for OnDestroy to remove it.
  _listener = GameSettings::Get().AddListener([this](Setting setting) { Apply(setting); });
}

// On the first frame, when the scene's camera and on-screen controls are all awake.
void SettingsApplier::Start() { ApplyAll(); }

void SettingsApplier::OnDestroy() { GameSettings::Get().RemoveListener(_listener); }

void SettingsApplier::ApplyAll() {
  // Settings that are read where they are used also pass through here and do nothing in Apply.
  for (const SettingInfo& info : GameSettings::Infos()) Apply(info.id);
  // What the parts of the game now hold, read back from them (the log shows a start's settings).
  World& world = GetWorld();
  // May be null in a scene without a main camera; the view distance is then logged as 0.
  const Camera* camera = Camera::Main(world);
  const GameSettings& settings = GameSettings::Get();
  SettingsApplierLog().InfoF(
      "Settings in force: master volume {0}, effects volume {1}, music volume {2}, shadows {3} ({4} m), view "
      "distance {5} m, language {6}, field of view {7}, look sensitivity {8}, aim assist {9}",
      Shortest(AudioSystem::MasterVolume()), Shortest(AudioSystem::GroupVolume(AudioGroup::Effects)),
      Shortest(AudioSystem::GroupVolume(AudioGroup::Music)), QualitySettings::Shadows() ? "on" : "off",
      Shortest(QualitySettings::ShadowDistance()), Shortest(camera ? camera->FarClipPlane() : 0.f),
      Localizer::Of(world).CurrentLanguage(), Shortest(settings.Number(Setting::FieldOfView)),
      Shortest(settings.Number(Setting::LookSensitivity)), settings.Toggle(Setting::AimAssist) ? "true" : "false");
}

void SettingsApplier::Apply(Setting setting) {
  const GameSettings& settings = GameSettings::Get();
  switch (setting) {
    case Setting::MasterVolume:
      AudioSystem::SetMasterVolume(settings.Number(setting));
      break;
    case Setting::EffectsVolume:
      AudioSystem::SetGroupVolume(AudioGroup::Effects, settings.Number(setting));
      break;
    case Setting::MusicVolume:
      AudioSystem::SetGroupVolume(AudioGroup::Music, settings.Number(setting));
      break;
    case Setting::Shadows: {
      const std::string& quality = settings.Text(setting);
      QualitySettings::SetShadows(quality != "off");
      // Any value but "low" gets the longer reach, "off" included, where the switch above already
      // turns shadows off.
      QualitySettings::SetShadowDistance(quality == "low" ? LOW_SHADOW_DISTANCE : HIGH_SHADOW_DISTANCE);
      break;
    }
    case Setting::ViewDistance:
      ApplyViewDistance();
      break;
    case Setting::Language: {
      Localizer& localizer = Localizer::Of(GetWorld());
      const std::string& language = settings.Text(setting);
      if (localizer.HasLanguage(language)) {
        localizer.SetLanguage(language);
      } else if (_reportedLanguage != language) {
        // Remembers the last language reported, so applying the same one again logs nothing, while
        // a different missing one is reported anew.
        _reportedLanguage = language;
        SettingsApplierLog().ErrF("The chosen language \"{0}\" has no terms; the game stays in {1}", language,
                                  localizer.CurrentLanguage());
      }
      break;
    }
    // Either change reapplies both values, since ScaleAndFade sets size and opacity together.
    case Setting::TouchSize:
    case Setting::TouchOpacity:
      ApplyTouchLayout();
      break;
    case Setting::InputRemaps:
      // The whole stored set is parsed and handed over at each change, not only the key that
      // changed.
      InputSystem::Of(GetWorld()).ApplyRemaps(InputRemaps::FromJson(settings.Text(setting), "ostrik_input_remaps"));
      break;
    case Setting::LookSensitivity:
    case Setting::InvertLook:
    case Setting::FieldOfView:
    case Setting::WindowMode:
    case Setting::Resolution:
    case Setting::AimAssist:
      break;  // read where they are used
  }
}

void SettingsApplier::ApplyViewDistance() {
  const float distance = GameSettings::Get().Number(Setting::ViewDistance);
  World& world = GetWorld();
  if (Camera* camera = Camera::Main(world)) camera->SetFarClipPlane(distance);
  // Fog that ends past the far plane would show the cut: it ends there instead.
  for (RenderSettings* render : RenderSettings::AllEnabled(world))
    if (render->Fog() && render->FogEndDistance() > distance) {
      // The start is pulled in to at most half the distance, so the fog keeps a gradient before
      // its new end. With fog from 50 to 100 and a distance of 60, the start becomes min(50, 30) =
      // 30 and the end 60.
      render->SetFogStartDistance(std::min(render->FogStartDistance(), distance * 0.5f));
      render->SetFogEndDistance(distance);
    }
}

void SettingsApplier::ApplyTouchLayout() {
  const GameSettings& settings = GameSettings::Get();
  const float size = settings.Number(Setting::TouchSize);
  const float opacity = settings.Number(Setting::TouchOpacity);
  World& world = GetWorld();
  for (OnScreenButton* button : world.FindObjectsOfType<OnScreenButton>(true))
    ScaleAndFade(button->Object(), size, opacity);
  for (OnScreenJoystick* stick : world.FindObjectsOfType<OnScreenJoystick>(true))
    ScaleAndFade(stick->Object(), size, opacity);
}

}  // namespace drovanel
