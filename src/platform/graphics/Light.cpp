/*
 * Keeps a light's settings within range and tracks which lights are enabled. Register sends scene
 * data through the same setters that code uses, so both get the same checks; only the colour is
 * written straight to its field. OnEnable and OnDisable maintain one list for all worlds, which
 * AllEnabled filters by world.
 */
#include "platform/graphics/Light.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/EnabledList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace drovanel {

void Light::SetType(LightType type) {
  if (type == LightType::Directional || type == LightType::Point) _type = type;
}

void Light::SetIntensity(float intensity) {
  // A negative intensity becomes 0, while NaN or infinity leaves the old value.
  if (std::isfinite(intensity)) _intensity = std::max(intensity, 0.f);
}

void Light::SetRange(float metres) {
  if (std::isfinite(metres) && metres > 0) _range = metres;
}

void Light::SetShadows(LightShadows shadows) {
  // An enum can hold numbers outside its named values, so the range is checked as an integer.
  if (static_cast<int>(shadows) >= 0 && static_cast<int>(shadows) <= 2) _shadows = shadows;
}

void Light::SetShadowStrength(float strength) {
  if (std::isfinite(strength)) _shadowStrength = std::clamp(strength, 0.f, 1.f);
}

Vector3 Light::Direction() const { return GetTransform().Forward(); }

namespace {
EnabledList<Light>& EnabledLights() {
  static EnabledList<Light> list;
  return list;
}
}  // namespace

std::vector<Light*> Light::AllEnabled(const World& world) { return EnabledLights().For(world); }
void Light::OnEnable() { EnabledLights().Add(this); }
void Light::OnDisable() { EnabledLights().Remove(this); }
// Never left in the list, even if the world could not tell it it was going.
Light::~Light() { EnabledLights().Remove(this); }

void Light::Register(ComponentRegistry& registry) {
  registry.Register<Light>("Light")
      .Setter("type", &Light::SetType)
      .Field("color", &Light::_color)
      .Setter("intensity", &Light::SetIntensity)
      .Setter("range", &Light::SetRange)
      .Setter("shadows", &Light::SetShadows)
      .Setter("shadowStrength", &Light::SetShadowStrength);
}

}  // namespace drovanel
