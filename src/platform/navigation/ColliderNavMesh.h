#pragma once
#include <cstdint>
#include <limits>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class NavMeshBuilder;
class World;

// Makes the world's navigation mesh from what the scene already stands on: every terrain and
// every static collider (enabled, not a trigger, not moved by a rigid body). Terrain is walked
// on; the other shapes are walked on where they are low and flat enough and block elsewhere.
// Geometry lying wholly below `minHeight` (the sea floor, terrain under water) is left out, so
// nothing walks there.
//
// The mesh is made on the object's first frame and whenever Rebuild is asked for, through the
// world's navigation (NavigationWorld): a build is cached under the data folder, keyed by the
// digest of the geometry and the settings, so loading the same scene again reads the mesh; a
// stale or damaged cache file is rebuilt and replaced.
class ColliderNavMesh : public Component {
 public:
  const NavMeshBuildSettings& Settings() const { return _settings; }
  void SetSettings(const NavMeshBuildSettings& settings) { _settings = settings; }
  float MinHeight() const { return _minHeight; }
  void SetMinHeight(float height) { _minHeight = height; }
  // Physics layers whose colliders count; every layer unless set.
  int32_t Layers() const { return _layers; }
  void SetLayers(int32_t mask) { _layers = mask; }

  // The walkable geometry of `world` as this surface sees it.
  void AddTo(NavMeshBuilder& builder, World& world) const;
  // Makes the world's mesh again from the scene as it stands now; false when nothing walkable
  // came out (the previous mesh is then removed).
  bool Rebuild();
  // Whether the last build was read from the cache.
  bool FromCache() const { return _fromCache; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  // The mesh goes with the surface: it is made again (or removed) at the start of the next frame.
  void OnDisable() override;

 private:
  void SetCellSize(float v) { _settings.cellSize = v; }
  void SetCellHeight(float v) { _settings.cellHeight = v; }
  void SetTileSize(int32_t v) { _settings.tileSize = v; }
  void SetAgentRadius(float v) { _settings.agentRadius = v; }
  void SetAgentHeight(float v) { _settings.agentHeight = v; }
  void SetAgentMaxClimb(float v) { _settings.agentMaxClimb = v; }
  void SetAgentMaxSlope(float v) { _settings.agentMaxSlope = v; }

  NavMeshBuildSettings _settings;
  float _minHeight = -std::numeric_limits<float>::infinity();
  LayerMask _layers{-1};
  bool _fromCache = false;
};

}  // namespace drovanel
