#pragma once
// Vector math used everywhere in the game: GLM under the names the game speaks.
#include <glm/glm.hpp>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace drovanel {
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// An RGBA colour of four floats.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

// Whether every component is a finite number (no NaN, no infinity).
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The rotation whose forward (+z) points along `direction` (a unit vector), up kept as near the
// world's up as the direction allows.
inline Quaternion FacingRotation(const Vector3& direction) {
  const Vector3 up = std::abs(direction.y) > 0.999f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  return glm::quatLookAtLH(direction, up);
}
}  // namespace drovanel
