/*
 * Keeps a scene's ambient light, fog and sky within usable limits and works out from them how much
 * fog covers a surface and what colour the sky has in a direction. Components enter a shared list
 * when enabled and leave it when disabled or destroyed, and the active settings are the first in
 * that list for a world. Values with limits are registered by their setters, so the same checks
 * hold when they are set by field name.
 */
#include "platform/graphics/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorMath.h"
#include "platform/graphics/EnabledList.h"
#include "platform/graphics/GraphicsFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {}  // namespace

void RenderSettings::SetAmbientIntensity(float intensity) {
  // NaN and infinity leave the old value in place, while negative numbers become 0.
  if (IsFinite(intensity)) _ambientIntensity = std::max(intensity, 0.f);
}

void RenderSettings::SetFogMode(FogMode mode) {
  // Refuses numbers cast from outside the enum, so the switch in FogAmount has a case for every
  // mode that gets through.
  if (static_cast<int>(mode) >= 1 && static_cast<int>(mode) <= 3) _fogMode = mode;
}

void RenderSettings::SetFogDensity(float density) {
  if (IsFinite(density)) _fogDensity = std::max(density, 0.f);
}

// Start and end are set one at a time, so they may be out of order for a while; FogAmount copes
// with that.
void RenderSettings::SetFogStartDistance(float metres) {
  if (IsFinite(metres)) _fogStart = metres;
}

void RenderSettings::SetFogEndDistance(float metres) {
  if (IsFinite(metres)) _fogEnd = metres;
}

void RenderSettings::SetFogMaximum(float amount) {
  if (IsFinite(amount)) _fogMaximum = std::clamp(amount, 0.f, 1.f);
}

float RenderSettings::FogAmount(float distance) const {
  if (!_fog) return 0;
  distance = std::max(distance, 0.f);
  float visible = 1;  // share of the surface's own colour left
  switch (_fogMode) {
    case FogMode::Linear:
      // From 30 to 300 metres, a surface at 165 keeps (300 - 165) / 270 = 0.5 of its colour. If
      // the end is not past the start, the division would fail or run backwards, so the fog
      // becomes a hard edge at the end distance.
      visible = _fogEnd > _fogStart ? (_fogEnd - distance) / (_fogEnd - _fogStart) : (distance < _fogEnd ? 1.f : 0.f);
      break;
    case FogMode::Exponential:
      visible = std::exp(-_fogDensity * distance);
      break;
    case FogMode::ExponentialSquared: {
      // Squaring keeps near things clearer: at density 0.01, 50 metres gives about 0.22 fog here
      // against 0.39 in the plain exponential mode, and both give 0.63 at 100.
      const float d = _fogDensity * distance;
      visible = std::exp(-d * d);
      break;
    }
  }
  // The clamp is needed for the linear mode, whose share goes above 1 before the start and below 0
  // past the end.
  return std::min(1 - std::clamp(visible, 0.f, 1.f), _fogMaximum);
}

RenderSettings::SkyGradient RenderSettings::EffectiveSky() const {
  if (!_skybox) return {_skyTop, _skyHorizon, _skyBottom};
  const Material& m = *_skybox;
  // A missing first colour falls back to the component's own, and a missing second one to the
  // first, so that blending then changes nothing.
  auto pick = [&](const char* first, const char* second, const Color& fallback) {
    const Color a = m.HasColor(first) ? m.GetColor(first) : fallback;
    const Color b = m.HasColor(second) ? m.GetColor(second) : a;
    return LerpColor(a, b, std::clamp(m.GetFloat("_Blend"), 0.f, 1.f));
  };
  return {pick("_TopColor", "_TopColor2", _skyTop), pick("_HorizonColor", "_HorizonColor2", _skyHorizon),
          pick("_BottomColor", "_BottomColor2", _skyBottom)};
}

Color RenderSettings::SkyColorInDirection(const Vector3& direction) const {
  const SkyGradient sky = EffectiveSky();
  const float len = glm::length(direction);
  // A zero vector has no direction and counts as the horizon, which avoids dividing by zero.
  const float y = len > 0 ? std::clamp(direction.y / len, -1.f, 1.f) : 0.f;
  // The same curve the sky shader draws: the horizon band is soft, the zenith colour comes in
  // quickly above it.
  if (y >= 0) return LerpColor(sky.horizon, sky.top, std::sqrt(y));
  // Mirrors the curve above, with the sign turned for the root: y = -0.25 is already halfway to
  // the bottom colour.
  return LerpColor(sky.horizon, sky.bottom, std::sqrt(-y));
}

RenderSettings* RenderSettings::Active(const World& world) {
  std::vector<RenderSettings*> all = AllEnabled(world);
  return all.empty() ? nullptr : all.front();
}

RenderSettings* RenderSettings::Active() {
  const World* world = World::Current();
  return world ? Active(*world) : nullptr;
}

namespace {
// Made on first use, so it exists whenever the first component is enabled.
EnabledList<RenderSettings>& EnabledRenderSettingss() {
  static EnabledList<RenderSettings> list;
  return list;
}
}  // namespace

std::vector<RenderSettings*> RenderSettings::AllEnabled(const World& world) {
  return EnabledRenderSettingss().For(world);
}
void RenderSettings::OnEnable() { EnabledRenderSettingss().Add(this); }
void RenderSettings::OnDisable() { EnabledRenderSettingss().Remove(this); }
// Never left in the list, even if the world could not tell it it was going.
RenderSettings::~RenderSettings() { EnabledRenderSettingss().Remove(this); }

void RenderSettings::Register(ComponentRegistry& registry) {
  registry.Register<RenderSettings>("RenderSettings")
      .Field("ambientSkyColor", &RenderSettings::_ambientSky)
      .Field("ambientEquatorColor", &RenderSettings::_ambientEquator)
      .Field("ambientGroundColor", &RenderSettings::_ambientGround)
      .Setter("ambientIntensity", &RenderSettings::SetAmbientIntensity)
      .Field("fog", &RenderSettings::_fog)
      .Setter("fogMode", &RenderSettings::SetFogMode)
      .Field("fogColor", &RenderSettings::_fogColor)
      .Setter("fogDensity", &RenderSettings::SetFogDensity)
      .Setter("fogStartDistance", &RenderSettings::SetFogStartDistance)
      .Setter("fogEndDistance", &RenderSettings::SetFogEndDistance)
      .Setter("fogMaximum", &RenderSettings::SetFogMaximum)
      .Field("skyTopColor", &RenderSettings::_skyTop)
      .Field("skyHorizonColor", &RenderSettings::_skyHorizon)
      .Field("skyBottomColor", &RenderSettings::_skyBottom)
      .Setter("skybox", &RenderSettings::SetSkybox)
      .Field("sun", &RenderSettings::_sun);
}

}  // namespace drovanel
