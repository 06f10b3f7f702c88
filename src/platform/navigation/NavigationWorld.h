#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

class dtCrowd;

namespace drovanel {

class NavMeshAgent;
class NavMeshBuilder;
class World;

// The navigation of one world: its navigation mesh and the crowd (DetourCrowd) that moves every
// agent of the world, all together, once a frame. The world's own navigation is made on first
// use and goes when the world goes; it moves its agents at the start of each frame (after the
// clock advanced, before the components' updates), so Update sees where the agents went this
// frame and a destination set in Update is followed from the next frame on.
//
// New paths are planned at most NEW_PATHS_PER_FRAME a frame: when a whole group asks at once
// (a scene starts, a herd takes fright) the rest wait their turn, pending, for a frame or a few,
// so that no single frame pays for every search.
class NavigationWorld {
 public:
  // The navigation of `world`, made on first use.
  static NavigationWorld& Of(World& world);
  // The navigation of World::Current(); null when no world exists.
  static NavigationWorld* Current();

  // A navigation of its own, stepped by hand (tools and benchmarks); `world` (optional) is where
  // NavMeshGeometry pieces are looked for.
  explicit NavigationWorld(World* world = nullptr);
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Replaces the mesh (null removes it). Agents are placed on the new mesh where they stand;
  // their paths are planned again.
  void SetNavMesh(std::shared_ptr<NavMesh> mesh);
  NavMesh* Mesh() const { return _mesh.get(); }
  const std::shared_ptr<NavMesh>& SharedMesh() const { return _mesh; }
  // Builds the mesh of `builder` (or reads it from the cache folder: "<data folder>/navmesh" unless
  // set otherwise) and uses it.
  bool Build(const NavMeshBuilder& builder, bool* fromCache = nullptr);
  // The scene's NavMeshGeometry pieces or ColliderNavMesh surfaces came or went: the mesh is made
  // again from every enabled one at the start of the next frame (and removed when none is left).
  void GeometryChanged() { _geometryChanged = true; }
  // Makes the mesh from the scene's pieces and surfaces now (read from the cache when built
  // before); false, and no mesh, when nothing walkable came out. A surface's own settings win
  // over SetBuildSettings.
  bool RebuildFromScene();
  // Settings of the meshes made from the scene's pieces.
  void SetBuildSettings(const NavMeshBuildSettings& settings) { _buildSettings = settings; }
  void SetCacheFolder(std::string folder) { _cacheFolder = std::move(folder); }
  // Whether the current mesh was read from the cache rather than built.
  bool MeshFromCache() const { return _meshFromCache; }

  // The mesh's queries; without a mesh nothing is found and every path is invalid.
  std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance,
                                           uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                                  uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  std::optional<NavMeshHit> Raycast(const Vector3& from, const Vector3& to,
                                    uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  void SetAreaCost(int32_t area, float cost);

  // Moves every agent by `deltaTime` seconds of game time.
  void Step(float deltaTime);
  size_t AgentCount() const { return _agents.size(); }

  // ---- for NavMeshAgent ----
  dtCrowd* Crowd() const { return _crowd; }
  void Attach(NavMeshAgent& agent);
  void Detach(NavMeshAgent& agent);
  // Room in the crowd for an agent of `radius`: makes the crowd larger when it must.
  void MakeRoom(float radius);
  static constexpr int NEW_PATHS_PER_FRAME = 8;
  // Whether one more new path may go to the crowd before its next update (counted when true).
  bool TakePathSlot();
  // The agent's path goes to the crowd once there is room; Unqueue forgets it.
  void QueuePath(NavMeshAgent& agent);
  void Unqueue(NavMeshAgent& agent);

 private:
  bool MakeCrowd(int capacity, float radius);

  World* _world = nullptr;
  NavMeshBuildSettings _buildSettings;
  std::string _cacheFolder;
  bool _geometryChanged = false;
  bool _meshFromCache = false;

  std::shared_ptr<NavMesh> _mesh;
  dtCrowd* _crowd = nullptr;
  int _capacity = 0;
  float _crowdRadius = 0;
  std::vector<NavMeshAgent*> _agents;
  std::deque<NavMeshAgent*> _waiting;
  int _pathsSinceUpdate = 0;
};

}  // namespace drovanel
