#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"

namespace drovanel {

class NavMesh;

// Walkable geometry of one scene object as a triangle soup in world space: three indices a, b, c
// per triangle, wound so that (b - a) x (c - a) points out of the side agents walk on. Surfaces
// steeper than the slope limit, and every triangle of a NOT_WALKABLE source, only block.
struct NavMeshSource {
  std::string name;  // for messages
  std::vector<Vector3> vertices;
  std::vector<int32_t> indices;
  int32_t area = NavMeshAreas::WALKABLE;
};

// Makes navigation meshes from walkable geometry (Recast), in square tiles built in parallel so
// that large scenes stay within the limits of one tile. A build is cached under the data folder,
// keyed by the MD5 of the geometry and the settings, so that loading the same scene again reads
// the mesh instead of building it; a cache file that is damaged or made for other content is
// rebuilt and replaced.
//
// Bad geometry is reported and left out: a source with a coordinate that is not a finite number,
// a triangle with an index out of range, an index list that is not a multiple of three.
class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavMeshBuildSettings settings = {});

  void AddSource(NavMeshSource source);
  void AddTriangles(std::vector<Vector3> vertices, std::vector<int32_t> indices,
                    int32_t area = NavMeshAreas::WALKABLE, std::string name = {});
  // An axis-aligned box (all six faces); its top is walkable when it is low enough to climb or
  // large enough to stand on, its sides block.
  void AddBox(const Vector3& center, const Vector3& size, int32_t area = NavMeshAreas::WALKABLE,
              std::string name = {});
  // A flat horizontal rectangle facing up, centred on `center`, `sizeX` by `sizeZ` metres.
  void AddGround(const Vector3& center, float sizeX, float sizeZ, int32_t area = NavMeshAreas::WALKABLE,
                 std::string name = {});

  const NavMeshBuildSettings& Settings() const { return _settings; }
  const std::vector<NavMeshSource>& Sources() const { return _sources; }
  size_t TriangleCount() const;

  // 32 hex digits naming this geometry and these settings.
  std::string ContentKey() const;
  // Builds the mesh; null (with the reason logged) when the settings are unusable or nothing
  // walkable came out.
  std::unique_ptr<NavMesh> Build() const;
  // Reads the mesh cached in `cacheFolder` for this content, or builds it and writes it there.
  // `fromCache` (optional) tells which happened.
  std::unique_ptr<NavMesh> BuildCached(const std::string& cacheFolder, bool* fromCache = nullptr) const;
  // As above, in "<data folder>/navmesh".
  std::unique_ptr<NavMesh> BuildCached(bool* fromCache = nullptr) const;
  static std::string DefaultCacheFolder();
  // Where the cache of this content lives in `cacheFolder`.
  std::string CachePath(const std::string& cacheFolder) const;

 private:
  NavMeshBuildSettings _settings;
  std::vector<NavMeshSource> _sources;
};

}  // namespace drovanel
