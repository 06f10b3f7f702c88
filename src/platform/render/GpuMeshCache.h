#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/RenderMesh.h"

namespace drovanel {

// A mesh uploaded to the GPU: one vertex array with the mesh's vertices and indices. The
// per-instance attributes are pointed at the instance buffer before each draw.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  std::vector<SubMesh> subMeshes;
  bool hasColors = false;
  Bounds bounds;
  size_t triangles = 0;
  // Tells uploads apart: no two uploads share one, even at the same address.
  uint64_t serial = 0;
};

// Meshes by identity: uploaded on first use, dropped once nobody holds the mesh any more. A mesh
// may also be asked for faceted: every triangle with corners of its own and its face's normal, so
// that light makes each face flat (the low-poly look) without any work per pixel.
class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // Null for an empty or invalid mesh.
  const GpuMesh* Get(const std::shared_ptr<const RenderMesh>& mesh, bool faceted = false);
  // Frees the GPU copies of meshes that are gone (call once a frame).
  void Collect();
  size_t Size() const { return _entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const RenderMesh> source;
    GpuMesh gpu;
    bool valid = false;
  };
  static void Upload(const RenderMesh& mesh, bool faceted, GpuMesh& out);
  static void Release(GpuMesh& gpu);
  // By the mesh's address, with the lowest bit set for the faceted copy.
  std::unordered_map<uintptr_t, Entry> _entries;
  uint64_t _uploads = 0;
};

}  // namespace drovanel
