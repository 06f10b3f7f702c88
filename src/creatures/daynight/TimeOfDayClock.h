#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/ITimeOfDay.h"
#include "core/SceneSingleton.h"
#include "creatures/daynight/ColorGradient.h"
#include "firstperson/FloatCurve.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Light;
class Material;

// The island's clock: one day lasts m_DayDuration seconds of play. It lights the scene by the
// time of day (sun and moon intensity and colour from their curves and gradients, the ambient
// light from the moon's and the sun's colour blended by how near noon it is, the fog colour, the
// sky material's "_Blend") and publishes Day or Night to the world (ITimeOfDay): day lies strictly
// between sunrise and sunset, both bounds belong to the night. The state is published once at
// start and then on each change. The clock steps m_TimeUpdatePerHour times per game hour.
//
// The sun is m_Sun, or when that is not set the sun of the scene's render settings (else the light
// on the render settings' own object); without a
// sun or a moon the clock logs an error, switches itself off and the time of day stays Day.
// A day length or a number of steps per hour below 1 is logged once and the default used; a start
// hour outside 0..23 is logged once and wrapped into the day.
class TimeOfDayClock : public SceneSingleton<TimeOfDayClock>, public ITimeOfDay {
 public:
  // Scene data names it "TimeOfDay" (the name of the day-or-night value it publishes).
  static constexpr std::string_view TYPE_NAME = "TimeOfDay";
  static constexpr int32_t DEFAULT_DAY_DURATION = 900;
  static constexpr int32_t DEFAULT_UPDATES_PER_HOUR = 4;

  static void Register(ComponentRegistry& registry);

  // ITimeOfDay
  Value<TimeOfDay>& State() override { return _state; }
  float NormalizedTime() const override { return m_NormalizedTime; }
  int32_t CurrentHour() const override { return m_CurrentHour; }
  void SetNormalizedTime(float time) override;

  // Day when sunrise / 24 < time < sunset / 24.
  TimeOfDay StateAt(float normalizedTime) const;
  // Seconds of play between two steps of the clock.
  float UpdateTime() const { return m_UpdateTime; }
  Light* Sun() const { return m_Sun.Get(); }
  Light* Moon() const { return m_Moon.Get(); }

  // Scene settings (tests set them before the first frame).
  Ref<Light> m_Sun;
  Ref<Light> m_Moon;
  float m_SunRiseTime = 8.5f;
  float m_SunSetTime = 20.5f;
  bool m_StopTime = false;
  int32_t m_CurrentHour = 6;
  bool m_RandomEveryTime = false;
  int32_t m_DayDuration = DEFAULT_DAY_DURATION;
  int32_t m_TimeUpdatePerHour = DEFAULT_UPDATES_PER_HOUR;
  RenderSettings::FogMode m_FogMode = RenderSettings::FogMode::Linear;
  ColorGradient m_FogColor;
  FloatCurve m_SunIntensity = FloatCurve::Constant(1);
  FloatCurve m_MoonIntensity = FloatCurve::Constant(0);
  ColorGradient m_SunColor;
  ColorGradient m_MoonColor;
  std::shared_ptr<Material> m_Skybox;
  FloatCurve m_SkyboxBlend;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // One step of the clock: the time on, the lighting and the state.
  void Step();
  void ApplyLighting(RenderSettings* settings);
  void CheckSettings();

  Value<TimeOfDay> _state{TimeOfDay::Day};
  TimeOfDay m_InternalState = TimeOfDay::Day;
  float m_NormalizedTime = 0;
  float m_TimeIncrement = 0;
  float m_UpdateTime = 0;
  float m_TimePast = 0;
  bool _running = false;
};

}  // namespace drovanel
