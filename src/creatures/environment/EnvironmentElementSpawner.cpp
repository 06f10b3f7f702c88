/*
 * Scatters copies of randomly chosen templates over a polygon in one pass when the component
 * starts. Start makes m_count independent tries through SpawnElement, which draws a point, drops
 * it onto the terrain, builds a template, poses it and keeps it if its collider meets no other.
 * The point comes from the polygon's own draws; template, tilt and depth are drawn through
 * RandomBits with _random, so adding or reordering draws changes what a given seed produces.
 * Placed elements are held as children of the spawner, not in a list.
 */
#include "creatures/environment/EnvironmentElementSpawner.h"

#include <algorithm>

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "creatures/groups/CustomPolygon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(EnvironmentElementSpawnerLog, "EnvironmentElementSpawner");

// A uniform float from `lower` to `upper`, both included.
float Between(const std::function<uint32_t()>& bits, float lower, float upper) {
  // As a float the divisor rounds to 4294967296, and so does a draw of 4294967295, so the largest
  // draw gives exactly 1 and `upper` can be reached.
  const float unit = static_cast<float>(RandomBits(bits)) / 4294967295.f;
  return lower + (upper - lower) * unit;
}
}  // namespace

DROVANEL_COMPONENT(EnvironmentSpawnedElementItem);
void EnvironmentSpawnedElementItem::Register(ComponentRegistry& registry) {
  registry.Register<EnvironmentSpawnedElementItem>("EnvironmentSpawnedElementItem")
      .Field("m_minRotation", &EnvironmentSpawnedElementItem::m_minRotation)
      .Field("m_maxRotation", &EnvironmentSpawnedElementItem::m_maxRotation)
      .Field("m_minHeight", &EnvironmentSpawnedElementItem::m_minHeight)
      .Field("m_maxHeight", &EnvironmentSpawnedElementItem::m_maxHeight);
}

Vector3 EnvironmentSpawnedElementItem::CalculateSpawnDiff(const std::function<uint32_t()>& bits) const {
  // The three draws are separate statements because C++ leaves the evaluation order of function
  // arguments open; inside the constructor call the same seed could give another tilt.
  const float x = Between(bits, m_minRotation.x, m_maxRotation.x);
  const float y = Between(bits, m_minRotation.y, m_maxRotation.y);
  const float z = Between(bits, m_minRotation.z, m_maxRotation.z);
  return Vector3(x, y, z);
}

float EnvironmentSpawnedElementItem::GetHeightDiff(const std::function<uint32_t()>& bits) const {
  return Between(bits, m_minHeight, m_maxHeight);
}

DROVANEL_COMPONENT(EnvironmentElementSpawner);
void EnvironmentElementSpawner::Register(ComponentRegistry& registry) {
  registry.Register<EnvironmentElementSpawner>("EnvironmentElementSpawner")
      .Field("m_count", &EnvironmentElementSpawner::m_count)
      .Field("m_LayerMask", &EnvironmentElementSpawner::m_LayerMask)
      .Field("m_templates", &EnvironmentElementSpawner::m_templates);
}

int32_t EnvironmentElementSpawner::GetTerrainMask() {
  const int32_t layer = LayerMask::NameToLayer("TerrainLayer");
  // % keeps the sign of a negative index, so 32 is added to keep the shift within 0..31: 8 stays
  // 8, -1 becomes 31.
  return LayerMask::Bit(((layer % 32) + 32) % 32);
}

std::optional<Vector3> EnvironmentElementSpawner::GetTerrainPoint(const Vector3& castPoint) {
  // The ray goes down only, so the polygon has to lie above the terrain it fills. Trigger volumes
  // do not count as ground.
  const std::optional<RaycastHit> hit =
      Physics::Raycast(castPoint, Vector3(0, -1, 0), GROUND_SEARCH, GetTerrainMask(), QueryTriggerInteraction::Ignore);
  if (!hit) return std::nullopt;
  return hit->point + Vector3(0, GROUND_LIFT, 0);
}

void EnvironmentElementSpawner::Start() {
  _spawnPolygon = GetComponent<CustomPolygon>();
  if (!_spawnPolygon) {
    EnvironmentElementSpawnerLog().ErrF("{0}: no CustomPolygon beside the spawner; nothing is scattered",
                                        Object().Name());
    return;
  }
  if (m_templates.empty()) {
    EnvironmentElementSpawnerLog().ErrF("{0}: m_templates is empty; nothing is scattered", Object().Name());
    return;
  }
  // A try that fails is not made up for, and a count of 0 or less places nothing.
  for (int32_t i = 0; i < m_count; ++i) SpawnElement();
  EnvironmentElementSpawnerLog().InfoF("{0}: {1} of {2} elements placed", Object().Name(),
                                       static_cast<int32_t>(Elements().size()), m_count);
}

GameObject* EnvironmentElementSpawner::SpawnElement() {
  CustomPolygon* polygon = _spawnPolygon.Get();
  // Guards callers other than Start, and keeps the modulo below from dividing by zero.
  if (!polygon || m_templates.empty()) return nullptr;
  // Ground is looked for before anything is drawn from _random or built, so a miss costs no
  // template draw and leaves no object to remove.
  const std::optional<Vector3> ground = GetTerrainPoint(polygon->GetRandomPointInPoly());
  if (!ground) return nullptr;
  const std::string& name = m_templates[RandomBits(_random) % m_templates.size()];
  // A broken name stays in m_templates, so the odds of the other templates do not shift; its tries
  // are simply spent.
  if (std::find(_brokenTemplates.begin(), _brokenTemplates.end(), name) != _brokenTemplates.end()) return nullptr;
  GameObject* copy = GetWorld().Scenes().Instantiate(name);
  if (!copy) {
    EnvironmentElementSpawnerLog().ErrF("{0}: the template \"{1}\" in m_templates does not build", Object().Name(),
                                        name);
    _brokenTemplates.push_back(name);
    return nullptr;
  }
  Transform& t = copy->GetTransform();
  t.SetParent(&GetTransform(), true);
  const auto* item = copy->GetComponent<EnvironmentSpawnedElementItem>();
  // Drops whatever rotation the template or the new parent gave, so that the tilt starts from the
  // identity in world space.
  t.SetRotation(Quaternion(1, 0, 0, 0));
  if (item) t.Rotate(item->CalculateSpawnDiff(_random));
  const float sink = item ? item->GetHeightDiff(_random) : 0.f;
  // With a hit at height 12, the lift of 0.1 and a sink of 0.3 put the element at 11.8. The pose
  // has to be final before Intersects, which tests the collider where it stands.
  t.SetPosition(*ground - Vector3(0, sink, 0));
  if (Intersects(*copy)) {
    // Out of the physics world at once, so the next try of this frame doesn't meet it.
    copy->SetActive(false);
    GetWorld().Destroy(*copy);
    return nullptr;
  }
  return copy;
}

bool EnvironmentElementSpawner::Intersects(GameObject& element) const {
  // Only a collider on the root object is tested; a copy without one is accepted wherever it
  // lands.
  const Collider* own = element.GetComponent<Collider>();
  if (!own) return false;
  // The copy (and those placed before it this frame) where they stand now, not where they were made.
  Physics::SyncTransforms();
  const Bounds box = own->GetBounds();
  for (Collider* other : Physics::OverlapBox(box.center, box.extents, element.GetTransform().Rotation(), m_LayerMask,
                                             QueryTriggerInteraction::Ignore)) {
    const Transform& t = other->GetTransform();
    // The box also finds the copy's own colliders, so hits on the copy and its descendants are
    // skipped.
    if (&t.Object() != &element && !t.IsChildOf(element.GetTransform())) return true;
  }
  return false;
}

std::vector<GameObject*> EnvironmentElementSpawner::Elements() const {
  std::vector<GameObject*> out;
  // Any active child counts, whether SpawnElement made it or not.
  for (Transform* child : GetTransform().Children())
    if (child && !child->Object().IsDestroyPending() && child->Object().ActiveSelf()) out.push_back(&child->Object());
  return out;
}

}  // namespace drovanel
