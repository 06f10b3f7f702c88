#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drovanel {

class GameObject;

// A float that animation clips may drive: a property of one component type (or of the object
// itself, "GameObject", or its "Transform"), named the way clip files name it, e.g.
// ("Label", "color.a") or ("Transform", "localPosition.x"). Discrete properties (an object's
// active flag) jump instead of blending: a value above 0.5 means true.
struct AnimatedProperty {
  std::string component;
  std::string property;
  bool discrete = false;
  // The current value, or nullopt when the object lacks the component.
  std::function<std::optional<float>(GameObject&)> get;
  // Writes the value; false when the object lacks the component.
  std::function<bool(GameObject&, float)> set;
};

namespace AnimatedProperties {
// The property of that component type and name, or null. The engine's own widgets and the
// transform are known from the start: see AnimatedProperty.cpp for the list.
const AnimatedProperty* Find(std::string_view component, std::string_view property);
// Makes a property of a game component animatable (before the clips that use it are loaded).
// A second registration of the same component and property replaces the first.
void Register(AnimatedProperty property);
}  // namespace AnimatedProperties

}  // namespace drovanel
