/*
 * Switches a light by hand and by the time of day. Start finds the clock, listens to it if the
 * mode follows the hour, and sets the light once. Later clock changes arrive through
 * FollowTimeOfDay and the player's use through OnInteract; both end in Switch, which sets the
 * light and plays the sound.
 */
#include "world/Lamp.h"

#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Light.h"
#include "platform/scene/ComponentCatalog.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(LampLog, "Lamp");
}  // namespace

DROVANEL_COMPONENT(Lamp);
void Lamp::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Lamp>("Lamp");
  AddFields(type);
  type.Field("m_Mode", &Lamp::m_Mode)
      .Field("m_Light", &Lamp::m_Light)
      .Field("m_AudioSource", &Lamp::m_AudioSource)
      .Field("m_ToggleAudio", &Lamp::m_ToggleAudio);
}

void Lamp::Start() {
  // Every lamp starts as the hour wants it; only the followers listen on.
  ITimeOfDay* clock = LocateService<ITimeOfDay>();
  _clock = clock;
  if (clock && (m_Mode == Mode::TimeOfDay_Dependent || m_Mode == Mode::Both))
    _clockListener = clock->State().AddChangeListener([this] { FollowTimeOfDay(); });
  FollowTimeOfDay();
}

void Lamp::OnDestroy() {
  // The listener captured a bare `this`, so it must be removed before the lamp is gone. An id of 0
  // means none was added, as in Manual mode.
  if (ITimeOfDay* clock = _clock.Get(); clock && _clockListener) clock->State().RemoveChangeListener(_clockListener);
  _clock = nullptr;
}

bool Lamp::IsOn() const {
  const Light* light = m_Light.Get();
  return light && light->Enabled();
}

void Lamp::FollowTimeOfDay() {
  ITimeOfDay* clock = _clock.Get();
  // Without a clock the lamp is switched off.
  Switch(clock && clock->State().Get() == TimeOfDay::Night);
}

// The state is read from the light itself, so a change made elsewhere is flipped correctly too.
void Lamp::OnInteract(PlayerEventHandler&, FPManager&) { Switch(!IsOn()); }

void Lamp::Switch(bool on) {
  Light* light = m_Light.Get();
  if (!light) {
    LampLog().Err("No Light component assigned to this Lamp!");
    return;
  }
  light->SetEnabled(on);
  if (AudioSource* source = m_AudioSource.Get(); source && m_ToggleAudio) source->PlayOneShot(m_ToggleAudio);
}

}  // namespace drovanel
