#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class CustomPolygon;

// On the root of a template that an environment spawner scatters: the range of its random tilt
// (Euler angles, degrees, each axis drawn on its own) and of how deep it is sunk into the ground.
class EnvironmentSpawnedElementItem : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Vector3 m_minRotation{0};
  Vector3 m_maxRotation{0};
  float m_minHeight = 0;
  float m_maxHeight = 0;

  // (a uniform angle between the two rotations' x, the same for y and z), from `bits`.
  Vector3 CalculateSpawnDiff(const std::function<uint32_t()>& bits) const;
  // A uniform depth between m_minHeight and m_maxHeight.
  float GetHeightDiff(const std::function<uint32_t()>& bits) const;
};

// Scatters environment elements (plants, rocks) over the CustomPolygon of its own object on its
// first frame: m_count tries, each at a random point of the polygon, dropped onto the ground
// below ("TerrainLayer", at most 500 m down, 0.1 m above the hit), a template picked at random
// from m_templates, tilted and sunk by the template's ranges. An element whose collider's box
// touches a collider of another object on m_LayerMask is removed again; a try without ground
// below leaves nothing. Nobody tries again, so fewer than m_count may stand. Draws come from the
// game's random source, so a seeded game scatters the same way every time. A template name that
// does not build is logged once and its tries leave nothing.
class EnvironmentElementSpawner : public Component {
 public:
  static constexpr float GROUND_SEARCH = 500.f;
  static constexpr float GROUND_LIFT = 0.1f;

  static void Register(ComponentRegistry& registry);

  int32_t m_count = 10;
  LayerMask m_LayerMask;
  std::vector<std::string> m_templates;

  // One placement try; the element placed, or null.
  GameObject* SpawnElement();
  // The ground straight below `castPoint`, raised by 0.1 m; nullopt without ground.
  static std::optional<Vector3> GetTerrainPoint(const Vector3& castPoint);
  static int32_t GetTerrainMask();

  // The elements standing now.
  std::vector<GameObject*> Elements() const;
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

 protected:
  void Start() override;

 private:
  bool Intersects(GameObject& element) const;

  Ref<CustomPolygon> _spawnPolygon;
  std::function<uint32_t()> _random;
  std::vector<std::string> _brokenTemplates;
};

}  // namespace drovanel
