/*
 * Saves a built Detour mesh as one checksummed file and turns such a file back into a live mesh.
 * Writing gathers the mesh parameters and the raw bytes of each filled tile into a payload, then
 * puts a header with the key and digest in front. Reading goes the other way and stops at the
 * first mismatch: header fields, digest, parameters, then tile by tile a consistency check, a copy
 * and a hand-over to Detour. Writer and reader share no description of the layout, so a change to
 * one needs the same change in the other and a new VERSION.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/crypto/Crypto.h"
#include "platform/navigation/NavMesh.h"
#include "platform/system/Files.h"

namespace drovanel {

namespace {
// File layout (host byte order, little-endian on every device the game ships on):
//   magic[8] "DRVNAVMS", uint32 version, key[32], payloadMd5[32], uint64 payloadSize, payload.
// Payload: dtNavMeshParams, uint32 tileCount, then per tile uint32 size and the tile's bytes.
constexpr char MAGIC[8] = {'D', 'R', 'V', 'N', 'A', 'V', 'M', 'S'};
constexpr size_t KEY_SIZE = 32;
// 8 + 4 + 32 + 32 + 8 = 84 bytes, summed field by field because the header is written piecewise,
// without struct padding.
constexpr size_t HEADER_SIZE = sizeof(MAGIC) + sizeof(uint32_t) + KEY_SIZE + KEY_SIZE + sizeof(uint64_t);

// Copies the object's raw bytes, padding included, so T has to be trivially copyable and hold no
// pointers.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads fixed-size values from a byte range, remembering whether it ever ran past the end.
class CacheReader {
 public:
  explicit CacheReader(std::string_view bytes) : _bytes(bytes) {}
  template <class T>
  bool Get(T& out) {
    // _at never exceeds the size, so this subtraction cannot wrap; writing it as _at + n > size
    // could overflow for a huge n. A failed read leaves the position where it was.
    if (_bytes.size() - _at < sizeof(T)) return false;
    std::memcpy(&out, _bytes.data() + _at, sizeof(T));
    _at += sizeof(T);
    return true;
  }
  // Returns a view into the caller's bytes, which must outlive it. Too few bytes give an empty
  // view, the same as asking for zero, so callers compare the length they got with the one they
  // wanted.
  std::string_view Take(size_t n) {
    if (_bytes.size() - _at < n) return {};
    std::string_view s = _bytes.substr(_at, n);
    _at += n;
    return s;
  }
  size_t Left() const { return _bytes.size() - _at; }

 private:
  std::string_view _bytes;
  size_t _at = 0;
};

// Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// The size Detour's tile layout has for the counts in `h`, or 0 when a count is negative.
size_t TileSizeFor(const dtMeshHeader& h) {
  if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
    return 0;
  // Widening before the multiplications keeps large counts from overflowing int.
  const auto n = [](int v) { return static_cast<size_t>(v); };
  return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
         Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
         Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) + Align4(sizeof(float) * 3 * n(h.detailVertCount)) +
         Align4(4 * n(h.detailTriCount)) + Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
         Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

// Checks that every index inside a tile stays within the tile, so that Detour never reads past it.
bool TileIsConsistent(const unsigned char* data, size_t size, std::string& problem) {
  if (size < sizeof(dtMeshHeader)) {
    problem = "a tile is shorter than its header";
    return false;
  }
  // Copied out rather than read in place, since a tile starts at an arbitrary offset in the file's
  // bytes and may not be aligned for the struct.
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    problem = "a tile has the wrong magic or version";
    return false;
  }
  // An exact match also rejects the 0 given for negative counts, because size is at least one
  // header here. Tiles with off-mesh connections are refused, so the polygon checks below need no
  // case for them.
  if (TileSizeFor(h) != size || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
    problem = "a tile's counts do not match its size";
    return false;
  }
  // The offsets must step through the sections in the order TileSizeFor adds them up: vertices,
  // polygons, links, detail meshes, detail vertices, detail triangles, bounding-volume nodes.
  size_t at = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
  const auto* polys = reinterpret_cast<const dtPoly*>(data + at);
  at += Align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
  at += Align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + at);
  at += Align4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
  at += Align4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
  const unsigned char* tris = data + at;
  at += Align4(4 * static_cast<size_t>(h.detailTriCount));
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + at);

  if (h.detailMeshCount != h.polyCount) {
    problem = "a tile's detail meshes do not match its polygons";
    return false;
  }
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly p;
    std::memcpy(&p, polys + i, sizeof p);
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) {
      problem = "a polygon has a bad corner count";
      return false;
    }
    for (int v = 0; v < p.vertCount; ++v) {
      const unsigned short nei = p.neis[v];
      // Detour stores an inner neighbour as its index plus one, with 0 for none, so with 10
      // polygons the value 10 is valid and means polygon 9. Values flagged DT_EXT_LINK name a tile
      // side instead and are not indices.
      if (p.verts[v] >= h.vertCount || (!(nei & DT_EXT_LINK) && nei > h.polyCount)) {
        problem = "a polygon refers past the tile";
        return false;
      }
    }
    dtPolyDetail d;
    std::memcpy(&d, details + i, sizeof d);
    // The bases are 32-bit unsigned; added in 32 bits, 4294967295 + 2 would wrap to 1 and pass.
    if (static_cast<int64_t>(d.vertBase) + d.vertCount > h.detailVertCount ||
        static_cast<int64_t>(d.triBase) + d.triCount > h.detailTriCount) {
      problem = "a detail mesh refers past the tile";
      return false;
    }
    // Each triangle takes four bytes, three corners and a flag byte. Corner numbers count the
    // polygon's own vertices first and the detail vertices after them: 4 corners and 2 detail
    // vertices allow 0 to 5.
    for (unsigned t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[(d.triBase + t) * 4 + static_cast<unsigned>(k)] >= p.vertCount + d.vertCount) {
          problem = "a detail triangle refers past its mesh";
          return false;
        }
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, nodes + i, sizeof node);
    // A non-negative i is a leaf's polygon index; a negative one is the number of nodes to skip
    // when the branch is missed.
    if (node.i >= h.polyCount || -node.i > h.bvNodeCount) {
      problem = "a bounding-volume node refers past the tile";
      return false;
    }
  }
  return true;
}

std::unique_ptr<NavMesh> Fail(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
  return nullptr;
}
}  // namespace

bool NavMeshCache::Write(const std::string& path, const std::string& key, const NavMesh& mesh) {
  const dtNavMesh* nav = mesh.Detour();
  if (!nav || key.size() != KEY_SIZE) return false;
  std::string payload;
  Put(payload, *nav->getParams());
  uint32_t tileCount = 0;
  // Counted in a pass of its own because the count precedes the tiles. The test must select the
  // same tiles as the loop below, or the reader would run short or find bytes left over.
  for (int i = 0; i < nav->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav->getTile(i); t && t->header && t->dataSize > 0) ++tileCount;
  Put(payload, tileCount);
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* t = nav->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    Put(payload, static_cast<uint32_t>(t->dataSize));
    payload.append(reinterpret_cast<const char*>(t->data), static_cast<size_t>(t->dataSize));
  }
  std::string file;
  file.reserve(HEADER_SIZE + payload.size());
  file.append(MAGIC, sizeof MAGIC);
  Put(file, VERSION);
  file += key;
  // The digest covers the payload only; the header fields are compared one by one when read.
  file += crypto::Md5Hex(payload);
  Put(file, static_cast<uint64_t>(payload.size()));
  file += payload;
  return files::WriteTextAtomic(path, file);
}

std::unique_ptr<NavMesh> NavMeshCache::Read(const std::string& path, const std::string& key,
                                            const NavMeshBuildSettings& settings, std::string* problem) {
  if (problem) problem->clear();
  const std::optional<std::string> bytes = files::ReadText(path);
  // Returns without a message, which is how callers tell a missing file from an unusable one.
  if (!bytes) return nullptr;
  if (bytes->size() < HEADER_SIZE) return Fail(problem, "shorter than its header");
  CacheReader in(*bytes);
  const std::string_view magic = in.Take(sizeof MAGIC);
  if (magic.size() != sizeof MAGIC || std::memcmp(magic.data(), MAGIC, sizeof MAGIC) != 0)
    return Fail(problem, "not a navigation mesh cache");
  uint32_t version = 0;
  if (!in.Get(version) || version != VERSION) return Fail(problem, "made by another version");
  if (in.Take(KEY_SIZE) != key) return Fail(problem, "made for other content");
  const std::string_view digest = in.Take(KEY_SIZE);
  uint64_t payloadSize = 0;
  if (digest.size() != KEY_SIZE || !in.Get(payloadSize) || payloadSize != in.Left())
    return Fail(problem, "cut short or too long");
  const std::string_view payload = in.Take(in.Left());
  if (crypto::Md5Hex(payload) != digest) return Fail(problem, "damaged (digest mismatch)");

  CacheReader body(payload);
  dtNavMeshParams params{};
  uint32_t tileCount = 0;
  if (!body.Get(params) || !body.Get(tileCount)) return Fail(problem, "cut short");
  // Checked before init, which allocates its tile table from maxTiles. Both limits are capped at 1
  // << 22, that is 4194304.
  const bool paramsOk = std::isfinite(params.orig[0]) && std::isfinite(params.orig[1]) &&
                        std::isfinite(params.orig[2]) && params.tileWidth > 0 && params.tileHeight > 0 &&
                        std::isfinite(params.tileWidth) && std::isfinite(params.tileHeight) && params.maxTiles > 0 &&
                        params.maxPolys > 0 && params.maxTiles <= (1 << 22) && params.maxPolys <= (1 << 22) &&
                        tileCount <= static_cast<uint32_t>(params.maxTiles);
  if (!paramsOk) return Fail(problem, "bad mesh parameters");

  dtNavMesh* nav = dtAllocNavMesh();
  std::unique_ptr<NavMesh> mesh;
  if (!nav || dtStatusFailed(nav->init(&params))) {
    dtFreeNavMesh(nav);
    return Fail(problem, "bad mesh parameters");
  }
  for (uint32_t i = 0; i < tileCount; ++i) {
    uint32_t size = 0;
    std::string check;
    std::string_view tile;
    // The size test catches a truncated tile; zero needs its own test because an empty view would
    // match it.
    if (!body.Get(size) || (tile = body.Take(size)).size() != size || size == 0) {
      dtFreeNavMesh(nav);
      return Fail(problem, "cut short");
    }
    if (!TileIsConsistent(reinterpret_cast<const unsigned char*>(tile.data()), size, check)) {
      dtFreeNavMesh(nav);
      return Fail(problem, check);
    }
    // Detour keeps using the tile memory after loading, while the file's bytes go away on return,
    // so each tile gets its own block from Detour's allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) {
      dtFreeNavMesh(nav);
      return Fail(problem, "out of memory");
    }
    std::memcpy(data, tile.data(), size);
    // DT_TILE_FREE_DATA passes ownership to the mesh only on success; after a failure the block is
    // still ours and is freed separately. Detour rebuilds the links between polygons here.
    if (dtStatusFailed(nav->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      dtFreeNavMesh(nav);
      return Fail(problem, "a tile does not fit the mesh");
    }
  }
  if (body.Left() != 0) {
    dtFreeNavMesh(nav);
    return Fail(problem, "has bytes after the last tile");
  }
  mesh = NavMesh::Adopt(nav, settings);
  if (!mesh) return Fail(problem, "the mesh could not be set up");
  return mesh;
}

}  // namespace drovanel
