#pragma once
// Vector math used everywhere in the game: GLM under the names the game speaks.
#include <glm/glm.hpp>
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
}  // namespace drovanel
