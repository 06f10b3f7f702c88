/*
 * Turns triangle sources into a tiled Detour navigation mesh and keeps finished meshes in a disk
 * cache. Build checks the settings, merges the sources into one Soup, hands the triangles to the
 * tiles they touch and runs BuildTile for the tiles on several threads. The threads share the soup
 * read-only and write to separate result slots; afterwards one thread adds the tiles to the mesh,
 * which NavMesh::Adopt takes over. An error in one tile fails the whole build with a null result.
 * BuildCached looks for a file named after ContentKey first and builds only when that gives no
 * usable mesh.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/crypto/Crypto.h"
#include "platform/log/Console.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"

namespace drovanel {

namespace {
// Six is also the most vertices Detour accepts in a polygon, so it cannot be raised here alone.
constexpr int MAX_VERTS_PER_POLY = 6;
// Detour's 32-bit polygon references keep at least 10 bits for the salt.
constexpr int TILE_AND_POLY_BITS = 22;

void LogNavigationError(const std::string& text) { Console::Write(Console::Level::Error, "Navigation: " + text); }
void LogWarning(const std::string& text) { Console::Write(Console::Level::Warning, "Navigation: " + text); }

// Names a source in log messages; unnamed ones are counted from 0, so the third is "source #2".
std::string Describe(const NavMeshSource& source, size_t index) {
  return source.name.empty() ? "source #" + std::to_string(index) : "\"" + source.name + "\"";
}

// Area ids inside Recast: 0 blocks, walkable areas are the game's area + 1.
unsigned char RecastArea(int32_t area) {
  // The shift is needed because the game's walkable area is 0, which Recast reads as blocked. JUMP
  // (2) becomes 3 here, and BuildTile takes the 1 off again.
  return area == NavMeshAreas::NOT_WALKABLE ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// Every usable triangle of the sources in one soup, with the area it will have.
struct Soup {
  // Three floats per vertex. `tris` holds three vertex numbers per triangle and `areas` one entry,
  // so tris.size() stays three times areas.size(); code that adds a triangle must extend both.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  int TriangleCount() const { return static_cast<int>(areas.size()); }
};

// Merges the sources and drops what cannot be used, with a warning instead of a failure. Triangles
// too steep to walk on are kept, as they still stand in the way.
Soup Collect(const std::vector<NavMeshSource>& sources, float slopeLimit) {
  Soup soup;
  std::vector<unsigned char> walkable;
  for (size_t s = 0; s < sources.size(); ++s) {
    const NavMeshSource& src = sources[s];
    // One bad coordinate leaves out the whole source: it would spoil the bounds, from which the
    // tile grid of the entire mesh is laid out.
    const bool finite = std::all_of(src.vertices.begin(), src.vertices.end(), [](const Vector3& v) {
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    });
    if (!finite) {
      LogWarning("the geometry " + Describe(src, s) + " has a coordinate that is not a finite number; left out");
      continue;
    }
    int32_t area = src.area;
    // The area later becomes a bit of a 16-bit polygon flag, so it has to lie between 0 and 15.
    if (area < 0 || area >= NavMeshAreas::COUNT) {
      LogWarning("the geometry " + Describe(src, s) + " names the area " + std::to_string(area) + " (expected 0 to " +
                 std::to_string(NavMeshAreas::COUNT - 1) + "); taken as walkable");
      area = NavMeshAreas::WALKABLE;
    }
    if (src.indices.size() % 3 != 0)
      LogWarning("the geometry " + Describe(src, s) + " has " + std::to_string(src.indices.size()) +
                 " indices, not a multiple of three; the last " + std::to_string(src.indices.size() % 3) + " left out");
    // Source indices start at 0 for each source. With 4 vertices already in the soup, index 1 of
    // this source becomes 5.
    const int base = static_cast<int>(soup.verts.size() / 3);
    for (const Vector3& v : src.vertices) soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    const size_t firstTri = soup.tris.size();
    size_t dropped = 0;
    const auto count = static_cast<int64_t>(src.vertices.size());
    // Incomplete triangles at the end fall away: 8 indices give triangles at 0 and 3. Adding 2 on
    // the left, instead of subtracting it from the unsigned size, also keeps an empty list from
    // wrapping round.
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
      const int32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
      // Checked against this source's own vertices, since after adding `base` a wrong index could
      // land on a vertex of another source.
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
        ++dropped;
        continue;
      }
      soup.tris.insert(soup.tris.end(), {base + a, base + b, base + c});
      soup.areas.push_back(RecastArea(area));
    }
    if (dropped)
      LogWarning("the geometry " + Describe(src, s) + " has " + std::to_string(dropped) +
                 " triangle(s) with an index out of range; left out");
    // Slope: only triangles flat enough stay walkable; the rest only block.
    const int newTris = static_cast<int>((soup.tris.size() - firstTri) / 3);
    // Recast marks the triangles that pass and leaves the others untouched, so the list must start
    // out as zero.
    walkable.assign(static_cast<size_t>(newTris), 0);
    rcContext ctx(false);
    // Compares the upward part of the normal with the cosine of the limit, about 0.71 for 45
    // degrees. The winding therefore matters: a triangle facing down counts as too steep.
    rcMarkWalkableTriangles(&ctx, slopeLimit, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                            soup.tris.data() + firstTri, newTris, walkable.data());
    // firstTri counts indices, not triangles, hence the division by 3 to reach this source's first
    // area entry.
    for (int t = 0; t < newTris; ++t)
      if (walkable[static_cast<size_t>(t)] != RC_WALKABLE_AREA)
        soup.areas[firstTri / 3 + static_cast<size_t>(t)] = RC_NULL_AREA;
  }
  if (!soup.verts.empty())
    rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), soup.bmin, soup.bmax);
  return soup;
}

// One tile of the grid; x and z count tiles from the soup's lowest corner.
struct TileJob {
  int x = 0, z = 0;
  std::vector<int> tris;  // indices into the soup's triangle list
};

// A non-empty `error` means failure. Null data without an error means that nothing in the tile is
// walkable, which is fine. The data comes from Detour's allocator and belongs to the holder until
// the mesh takes it.
struct TileResult {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;
};

// The Recast pipeline for one tile: voxelise, filter, erode by the agent radius, split into
// regions, trace outlines, make polygons and their height detail, pack for Detour.
TileResult BuildTile(const Soup& soup, const TileJob& job, const rcConfig& base, const NavMeshBuildSettings& s) {
  TileResult result;
  rcConfig cfg = base;
  // With the default settings a tile is 64 * 0.2 = 12.8 m wide and the border 6 voxels, or 1.2 m.
  // Tile 1 then covers 11.6 to 26.8 m from the soup's lowest corner. The border lets erosion and
  // regions at the tile's edge see the neighbouring geometry. The height range stays that of the
  // whole soup.
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  cfg.bmin[0] = soup.bmin[0] + static_cast<float>(job.x) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] = soup.bmin[2] + static_cast<float>(job.z) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = soup.bmin[0] + static_cast<float>(job.x + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] = soup.bmin[2] + static_cast<float>(job.z + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

  // Copies only this tile's triangles; the vertex list stays shared, so the indices need no
  // renumbering.
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(job.tris.size() * 3);
  areas.reserve(job.tris.size());
  for (int t : job.tris) {
    const auto i = static_cast<size_t>(t);
    tris.insert(tris.end(), {soup.tris[i * 3], soup.tris[i * 3 + 1], soup.tris[i * 3 + 2]});
    areas.push_back(soup.areas[i]);
  }

  rcContext ctx(false);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  // The Recast free functions accept null, so this works at any stage, even when an allocation
  // failed.
  const auto cleanup = [&] {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  };
  // Fills in the error, frees the working data and hands back the result, so that each failing
  // step is a single return.
  const auto fail = [&](const char* step) {
    result.error =
        std::string(step) + " failed for the tile at " + std::to_string(job.x) + ", " + std::to_string(job.z);
    cleanup();
    return result;
  };
  if (!solid || !chf || !contours || !pmesh || !dmesh) return fail("allocation");
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("voxelising");
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return fail("voxelising");
  // The order matters: this filter makes low obstacles such as kerbs walkable and would undo part
  // of the ledge filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return fail("compacting");
  // The voxel field is not needed after compacting, so its memory goes back early. The pointer is
  // cleared because cleanup frees it too.
  rcFreeHeightField(solid);
  solid = nullptr;
  // Pulls the surface back from walls and drops by the agent radius, so that paths can treat the
  // agent as a point. With radius 0 there is nothing to remove.
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding");
  // Measured after erosion, as rcBuildRegions grows its regions from these distances.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return fail("outlines");
  if (contours->nconts == 0) {
    cleanup();
    return result;  // nothing walkable here
  }
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("the height detail");
  if (pmesh->npolys == 0) {
    cleanup();
    return result;
  }
  // Vertex numbers are 16 bits wide with 0xffff reserved. Checked here so that the log names the
  // cause instead of a general packing failure.
  if (pmesh->nverts >= 0xffff) {
    result.error = "the tile at " + std::to_string(job.x) + ", " + std::to_string(job.z) +
                   " has more than 65534 vertices; use a smaller tile size";
    cleanup();
    return result;
  }
  // Detour areas are the game's areas, and each area is its own flag bit (never zero).
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Undoes the shift of RecastArea: JUMP comes in as 3, goes out as 2 and gets the flag 1 << 2 =
    // 4. The null case avoids a shift by -1.
    const int area = pmesh->areas[i] == RC_NULL_AREA ? 0 : pmesh->areas[i] - 1;
    pmesh->areas[i] = static_cast<unsigned char>(area);
    pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour wants these in metres, so they come from the settings and not from the voxel counts in
  // cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = job.x;
  // Detour's second tile coordinate runs along the world's z axis.
  params.tileY = job.z;
  params.tileLayer = 0;
  // The polygon mesh's bounds are used, not those of cfg, because Recast has already taken the
  // border off them.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree of bounding boxes lets queries find polygons by position without testing the whole
  // tile.
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &result.data, &result.size)) return fail("packing");
  result.polygons = pmesh->npolys;
  cleanup();
  return result;
}

// Only appends the raw bytes of the value; ContentKey digests the whole string at the end. Meant
// for plain values without padding or pointers.
template <class T>
void Hash(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
}  // namespace

// Collects all problems instead of stopping at the first, so they can be corrected together. The
// finite test is needed because infinity would pass the checks that have only a lower limit.
std::vector<std::string> NavMeshBuildSettings::Problems() const {
  std::vector<std::string> out;
  const auto check = [&](bool ok, const char* what) {
    if (!ok) out.emplace_back(what);
  };
  const auto finite = [](float v) { return std::isfinite(v); };
  check(finite(agentRadius) && agentRadius >= 0, "agentRadius must be zero or more");
  check(finite(agentHeight) && agentHeight > 0, "agentHeight must be more than zero");
  check(finite(agentMaxClimb) && agentMaxClimb >= 0, "agentMaxClimb must be zero or more");
  check(finite(agentMaxSlope) && agentMaxSlope >= 0 && agentMaxSlope < 90, "agentMaxSlope must be 0 to under 90");
  check(finite(cellSize) && cellSize >= 0.01f && cellSize <= 10, "cellSize must be 0.01 to 10");
  check(finite(cellHeight) && cellHeight >= 0.01f && cellHeight <= 10, "cellHeight must be 0.01 to 10");
  check(tileSize >= 16 && tileSize <= 1024, "tileSize must be 16 to 1024");
  check(finite(minRegionArea) && minRegionArea >= 0, "minRegionArea must be zero or more");
  check(finite(maxEdgeLength) && maxEdgeLength >= 0, "maxEdgeLength must be zero or more");
  check(finite(maxSimplificationError) && maxSimplificationError >= 0, "maxSimplificationError must be zero or more");
  return out;
}

NavMeshBuilder::NavMeshBuilder(NavMeshBuildSettings settings) : _settings(settings) {}

void NavMeshBuilder::AddSource(NavMeshSource source) { _sources.push_back(std::move(source)); }

void NavMeshBuilder::AddTriangles(std::vector<Vector3> vertices, std::vector<int32_t> indices, int32_t area,
                                  std::string name) {
  // The list follows the field order of NavMeshSource, which differs from the parameter order.
  _sources.push_back({std::move(name), std::move(vertices), std::move(indices), area});
}

void NavMeshBuilder::AddBox(const Vector3& center, const Vector3& size, int32_t area, std::string name) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> v;
  // Each bit of i picks one side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6 (binary 110) is
  // thus low x, high y, high z; the face list below relies on this numbering.
  for (int i = 0; i < 8; ++i)
    v.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Faces wound counter-clockwise seen from outside (Recast takes that as facing out).
  std::vector<int32_t> idx = {
      2, 6, 7, 2, 7, 3,  // top (+y)
      0, 1, 5, 0, 5, 4,  // bottom
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
  };
  AddTriangles(std::move(v), std::move(idx), area, std::move(name));
}

void NavMeshBuilder::AddGround(const Vector3& center, float sizeX, float sizeZ, int32_t area, std::string name) {
  // The triangles 0, 2, 1 and 0, 3, 2 are wound so that they face up; the other way round, Collect
  // would mark the ground as blocking.
  const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
  AddTriangles({center + Vector3(-hx, 0, -hz), center + Vector3(hx, 0, -hz), center + Vector3(hx, 0, hz),
                center + Vector3(-hx, 0, hz)},
               {0, 2, 1, 0, 3, 2}, area, std::move(name));
}

// Counts what was added, before Collect drops bad triangles; leftover indices are not counted.
size_t NavMeshBuilder::TriangleCount() const {
  size_t n = 0;
  for (const NavMeshSource& s : _sources) n += s.indices.size() / 3;
  return n;
}

// A digest of the format version, the settings and the geometry, so a change to one of them leads
// to another cache file. Source names are left out because they do not affect the mesh. The order
// of the sources counts.
std::string NavMeshBuilder::ContentKey() const {
  std::string bytes = "drovanel-navmesh/";
  Hash(bytes, NavMeshCache::VERSION);
  const NavMeshBuildSettings& s = _settings;
  // A new build setting must be added to this list or below it, or meshes built with different
  // values would share a key.
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.minRegionArea, s.maxEdgeLength, s.maxSimplificationError})
    Hash(bytes, f);
  Hash(bytes, s.tileSize);
  for (const NavMeshSource& src : _sources) {
    Hash(bytes, src.area);
    // The lengths go in before the data, so that the border between two lists is part of the key
    // and the same bytes split differently do not match.
    Hash(bytes, static_cast<uint64_t>(src.vertices.size()));
    bytes.append(reinterpret_cast<const char*>(src.vertices.data()), src.vertices.size() * sizeof(Vector3));
    Hash(bytes, static_cast<uint64_t>(src.indices.size()));
    bytes.append(reinterpret_cast<const char*>(src.indices.data()), src.indices.size() * sizeof(int32_t));
  }
  return crypto::Md5Hex(bytes);
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build() const {
  const std::vector<std::string> problems = _settings.Problems();
  if (!problems.empty()) {
    for (const std::string& p : problems) LogNavigationError("the build settings are unusable: " + p);
    return nullptr;
  }
  const NavMeshBuildSettings& s = _settings;
  const Soup soup = Collect(_sources, s.agentMaxSlope);
  // Blocking triangles count here too. Geometry that is all too steep gets past this check and is
  // caught further down, when no tile has a polygon.
  if (soup.TriangleCount() == 0) {
    LogNavigationError("there is no geometry to build a navigation mesh from");
    return nullptr;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius are rounded up and the climb down, so the voxel agent is not smaller or more
  // able than the real one. The defaults give 20 voxels of height, 4 of climb and 3 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // Recast counts cells instead of square metres: with 0.2 m cells, 2 square metres are about 50
  // cells. Regions of up to about 500 cells (20 square metres) may be merged into neighbours.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = std::max(cfg.minRegionArea, static_cast<int>(20.0f / (cfg.cs * cfg.cs)));
  cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
  cfg.tileSize = s.tileSize;
  // Wide enough for erosion to act on the border, plus 3 spare voxels. A default tile is then 64 +
  // 2 * 6 = 76 voxels wide, both ways.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  // BuildTile replaces the x and z bounds for its tile and keeps the y bounds set here.
  rcVcopy(cfg.bmin, soup.bmin);
  rcVcopy(cfg.bmax, soup.bmax);

  int gridW = 0, gridH = 0;
  rcCalcGridSize(soup.bmin, soup.bmax, cfg.cs, &gridW, &gridH);
  // Rounds up: 130 cells with 64 per tile need 3 tiles. At least one tile remains even for
  // geometry without any width.
  const int tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
  const int tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
  // Bits needed to number the tiles: 9 tiles round up to 16, which takes 4 bits, and a single tile
  // takes 0.
  const int tileBits = std::bit_width(std::bit_ceil(static_cast<unsigned>(tilesX * tilesZ))) - 1;
  // Leaves at least 8 bits, or 256 polygons, for each tile, which limits the grid to 16384 tiles.
  if (tileBits > TILE_AND_POLY_BITS - 8) {
    LogNavigationError("the geometry spans " + std::to_string(tilesX) + " by " + std::to_string(tilesZ) +
                       " tiles, too many for one mesh; use a larger tileSize or cellSize");
    return nullptr;
  }
  // Tiles and polygons share the bits: 4 for tiles leave 18, enough for 262144 polygons in each
  // tile.
  const int polyBits = TILE_AND_POLY_BITS - tileBits;

  // Each triangle goes to every tile its bounds (widened by the tile border) touch.
  std::vector<TileJob> jobs(static_cast<size_t>(tilesX * tilesZ));
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) jobs[static_cast<size_t>(z * tilesX + x)] = TileJob{x, z, {}};
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  for (int t = 0; t < soup.TriangleCount(); ++t) {
    // Bounds seen from above: entry 0 is x and entry 1 is z. Height plays no part, as tiles are
    // not stacked.
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &soup.verts[static_cast<size_t>(soup.tris[static_cast<size_t>(t * 3 + k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // The clamp is needed because the border reaches beyond the grid at its outer edges.
    const auto cell = [&](float value, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((value - origin) / tileWorld)), 0, count - 1);
    };
    // With 12.8 m tiles and a 1.2 m border, a triangle from 12.0 to 12.5 m widens to 10.8 to 13.7
    // m and goes to tiles 0 and 1.
    const int x0 = cell(lo[0] - border, soup.bmin[0], tilesX), x1 = cell(hi[0] + border, soup.bmin[0], tilesX);
    const int z0 = cell(lo[1] - border, soup.bmin[2], tilesZ), z1 = cell(hi[1] + border, soup.bmin[2], tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) jobs[static_cast<size_t>(z * tilesX + x)].tris.push_back(t);
  }

  // Tiles are independent: build them on every core, then add them in a fixed order.
  std::vector<TileResult> results(jobs.size());
  // Hands out the job numbers. No two threads get the same one, so each result slot has a single
  // writer and needs no lock.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++)
      if (!jobs[i].tris.empty()) results[i] = BuildTile(soup, jobs[i], cfg, s);
  };
  // hardware_concurrency may answer 0 when the count is unknown, hence the minimum of 1. More
  // threads than tiles would have nothing to do.
  const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread does its share of the work too.
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  // Frees the tile data the mesh has not taken; dtFree matches Detour's allocator and ignores
  // null.
  const auto freeAll = [&] {
    for (TileResult& r : results) dtFree(r.data);
  };
  int polygons = 0;
  for (const TileResult& r : results) {
    if (!r.error.empty()) {
      LogNavigationError(r.error);
      freeAll();
      return nullptr;
    }
    // The polygon number has to fit into polyBits, or it would spill into the tile number of a
    // reference.
    if (r.polygons > (1 << polyBits)) {
      LogNavigationError("a tile has " + std::to_string(r.polygons) +
                         " polygons, more than a mesh of this size can number; "
                         "use a smaller tileSize");
      freeAll();
      return nullptr;
    }
    polygons += r.polygons;
  }
  if (polygons == 0) {
    LogNavigationError("nothing in the geometry is walkable for agents of this size");
    freeAll();
    return nullptr;
  }

  dtNavMeshParams params{};
  // Must be the same corner from which BuildTile measures, so that tile coordinates and positions
  // agree.
  rcVcopy(params.orig, soup.bmin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  dtNavMesh* nav = dtAllocNavMesh();
  if (!nav || dtStatusFailed(nav->init(&params))) {
    LogNavigationError("the navigation mesh could not be set up");
    dtFreeNavMesh(nav);
    freeAll();
    return nullptr;
  }
  for (TileResult& r : results) {
    if (!r.data) continue;
    // With DT_TILE_FREE_DATA the mesh frees the data later, but only once the tile has been added.
    // After a failure the data is still ours, and freeAll releases it along with the tiles not yet
    // added.
    if (dtStatusFailed(nav->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      LogNavigationError("a tile could not be added to the navigation mesh");
      dtFreeNavMesh(nav);
      freeAll();
      return nullptr;
    }
    r.data = nullptr;  // the mesh owns it now
  }
  return NavMesh::Adopt(nav, s);
}

std::string NavMeshBuilder::DefaultCacheFolder() { return AppInfo::PersistentDataPath() + "/navmesh"; }

// The name comes from the content, so changed geometry gets a new file instead of overwriting the
// old one. BuildCached puts together the same path itself, and the two must stay alike.
std::string NavMeshBuilder::CachePath(const std::string& cacheFolder) const {
  return cacheFolder + "/" + ContentKey() + ".navmesh";
}

std::unique_ptr<NavMesh> NavMeshBuilder::BuildCached(bool* fromCache) const {
  return BuildCached(DefaultCacheFolder(), fromCache);
}

std::unique_ptr<NavMesh> NavMeshBuilder::BuildCached(const std::string& cacheFolder, bool* fromCache) const {
  // Set first, so that it is also false when the build fails.
  if (fromCache) *fromCache = false;
  // Computed once for the path, the read and the write, as it goes over all of the geometry.
  const std::string key = ContentKey();
  const std::string path = cacheFolder + "/" + key + ".navmesh";
  std::string problem;
  if (std::unique_ptr<NavMesh> cached = NavMeshCache::Read(path, key, _settings, &problem)) {
    if (fromCache) *fromCache = true;
    return cached;
  }
  // A read that fails without a problem text is passed over silently; otherwise the reason is
  // logged before the rebuild.
  if (!problem.empty())
    LogWarning("the cached mesh \"" + path + "\" is not usable (" + problem + "); building it again");
  std::unique_ptr<NavMesh> mesh = Build();
  if (!mesh) return nullptr;
  // Failing to store the mesh costs only time at the next start, so the mesh is returned all the
  // same.
  if (!files::EnsureDirectory(cacheFolder) || !NavMeshCache::Write(path, key, *mesh))
    LogWarning("the navigation mesh could not be kept in \"" + path + "\"; it will be built again next time");
  return mesh;
}

}  // namespace drovanel
