#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace drovanel {

// A point found on the navigation mesh.
struct NavMeshHit {
  Vector3 position{0};
  Vector3 normal{0};   // of the wall that stopped a ray; zero for sampled points
  float distance = 0;  // from the point asked about (or along the ray)
  int32_t area = 0;
};

enum class NavMeshPathStatus {
  PathComplete = 0,  // reaches the end point
  PathPartial = 1,   // ends as close to the end point as the search got
  PathInvalid = 2,   // no way: an end off the mesh, on another island, or a bad request
};

// The corners of a walkable path, start and end included. Reused between queries so that
// asking for a path does not allocate once the corner list has grown.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // Sum of the lengths of the legs between the corners.
  float Length() const;
};

// A navigation mesh made by NavMeshBuilder (or read back from its cache), with the queries the
// game asks of it. Every polygon also knows its island: the part of the mesh it is connected
// to, so that a request between two islands is answered "not reachable" without a search.
//
// Requests with a position that is not a finite number are refused; the first refusal of each
// kind is logged, later ones are refused silently.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The nearest point of the mesh within `maxDistance` of `point` (straight-line distance),
  // among the areas of `areaMask`; nullopt when there is none.
  std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance,
                                           uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  // The walkable path from `from` to `to` (both snapped to the mesh nearby) into `path`.
  NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                                  uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  // Walks a straight line over the mesh surface from `from` towards `to`: the point where a wall
  // stops it, or nullopt when it gets there unhindered (or `from` is not on the mesh).
  std::optional<NavMeshHit> Raycast(const Vector3& from, const Vector3& to,
                                    uint32_t areaMask = NavMeshAreas::ALL_AREAS);
  // Whether the mesh near the two points is one connected piece (cheap: no path search).
  bool SameIsland(const Vector3& a, const Vector3& b);

  // Cost factor of walking one metre through `area` (1 for every area at first); paths prefer
  // cheap areas. Costs below 1 are raised to 1, so that the path search stays exact.
  void SetAreaCost(int32_t area, float cost);
  float AreaCost(int32_t area) const;

  const NavMeshBuildSettings& Settings() const { return _settings; }
  int32_t TileCount() const { return _tileCount; }
  int32_t PolygonCount() const { return _polygonCount; }
  int32_t IslandCount() const { return _islandCount; }
  Vector3 BoundsMin() const { return _boundsMin; }
  Vector3 BoundsMax() const { return _boundsMax; }

  // ---- for the rest of the navigation layer ----
  static constexpr uint32_t NO_ISLAND = 0xFFFFFFFFu;
  // Takes ownership of a Detour mesh whose tiles are all added; null when `mesh` is null or the
  // query object cannot be made.
  static std::unique_ptr<NavMesh> Adopt(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
  dtNavMesh* Detour() const { return _mesh; }
  dtNavMeshQuery* Query() const { return _query; }
  const dtQueryFilter& Filter() const { return *_filter; }
  uint32_t IslandOf(uint32_t polyRef) const;
  // Box half-size used to find the polygon under a path end or an agent.
  Vector3 PlacementExtents() const;
  // The polygon nearest to `point` within `extents`, and the point on it; 0 when none.
  uint32_t FindNearestPolygon(const Vector3& point, const Vector3& extents, Vector3* nearest = nullptr) const;
  // Logs the first refusal of `operation` (a bit of the mask below); answers whether `values`
  // are all finite.
  enum Operation : uint32_t { SAMPLE = 1, PATH = 2, RAYCAST = 4, ISLAND = 8 };
  bool CheckFinite(Operation operation, const char* name, std::initializer_list<Vector3> points,
                   float extra = 0);

 private:
  NavMesh() = default;
  void ComputeIslands();
  uint32_t NearestWithin(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter,
                         Vector3* nearest) const;

  dtNavMesh* _mesh = nullptr;
  dtNavMeshQuery* _query = nullptr;
  std::unique_ptr<dtQueryFilter> _filter;
  NavMeshBuildSettings _settings;
  // Island of each polygon: _islands[_tileIslandBase[tile index] + polygon index].
  std::vector<uint32_t> _tileIslandBase;
  std::vector<uint32_t> _islands;
  int32_t _tileCount = 0;
  int32_t _polygonCount = 0;
  int32_t _islandCount = 0;
  Vector3 _boundsMin{0}, _boundsMax{0};
  // Scratch space of the path queries.
  std::vector<uint32_t> _polys;
  std::vector<float> _straight;
  uint32_t _reported = 0;
};

}  // namespace drovanel
