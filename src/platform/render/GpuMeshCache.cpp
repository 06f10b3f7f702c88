/*
 * Uploads meshes to GL buffers on first request and hands out the same copy afterwards. Get looks
 * an entry up by address, drops it when its mesh has gone, and has Upload fill a new one; Collect
 * clears out the other entries whose mesh has gone. Entries hold weak references, so the cache
 * does not keep a mesh alive. GL objects are freed through Release, which needs the context to be
 * current.
 */
#include "platform/render/GpuMeshCache.h"

#include <cstddef>

#include "platform/log/Console.h"
#include "platform/render/Shaders.h"

namespace drovanel {

namespace {
// One interleaved vertex of 12 floats. The component counts passed to `attribute` in Upload have
// to match these arrays.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};
}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, entry] : _entries) Release(entry.gpu);
}

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const RenderMesh>& mesh, bool faceted) {
  if (!mesh) return nullptr;
  // The lowest address bit is free for the flag, because a RenderMesh is aligned to more than one
  // byte.
  const uintptr_t key = reinterpret_cast<uintptr_t>(mesh.get()) | (faceted ? 1u : 0u);
  auto it = _entries.find(key);
  // The same address may now hold another mesh: the entry is only good while its mesh lives.
  if (it != _entries.end() && it->second.source.lock() != mesh) {
    Release(it->second.gpu);
    _entries.erase(it);
    it = _entries.end();
  }
  if (it == _entries.end()) {
    Entry entry;
    entry.source = mesh;
    std::string error;
    // Failures are stored as entries too, so a broken mesh is checked and reported once, not on
    // each request.
    if (mesh->indices.empty()) {
      entry.valid = false;
    } else if (!mesh->Validate(&error)) {
      Console::Write(Console::Level::Error, "Mesh \"" + mesh->name + "\" can't be drawn: " + error);
      entry.valid = false;
    } else {
      Upload(*mesh, faceted, entry.gpu);
      entry.gpu.serial = ++_uploads;
      entry.valid = true;
    }
    it = _entries.emplace(key, std::move(entry)).first;
  }
  // Points into the map, whose elements stay put as it grows; the pointer is good until the entry
  // is erased.
  return it->second.valid ? &it->second.gpu : nullptr;
}

void GpuMeshCache::Collect() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.source.expired()) {
      Release(it->second.gpu);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Upload(const RenderMesh& mesh, bool faceted, GpuMesh& out) {
  auto vertex = [&mesh](uint32_t i, const Vector3& n) {
    const Vector3& p = mesh.positions[i];
    const Vector2 uv = mesh.uvs.empty() ? Vector2(0) : mesh.uvs[i];
    const Color c = mesh.colors.empty() ? Color{1, 1, 1, 1} : mesh.colors[i];
    return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> facetIndices;
  if (faceted) {
    // Corners in index order, so the sub-meshes keep their index ranges.
    vertices.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
      Vector3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
      // A triangle with almost no area has no direction to normalise, so its first corner's normal
      // is used.
      n = glm::length(n) > 1e-12f ? glm::normalize(n) : mesh.normals[a];
      for (uint32_t corner : {a, b, c}) vertices.push_back(vertex(corner, n));
    }
    // Each corner is a vertex of its own, so the indices simply count up and both kinds of copy
    // can be drawn the same way.
    facetIndices.resize(vertices.size());
    for (size_t i = 0; i < facetIndices.size(); ++i) facetIndices[i] = static_cast<uint32_t>(i);
  } else {
    vertices.reserve(mesh.VertexCount());
    for (uint32_t i = 0; i < mesh.VertexCount(); ++i) vertices.push_back(vertex(i, mesh.normals[i]));
  }
  const std::vector<uint32_t>& indices = faceted ? facetIndices : mesh.indices;
  glGenVertexArrays(1, &out.vao);
  // Bound first, because the vertex array records the index buffer and the attribute pointers set
  // below.
  glBindVertexArray(out.vao);
  glGenBuffers(1, &out.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &out.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attribute = [&](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(shaders::POSITION, 3, offsetof(Vertex, position));
  attribute(shaders::NORMAL, 3, offsetof(Vertex, normal));
  // Attributes the mesh does not have are left off, so the vertex stage does not fetch them (the
  // programs only read them when told the mesh has them).
  if (!mesh.uvs.empty()) attribute(shaders::UV, 2, offsetof(Vertex, uv));
  if (!mesh.colors.empty()) attribute(shaders::COLOR, 4, offsetof(Vertex, color));
  // A divisor of 1 moves these on once per instance instead of once per vertex; their pointers are
  // not set here.
  for (GLuint slot = shaders::INSTANCE_MODEL; slot <= shaders::INSTANCE_COLOR; ++slot) {
    glEnableVertexAttribArray(slot);
    glVertexAttribDivisor(slot, 1);
  }
  glBindVertexArray(0);
  out.subMeshes = mesh.subMeshes;
  // A mesh without sub-meshes gets one that covers the whole index list.
  if (out.subMeshes.empty()) out.subMeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
  out.hasColors = !mesh.colors.empty();
  out.bounds = mesh.bounds;
  out.triangles = mesh.TriangleCount();
}

void GpuMeshCache::Release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  // Zeroed names make a second Release do nothing.
  gpu = {};
}

}  // namespace drovanel
