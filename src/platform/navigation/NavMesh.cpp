/*
 * Answers movement questions on a Detour navigation mesh: the nearest point, a path, the first
 * wall on a line, and whether two places are connected. Adopt must finish first, as it sets up the
 * query object, the default filter, the result buffers and the island table the other methods
 * read. Queries that take an area mask copy the default filter, with its area costs, and narrow
 * it. Paths and raycasts first snap their start to a polygon. The query object and the buffers are
 * shared by the calls, so queries on one mesh must not overlap.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/log/Console.h"

namespace drovanel {

// IslandOf and the nearest-polygon methods pass references as uint32_t, so a Detour build with
// 64-bit references would lose their upper bits.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon references are kept as 32-bit numbers");

namespace {
// A search that runs out of nodes ends at the best polygon reached so far, which CalculatePath
// reports as a partial path.
constexpr int MAX_SEARCH_NODES = 4096;
constexpr int MAX_PATH_POLYS = 1024;
constexpr int MAX_CORNERS = 256;

// Keeps the polygon whose closest point is nearest (in straight-line distance) to a centre.
class NearestPolygon final : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* center) : _query(query), _center(center) {}
  // Detour may hand over the polygons in several batches, so the best one is kept in members
  // across calls. On equal distances the first polygon found stays.
  void process(const dtMeshTile* /*tile*/, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, nullptr))) continue;
      const float d = dtVdistSqr(_center, closest);
      if (d < bestDistanceSqr) {
        bestDistanceSqr = d;
        best = refs[i];
        area = polys[i]->getArea();
        dtVcopy(bestPoint, closest);
      }
    }
  }
  // Reference 0 is Detour's invalid polygon and here means that nothing was found. Starting the
  // distance at FLT_MAX lets the first measured polygon win.
  dtPolyRef best = 0;
  float bestDistanceSqr = FLT_MAX;
  float bestPoint[3] = {0, 0, 0};
  int32_t area = 0;

 private:
  // Both the query and the centre are borrowed and must outlive this object.
  const dtNavMeshQuery& _query;
  const float* _center;
};

// The mask is matched against polygon flags, and a polygon needs at least one bit in common with
// it, so a mask of 0 lets nothing through. Working on a copy leaves the mesh's own filter
// unchanged for later queries.
dtQueryFilter MaskedFilter(const dtQueryFilter& base, uint32_t areaMask) {
  dtQueryFilter f = base;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & NavMeshAreas::ALL_AREAS));
  return f;
}
}  // namespace

// Fewer than two corners give a length of 0.
float NavMeshPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first. Detour's free functions accept null, which
  // covers a mesh whose query was never allocated.
  dtFreeNavMeshQuery(_query);
  dtFreeNavMesh(_mesh);
}

// Takes ownership of the mesh as soon as it is not null: when setup fails, the half-built object
// is destroyed and frees it. The caller must not free or use it after a null answer.
std::unique_ptr<NavMesh> NavMesh::Adopt(dtNavMesh* mesh, const NavMeshBuildSettings& settings) {
  if (!mesh) return nullptr;
  std::unique_ptr<NavMesh> out(new NavMesh());
  out->_mesh = mesh;
  out->_settings = settings;
  out->_query = dtAllocNavMeshQuery();
  if (!out->_query || dtStatusFailed(out->_query->init(mesh, MAX_SEARCH_NODES))) {
    Console::Write(Console::Level::Error, "Navigation: the mesh query could not be set up");
    return nullptr;
  }
  out->_filter = std::make_unique<dtQueryFilter>();
  out->_filter->setIncludeFlags(static_cast<unsigned short>(NavMeshAreas::ALL_AREAS));
  out->_filter->setExcludeFlags(0);
  out->_polys.resize(MAX_PATH_POLYS);
  // Detour writes each corner as three floats.
  out->_straight.resize(MAX_CORNERS * 3);
  out->ComputeIslands();
  return out;
}

// Gives every polygon one index across all tiles: the tile's base plus its number within the tile.
// If the first tile holds 10 polygons, polygon 3 of the second has index 13. The first pass sets
// the bases and the table size, which the flood fill in the second needs. Area masks play no part,
// so sharing an island does not promise a path under a given mask.
void NavMesh::ComputeIslands() {
  const dtNavMesh& mesh = *_mesh;
  const int maxTiles = mesh.getMaxTiles();
  _tileIslandBase.assign(static_cast<size_t>(maxTiles), 0);
  uint32_t total = 0;
  bool first = true;
  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // A tile slot without a header holds no tile.
    if (!tile || !tile->header) continue;
    _tileIslandBase[static_cast<size_t>(i)] = total;
    total += static_cast<uint32_t>(tile->header->polyCount);
    ++_tileCount;
    const Vector3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
    const Vector3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
    // The first tile replaces the bounds outright, so their initial value cannot stretch the
    // result.
    _boundsMin = first ? lo : glm::min(_boundsMin, lo);
    _boundsMax = first ? hi : glm::max(_boundsMax, hi);
    first = false;
  }
  _polygonCount = static_cast<int32_t>(total);
  _islands.assign(total, NO_ISLAND);

  // Flood fill over the polygon links: every polygon reached from a seed joins its island.
  std::vector<dtPolyRef> open;
  uint32_t islands = 0;
  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const size_t seed = _tileIslandBase[static_cast<size_t>(i)] + static_cast<size_t>(p);
      if (_islands[seed] != NO_ISLAND) continue;
      const uint32_t island = islands++;
      // Polygons are marked when pushed, not when popped, so none enters the stack twice and loops
      // in the mesh still end.
      _islands[seed] = island;
      // The polygon number takes the lowest bits of a reference, which are zero in the tile's base
      // reference.
      open.push_back(base | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup fits here because the references come from the mesh's own tiles and
        // links.
        mesh.getTileAndPolyByRefUnsafe(ref, &t, &poly);
        // Links are stored per tile, so the list is followed in t, the tile of the popped polygon,
        // which may differ from tile i.
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
          const dtPolyRef next = t->links[l].ref;
          if (!next) continue;
          const unsigned int nextTile = mesh.decodePolyIdTile(next);
          if (nextTile >= _tileIslandBase.size()) continue;
          const size_t index = _tileIslandBase[nextTile] + mesh.decodePolyIdPoly(next);
          if (index >= _islands.size() || _islands[index] != NO_ISLAND) continue;
          _islands[index] = island;
          open.push_back(next);
        }
      }
    }
  }
  _islandCount = static_cast<int32_t>(islands);
}

// Uses the same index as ComputeIslands. Reference 0 or an index outside the table gives
// NO_ISLAND, so two failed lookups compare equal and callers must check their references first.
uint32_t NavMesh::IslandOf(uint32_t polyRef) const {
  if (!polyRef) return NO_ISLAND;
  const unsigned int tile = _mesh->decodePolyIdTile(polyRef);
  if (tile >= _tileIslandBase.size()) return NO_ISLAND;
  const size_t index = _tileIslandBase[tile] + _mesh->decodePolyIdPoly(polyRef);
  return index < _islands.size() ? _islands[index] : NO_ISLAND;
}

// How far a point may be from the mesh and still count as on it. The lower limits keep small
// agents from missing it: radius 0.1 gives 0.5 sideways, radius 0.6 gives 1.2.
Vector3 NavMesh::PlacementExtents() const {
  const float horizontal = std::max(2.0f * _settings.agentRadius, 0.5f);
  const float vertical = std::max(_settings.agentHeight, 1.0f);
  return {horizontal, vertical, horizontal};
}

uint32_t NavMesh::FindNearestPolygon(const Vector3& point, const Vector3& extents, Vector3* nearest) const {
  return NearestWithin(point, extents, *_filter, nearest);
}

uint32_t NavMesh::NearestWithin(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter,
                                Vector3* nearest) const {
  dtPolyRef ref = 0;
  float at[3] = {point.x, point.y, point.z};
  // Finding nothing is still a success for Detour, with the reference left at 0, so both are
  // checked. `nearest` is written only when a polygon is returned.
  if (dtStatusFailed(_query->findNearestPoly(&point.x, &extents.x, &filter, &ref, at)) || !ref) return 0;
  // Detour picks among the polygons whose bounds touch the box, and the closest point of such a
  // polygon may still lie outside it: that is not "near".
  if (std::abs(at[0] - point.x) > extents.x || std::abs(at[1] - point.y) > extents.y ||
      std::abs(at[2] - point.z) > extents.z)
    return 0;
  if (nearest) *nearest = Vector3(at[0], at[1], at[2]);
  return ref;
}

// Refuses NaN and infinity before they reach Detour. Each operation has its own bit in _reported,
// so a caller failing every frame logs one warning per kind of query on this mesh.
bool NavMesh::CheckFinite(Operation operation, const char* name, std::initializer_list<Vector3> points, float extra) {
  bool ok = std::isfinite(extra);
  for (const Vector3& p : points) ok = ok && IsFinite(p);
  if (ok) return true;
  if (!(_reported & operation)) {
    _reported |= operation;
    Console::Write(Console::Level::Warning, std::string("Navigation: ") + name +
                                                " refused a position that is not a finite number "
                                                "(later refusals are not reported)");
  }
  return false;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vector3& point, float maxDistance, uint32_t areaMask) {
  if (!CheckFinite(SAMPLE, "SamplePosition", {point}, maxDistance)) return std::nullopt;
  if (maxDistance < 0) return std::nullopt;
  const dtQueryFilter filter = MaskedFilter(*_filter, areaMask);
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  // Detour's own nearest search favours a polygon directly below or above the point, so this
  // collector is used to compare true straight-line distances.
  NearestPolygon nearest(*_query, &point.x);
  _query->queryPolygons(&point.x, extents, &filter, &nearest);
  // The search box reaches further at its corners than maxDistance. With a limit of 2, a point 1.9
  // away on both x and z passes the box but is about 2.69 away, and is refused here.
  if (!nearest.best || nearest.bestDistanceSqr > maxDistance * maxDistance) return std::nullopt;
  NavMeshHit hit;
  hit.position = Vector3(nearest.bestPoint[0], nearest.bestPoint[1], nearest.bestPoint[2]);
  hit.distance = std::sqrt(nearest.bestDistanceSqr);
  hit.area = nearest.area;
  return hit;
}

// The path keeps the state Clear gave it until the corners are written, so each early return hands
// back that status.
NavMeshPathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path, uint32_t areaMask) {
  path.Clear();
  if (!CheckFinite(PATH, "CalculatePath", {from, to})) return path.status;
  const dtQueryFilter filter = MaskedFilter(*_filter, areaMask);
  const Vector3 extents = PlacementExtents();
  Vector3 start, end;
  const dtPolyRef startRef = NearestWithin(from, extents, filter, &start);
  if (!startRef) return path.status;
  const dtPolyRef endRef = NearestWithin(to, extents, filter, &end);
  if (!endRef) return path.status;
  // Different islands: no search can connect them, so don't flood the start's island trying.
  if (IslandOf(startRef) != IslandOf(endRef)) return path.status;

  int polyCount = 0;
  const dtStatus found = _query->findPath(startRef, endRef, &start.x, &end.x, &filter, _polys.data(), &polyCount,
                                          static_cast<int>(_polys.size()));
  if (dtStatusFailed(found) || polyCount == 0) return path.status;
  // Detour flags a search that stopped short, but a route longer than the buffer is cut at its
  // tail without that flag, so the last polygon is compared too.
  const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || _polys[static_cast<size_t>(polyCount - 1)] != endRef;
  // The goal lies outside the last polygon reached, so the end moves to the closest point on it
  // and the corners stop where the route does.
  if (partial) _query->closestPointOnPoly(_polys[static_cast<size_t>(polyCount - 1)], &end.x, &end.x, nullptr);

  int cornerCount = 0;
  if (dtStatusFailed(_query->findStraightPath(&start.x, &end.x, _polys.data(), polyCount, _straight.data(), nullptr,
                                              nullptr, &cornerCount, MAX_CORNERS, 0)) ||
      cornerCount == 0)
    return path.status;
  path.corners.resize(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners[static_cast<size_t>(i)] =
        Vector3(_straight[static_cast<size_t>(i * 3)], _straight[static_cast<size_t>(i * 3 + 1)],
                _straight[static_cast<size_t>(i * 3 + 2)]);
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return path.status;
}

// An empty answer means that no wall was met, but also that the input was refused or the start is
// not near an allowed polygon.
std::optional<NavMeshHit> NavMesh::Raycast(const Vector3& from, const Vector3& to, uint32_t areaMask) {
  if (!CheckFinite(RAYCAST, "Raycast", {from, to})) return std::nullopt;
  const dtQueryFilter filter = MaskedFilter(*_filter, areaMask);
  Vector3 origin;
  const dtPolyRef startRef = NearestWithin(from, PlacementExtents(), filter, &origin);
  if (!startRef) return std::nullopt;
  dtRaycastHit ray{};
  // The polygons crossed are needed afterwards: the last one supplies the height and area of the
  // hit.
  ray.path = _polys.data();
  ray.maxPath = static_cast<int>(_polys.size());
  if (dtStatusFailed(_query->raycast(startRef, &origin.x, &to.x, &filter, 0, &ray))) return std::nullopt;
  if (ray.t >= 1.0f) return std::nullopt;  // FLT_MAX when no wall was hit
  NavMeshHit hit;
  // t is the fraction of the way from the snapped origin: 0.25 on a line from x = 0 to x = 8 puts
  // the hit at x = 2.
  hit.position = origin + (to - origin) * ray.t;
  if (ray.pathCount > 0) {
    float h = 0;
    const dtPolyRef last = _polys[static_cast<size_t>(ray.pathCount - 1)];
    // The ray is traced in the xz plane, so the interpolated y may leave the ground. The polygon's
    // height replaces it, and if that lookup fails the interpolated value stays.
    if (dtStatusSucceed(_query->getPolyHeight(last, &hit.position.x, &h))) hit.position.y = h;
    unsigned char area = 0;
    if (dtStatusSucceed(_mesh->getPolyArea(last, &area))) hit.area = area;
  }
  hit.normal = Vector3(ray.hitNormal[0], ray.hitNormal[1], ray.hitNormal[2]);
  hit.distance = glm::distance(origin, hit.position);
  return hit;
}

void NavMesh::SetAreaCost(int32_t area, float cost) {
  if (area < 0 || area >= NavMeshAreas::COUNT || !std::isfinite(cost)) {
    Console::Write(Console::Level::Warning, "Navigation: SetAreaCost refused area " + std::to_string(area) +
                                                " with cost " + std::to_string(cost));
    return;
  }
  // The path search estimates what remains by straight-line distance. A cost below 1 would make
  // that estimate too high and could lead to worse routes, so 0.3 is stored as 1.
  _filter->setAreaCost(area, std::max(1.0f, cost));
}

float NavMesh::AreaCost(int32_t area) const {
  // Stored costs are at least 1, so 0 can only mean an unknown area.
  return area >= 0 && area < NavMeshAreas::COUNT ? _filter->getAreaCost(area) : 0.0f;
}

bool NavMesh::SameIsland(const Vector3& a, const Vector3& b) {
  if (!CheckFinite(ISLAND, "SameIsland", {a, b})) return false;
  const Vector3 extents = PlacementExtents();
  const uint32_t ra = FindNearestPolygon(a, extents);
  const uint32_t rb = FindNearestPolygon(b, extents);
  // Without the reference checks, two points that are both off the mesh would share NO_ISLAND and
  // count as connected.
  return ra && rb && IslandOf(ra) == IslandOf(rb);
}

}  // namespace drovanel
