#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class ComponentRegistry;

// A light: directional (like the sun, shining along its object's forward axis from infinitely
// far) or a point light (a lamp or a fire, fading out at `Range` metres). Switched off by
// disabling the component. The renderer lights with the two brightest directional lights and the
// point lights nearest to the camera; the sun of the render settings casts the shadows.
class Light : public Component {
 public:
  ~Light() override;

  enum class LightType { Directional = 0, Point = 1 };
  friend DROVANEL_ENUM_NAMES(LightType, Directional, Point)
  enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
  friend DROVANEL_ENUM_NAMES(LightShadows, None, Hard, Soft)

  LightType Type() const { return _type; }
  void SetType(LightType type);
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  // Zero or more; a value that is not a number is ignored.
  float Intensity() const { return _intensity; }
  void SetIntensity(float intensity);
  float Range() const { return _range; }
  void SetRange(float metres);
  LightShadows Shadows() const { return _shadows; }
  void SetShadows(LightShadows shadows);
  // How dark shadows are, 0 (no shadow) to 1 (only ambient light).
  float ShadowStrength() const { return _shadowStrength; }
  void SetShadowStrength(float strength);

  // The direction the light travels (directional lights): the object's forward axis.
  Vector3 Direction() const;

  // The enabled Light components of `world` (active objects only), in the order they were enabled.
  static std::vector<Light*> AllEnabled(const World& world);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType _type = LightType::Directional;
  Color _color{1, 1, 1, 1};
  float _intensity = 1;
  float _range = 10;
  LightShadows _shadows = LightShadows::None;
  float _shadowStrength = 0.8f;
};

}  // namespace drovanel
