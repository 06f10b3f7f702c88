#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;

// The lighting of a scene (one per scene; the renderer uses the first active one, or these
// defaults when there is none): ambient light from the sky, the horizon and the ground, fog, the
// sky's gradient and the sun.
//
// The sky is a vertical gradient from `SkyBottomColor` (straight down) through
// `SkyHorizonColor` to `SkyTopColor` (straight up). A sky material, when set, replaces those
// colours: its "_TopColor", "_HorizonColor" and "_BottomColor" blend towards "_TopColor2",
// "_HorizonColor2" and "_BottomColor2" by its "_Blend" (0..1), so a day-night clock can drive it.
class RenderSettings : public Component {
 public:
  ~RenderSettings() override;

  enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
  friend DROVANEL_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared) struct SkyGradient {
    Color top, horizon, bottom;
  };

  const Color& AmbientSkyColor() const { return _ambientSky; }
  void SetAmbientSkyColor(const Color& c) { _ambientSky = c; }
  const Color& AmbientEquatorColor() const { return _ambientEquator; }
  void SetAmbientEquatorColor(const Color& c) { _ambientEquator = c; }
  const Color& AmbientGroundColor() const { return _ambientGround; }
  void SetAmbientGroundColor(const Color& c) { _ambientGround = c; }
  // The ambient light is the sky's ambient colour.
  const Color& AmbientLight() const { return _ambientSky; }
  void SetAmbientLight(const Color& c) { _ambientSky = c; }
  float AmbientIntensity() const { return _ambientIntensity; }
  void SetAmbientIntensity(float intensity);

  bool Fog() const { return _fog; }
  void SetFog(bool on) { _fog = on; }
  FogMode GetFogMode() const { return _fogMode; }
  void SetFogMode(FogMode mode);
  const Color& FogColor() const { return _fogColor; }
  void SetFogColor(const Color& c) { _fogColor = c; }
  float FogDensity() const { return _fogDensity; }
  void SetFogDensity(float density);
  float FogStartDistance() const { return _fogStart; }
  void SetFogStartDistance(float metres);
  float FogEndDistance() const { return _fogEnd; }
  void SetFogEndDistance(float metres);
  // The most of a surface the fog ever covers, 0..1 (1: far enough away, only fog). Below 1 the
  // far sea keeps some of its own colour up to the horizon, where the sky meets it in a line
  // instead of both fading into one haze; nothing is then hidden by the fog alone.
  float FogMaximum() const { return _fogMaximum; }
  void SetFogMaximum(float amount);
  // How much of the fog colour covers a surface `distance` metres away (0 with the fog off).
  float FogAmount(float distance) const;

  const Color& SkyTopColor() const { return _skyTop; }
  void SetSkyTopColor(const Color& c) { _skyTop = c; }
  const Color& SkyHorizonColor() const { return _skyHorizon; }
  void SetSkyHorizonColor(const Color& c) { _skyHorizon = c; }
  const Color& SkyBottomColor() const { return _skyBottom; }
  void SetSkyBottomColor(const Color& c) { _skyBottom = c; }
  // The sky material, or null.
  Material* Skybox() const { return _skybox.get(); }
  void SetSkybox(std::shared_ptr<Material> material) { _skybox = std::move(material); }
  // The gradient drawn: the sky material's blend when there is one, else the three colours.
  SkyGradient EffectiveSky() const;
  // The sky's colour in a direction (a unit vector), along the gradient.
  Color SkyColorInDirection(const Vector3& direction) const;

  // The light that plays the sun (casts the shadows); null when none is set or it is gone.
  Light* Sun() const { return _sun.Get(); }
  void SetSun(Light* light) { _sun = Ref<Light>(light); }

  // The first active settings of the world (of the current world), or null.
  static RenderSettings* Active(const World& world);
  static RenderSettings* Active();

  // The enabled RenderSettings components of `world` (active objects only), in the order they were enabled.
  static std::vector<RenderSettings*> AllEnabled(const World& world);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color _ambientSky{0.55f, 0.6f, 0.7f, 1};
  Color _ambientEquator{0.45f, 0.45f, 0.45f, 1};
  Color _ambientGround{0.3f, 0.27f, 0.22f, 1};
  float _ambientIntensity = 1;
  bool _fog = false;
  FogMode _fogMode = FogMode::Linear;
  Color _fogColor{0.7f, 0.78f, 0.86f, 1};
  float _fogDensity = 0.01f;
  float _fogStart = 30;
  float _fogEnd = 300;
  float _fogMaximum = 1;
  Color _skyTop{0.25f, 0.47f, 0.8f, 1};
  Color _skyHorizon{0.72f, 0.83f, 0.92f, 1};
  Color _skyBottom{0.5f, 0.55f, 0.6f, 1};
  std::shared_ptr<Material> _skybox;
  Ref<Light> _sun;
};

}  // namespace drovanel
