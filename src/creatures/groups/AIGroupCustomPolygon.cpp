/*
 * Gives a creature group an outline as its area by overriding where the next creature is placed.
 * StartUp finds the polygon, and each later spawn of the base class comes back here through
 * GetRandomSpawnPoint, which draws points until one has terrain below it. The terrain mask and the
 * record of unknown layer names are shared by all groups.
 */
#include "creatures/groups/AIGroupCustomPolygon.h"

#include <mutex>
#include <set>
#include <string>

#include "core/log/ClassLogger.h"
#include "creatures/groups/AIGroupFields.h"
#include "creatures/groups/CustomPolygon.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(AIGroupCustomPolygonLog, "AIGroupCustomPolygon");

// The terrain's mask, worked out on first use. Kept apart from a "not yet" sentinel, since the
// mask of layer 31 is itself negative.
std::optional<int32_t> _terrainMaskCache;

}  // namespace

DROVANEL_COMPONENT(AIGroupCustomPolygon);

void AIGroupCustomPolygon::Register(ComponentRegistry& registry) {
  auto type = registry.Register<AIGroupCustomPolygon>("AIGroupCustomPolygon");
  AddGroupFields(type);
}

void AIGroupCustomPolygon::StartUp() {
  _spawnPolygon = GetComponent<CustomPolygon>();
  // The polygon has to be looked up before AIGroup::StartUp, which already spawns the first batch
  // through GetRandomSpawnPoint.
  if (!_spawnPolygon) ReportOnce("polygon", "no CustomPolygon on its object: creatures spawn at the group");
  AIGroup::StartUp();
}

int32_t AIGroupCustomPolygon::MaskOfLayer(std::string_view name) {
  const int32_t layer = LayerMask::NameToLayer(name);
  if (layer < 0) {
    static std::mutex guard;
    // std::less<> lets the set compare mixed string types. The lock covers the set because it is
    // shared by every caller.
    static std::set<std::string, std::less<>> reported;
    const std::lock_guard lock(guard);
    if (reported.insert(std::string(name)).second)
      AIGroupCustomPolygonLog().ErrF("No physics layer is called \"{}\": its mask is empty", name);
    return 0;
  }
  return LayerMask::Bit(layer % LayerMask::LAYER_COUNT);
}

int32_t AIGroupCustomPolygon::GetTerrainMask() {
  // An empty mask is cached too, so a missing layer is looked up once.
  if (!_terrainMaskCache) _terrainMaskCache = MaskOfLayer("TerrainLayer");
  return *_terrainMaskCache;
}

std::optional<Vector3> AIGroupCustomPolygon::GetTerrainPoint(const Vector3& castPoint) {
  const int32_t mask = GetTerrainMask();
  // With no terrain layer there is nothing to hit, so the cast is skipped.
  if (mask == 0) return std::nullopt;
  auto hit = Physics::Raycast(castPoint, Vector3(0, -1, 0), CAST_DISTANCE, mask);
  if (!hit) return std::nullopt;
  return hit->point + Vector3(0, 0.1f, 0);
}

Vector3 AIGroupCustomPolygon::GetRandomSpawnPoint() {
  if (!_spawnPolygon || !_spawnPolygon->HasArea()) return OnNavMesh(GetTransform().Position());
  for (int32_t attempt = 0; attempt < ATTEMPTS; ++attempt) {
    const Vector3 q = _spawnPolygon->GetRandomPointInPoly();
    // The first point with ground ends the search, even if OnNavMesh then finds nothing navigable
    // near it.
    if (auto ground = GetTerrainPoint(q)) return OnNavMesh(*ground);
  }
  ReportOnce("position", "Can't find position: no ground under its outline, creatures spawn at the group");
  return GetTransform().Position();
}

}  // namespace drovanel
