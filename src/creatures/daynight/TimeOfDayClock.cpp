/*
 * Runs the day as a fraction from 0 to 1 and drives lights, fog, ambient colour and sky from it.
 * Start checks the settings, derives the step length and publishes the first state. Update then
 * gathers frame time until a step is due, and the step advances the fraction, relights the scene
 * and publishes day or night if it changed. Setting the time from outside changes only the
 * fraction and the hour; lighting and state follow at the next step.
 */
#include "creatures/daynight/TimeOfDayClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "creatures/daynight/DayNightFields.h"
#include "platform/graphics/GraphicsFields.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(TimeOfDayClockLog, "TimeOfDay");
constexpr float HOURS_PER_DAY = 24.f;
constexpr const char* NO_LIGHTS =
    "The moon or sun are not assigned in the inspector! please assign them and restart the game.";
constexpr std::string_view SKY_BLEND = "_Blend";

// "20:31"
std::string ClockText(float normalizedTime) {
  // Minutes are cut off, not rounded: 0.855 of a day is 1231.2 minutes, so 1231, shown as 20:31.
  const int32_t minutes = static_cast<int32_t>(normalizedTime * HOURS_PER_DAY * 60.f);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return text;
}

const char* StateName(TimeOfDay state) { return state == TimeOfDay::Day ? "day" : "night"; }
}  // namespace

DROVANEL_COMPONENT(TimeOfDayClock);
void TimeOfDayClock::Register(ComponentRegistry& registry) {
  registry.Register<TimeOfDayClock>(std::string(TYPE_NAME))
      .Field("m_Sun", &TimeOfDayClock::m_Sun)
      .Field("m_Moon", &TimeOfDayClock::m_Moon)
      .Field("m_SunRiseTime", &TimeOfDayClock::m_SunRiseTime)
      .Field("m_SunSetTime", &TimeOfDayClock::m_SunSetTime)
      .Field("m_StopTime", &TimeOfDayClock::m_StopTime)
      .Field("m_CurrentHour", &TimeOfDayClock::m_CurrentHour)
      .Field("m_RandomEveryTime", &TimeOfDayClock::m_RandomEveryTime)
      .Field("m_DayDuration", &TimeOfDayClock::m_DayDuration)
      .Field("m_TimeUpdatePerHour", &TimeOfDayClock::m_TimeUpdatePerHour)
      .Field("m_FogMode", &TimeOfDayClock::m_FogMode)
      .Field("m_FogColor", &TimeOfDayClock::m_FogColor)
      .Field("m_SunIntensity", &TimeOfDayClock::m_SunIntensity)
      .Field("m_MoonIntensity", &TimeOfDayClock::m_MoonIntensity)
      .Field("m_SunColor", &TimeOfDayClock::m_SunColor)
      .Field("m_MoonColor", &TimeOfDayClock::m_MoonColor)
      .Field("m_Skybox", &TimeOfDayClock::m_Skybox)
      .Field("m_SkyboxBlend", &TimeOfDayClock::m_SkyboxBlend);
}

void TimeOfDayClock::Awake() { ProvideService<ITimeOfDay>(*this); }

void TimeOfDayClock::SetNormalizedTime(float time) {
  if (!std::isfinite(time)) time = 0;
  // Subtracting the floor wraps both ways: 1.25 becomes 0.25, and -0.25 becomes 0.75.
  time -= std::floor(time);
  if (time >= 1.f) time = 0;  // a value a hair below a whole day rounds up to it
  m_NormalizedTime = time;
  m_CurrentHour = std::clamp(static_cast<int32_t>(std::floor(m_NormalizedTime * HOURS_PER_DAY)), 0, 23);
}

TimeOfDay TimeOfDayClock::StateAt(float normalizedTime) const {
  // With the default hours, day runs between 0.354 and 0.854. A sunrise at or after sunset leaves
  // no time that passes both tests, so it is night all day.
  const bool day = m_SunRiseTime / HOURS_PER_DAY < normalizedTime && normalizedTime < m_SunSetTime / HOURS_PER_DAY;
  return day ? TimeOfDay::Day : TimeOfDay::Night;
}

// Must run before Start computes the step length and the increment, since both settings repaired
// first are divisors there.
void TimeOfDayClock::CheckSettings() {
  if (m_DayDuration < 1) {
    TimeOfDayClockLog().ErrF("m_DayDuration is {0} seconds: a day must last at least a second; {1} is used",
                             m_DayDuration, DEFAULT_DAY_DURATION);
    m_DayDuration = DEFAULT_DAY_DURATION;
  }
  if (m_TimeUpdatePerHour < 1) {
    TimeOfDayClockLog().ErrF("m_TimeUpdatePerHour is {0}: the clock must step at least once an hour; {1} is used",
                             m_TimeUpdatePerHour, DEFAULT_UPDATES_PER_HOUR);
    m_TimeUpdatePerHour = DEFAULT_UPDATES_PER_HOUR;
  }
  if (m_CurrentHour < 0 || m_CurrentHour > 23) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives 23,
    // and 25 gives 1.
    const int32_t wrapped = ((m_CurrentHour % 24) + 24) % 24;
    TimeOfDayClockLog().ErrF("m_CurrentHour is {0}, outside 0..23; the day starts at {1}:00", m_CurrentHour, wrapped);
    m_CurrentHour = wrapped;
  }
}

void TimeOfDayClock::Start() {
  if (!m_Sun)
    if (RenderSettings* settings = RenderSettings::Active(GetWorld()))
      m_Sun = settings->Sun() ? settings->Sun() : settings->GetComponent<Light>();
  if (!m_Sun || !m_Moon) {
    Console::Write(Console::Level::Error, NO_LIGHTS);
    // Returning here leaves _running false, so Update does nothing even if the component is
    // switched on again.
    SetEnabled(false);
    return;
  }
  CheckSettings();
  // With the defaults this is 900 / (4 * 24) = 9.375 seconds between steps.
  m_UpdateTime = static_cast<float>(m_DayDuration) / (static_cast<float>(m_TimeUpdatePerHour) * HOURS_PER_DAY);
  // Starting above the step length makes the first Update step at once, so the scene is lit
  // without a wait. That step also moves the clock: with the defaults by 10.375 of 900 seconds,
  // about 17 minutes of the day.
  m_TimePast = m_UpdateTime + 1;
  m_TimeIncrement = 1.f / static_cast<float>(m_DayDuration);
  // The tutorial always runs at the configured hour.
  if (m_RandomEveryTime && !RpgData::ShowTutorial()) m_CurrentHour = GameRandom().Range(0, 24);
  // The start time is always a whole hour; a time set before Start counts only through the hour it
  // left in m_CurrentHour.
  m_NormalizedTime = static_cast<float>(m_CurrentHour) / HOURS_PER_DAY;
  RenderSettings* settings = RenderSettings::Active(GetWorld());
  if (settings) {
    settings->SetFogMode(m_FogMode);
    if (m_Skybox) settings->SetSkybox(m_Skybox);
  }
  // The state is published here without waiting for a step, because Step publishes only when it
  // differs from m_InternalState.
  m_InternalState = StateAt(m_NormalizedTime);
  _state.Set(m_InternalState);
  _running = true;
  TimeOfDayClockLog().InfoF("The day starts at {0}:00, by {1}; a day lasts {2} s", m_CurrentHour,
                            StateName(m_InternalState), m_DayDuration);
}

void TimeOfDayClock::Update() {
  if (!_running) return;
  // The frame that brings the sum up to the step length only adds its time; the step follows on
  // the next frame.
  if (m_TimePast < m_UpdateTime) {
    m_TimePast += GetWorld().GetClock().DeltaTime();
    return;
  }
  Step();
}

void TimeOfDayClock::Step() {
  // The clock advances by the time actually gathered, not by the nominal step length, so what a
  // long frame overshoots is not lost. A stopped clock skips only this line: lighting and state
  // are still refreshed, so a time set from outside takes effect.
  if (!m_StopTime) SetNormalizedTime(m_NormalizedTime + m_TimePast * m_TimeIncrement);
  m_CurrentHour = std::clamp(static_cast<int32_t>(std::floor(m_NormalizedTime * HOURS_PER_DAY)), 0, 23);
  ApplyLighting(RenderSettings::Active(GetWorld()));
  const TimeOfDay now = StateAt(m_NormalizedTime);
  if (now != m_InternalState) {
    m_InternalState = now;
    TimeOfDayClockLog().InfoF("{0} begins at {1}", now == TimeOfDay::Day ? "Day" : "Night",
                              ClockText(m_NormalizedTime));
    _state.Set(now);
  }
  m_TimePast = 0;
}

// Without render settings only the ambient light and the fog are skipped; the two lights and the
// sky material are still driven.
void TimeOfDayClock::ApplyLighting(RenderSettings* settings) {
  Light* sun = m_Sun.Get();
  Light* moon = m_Moon.Get();
  const float t = m_NormalizedTime;
  if (settings) {
    settings->SetAmbientIntensity(std::clamp(sun ? sun->Intensity() : 0.f, 0.f, 1.f));
    // 0 at midnight, 1 at noon, 0 again at the next midnight.
    const float towardNoon = 1.f - std::abs(std::fmod(2.f * t, 2.f) - 1.f);
    // At 6:00 t is 0.25 and towardNoon 0.5, so the ambient colour is an even mix of what the
    // moon's and the sun's gradients give around that time.
    const Color ambient = ColorGradient::Blend(m_MoonColor, m_SunColor, towardNoon).Evaluate(t);
    settings->SetAmbientSkyColor(ambient);
    settings->SetAmbientEquatorColor(ambient);
    settings->SetAmbientGroundColor(ambient);
    settings->SetFogColor(m_FogColor.Evaluate(t));
  }
  const auto drive = [t](Light* light, const FloatCurve& intensity, const ColorGradient& color) {
    if (!light) return;
    const float value = intensity.Evaluate(t);
    light->SetIntensity(value);
    light->SetColor(color.Evaluate(t));
    // A light whose curve falls to 0 or below is switched off, and comes back on at the first step
    // where the curve is positive again.
    light->SetEnabled(value > 0);
  };
  drive(sun, m_SunIntensity, m_SunColor);
  drive(moon, m_MoonIntensity, m_MoonColor);
  if (m_Skybox) m_Skybox->SetFloat(SKY_BLEND, m_SkyboxBlend.Evaluate(t));
}

}  // namespace drovanel
