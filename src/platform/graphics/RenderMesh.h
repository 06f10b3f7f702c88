#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

namespace drovanel {

// A part of a mesh's triangle list drawn with one material: `indexCount` indices (a multiple of
// three) from `indexStart`.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

// Triangles as plain data, shared by the renderer (which uploads it) and physics (which builds
// colliders from it). Every vertex has a position and a normal; texture coordinates and colours
// are optional (empty lists, or one per vertex). Triangles are index triples whose corners, in
// the order given, make the cross product (b - a) x (c - a) point out of the surface.
// Meshes are shared read-only (std::shared_ptr<const RenderMesh>): change one by making a new one.
struct RenderMesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  // Empty: the whole index list is one sub-mesh.
  std::vector<SubMesh> subMeshes;
  Bounds bounds;
  // The box around each sub-mesh, when a mesh is drawn part by part (terrain); else empty.
  std::vector<Bounds> subMeshBounds;
  // Above 1: the sub-meshes come in runs of this many levels of detail of one part, finest
  // first (a terrain's patches), and only one of each run is drawn.
  int32_t subMeshLevels = 1;
  // Simpler stand-ins, each coarser than the one before, drawn when the mesh is small on the
  // screen (same sub-meshes and materials). Empty: always drawn as it is.
  std::vector<std::shared_ptr<const RenderMesh>> lods;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  int32_t SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int32_t>(subMeshes.size()); }
  // The indices of sub-mesh `i` (empty for a number out of range).
  std::span<const uint32_t> SubMeshIndices(int32_t i) const;

  void RecalculateBounds();
  void RecalculateSubMeshBounds();
  // Smooth normals: the area-weighted average of the triangles around each vertex.
  void RecalculateNormals();
  // Answers false, with the reason, when lists disagree in size, an index is out of range, an
  // index list is not made of whole triangles or a value is not finite.
  bool Validate(std::string* error = nullptr) const;
};

// The box that holds `local` after `m` moved, turned and scaled it.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

// The built-in shapes. Each is centred on the origin and fits the unit cube, except the
// capsule, which is 1 wide and 2 tall (a standing body). Cylinder, capsule and cone stand along
// Y (the cone's tip up, its base at y = -0.5); the plane is 1 x 1 in X/Z facing +Y.
enum class PrimitiveType { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Cone = 4, Plane = 5 };

// The shared mesh of a built-in shape (made once, kept for the whole run).
const std::shared_ptr<const RenderMesh>& PrimitiveMesh(PrimitiveType type);
// A new copy of a built-in shape's mesh at a level of detail (0: the shape as drawn close up;
// 1 and 2: coarser round shapes, for far away). The shared meshes carry levels 1 and 2 as lods.
RenderMesh CreatePrimitiveMesh(PrimitiveType type, int32_t level = 0);
// "Box", "Sphere", ... (case-insensitive); false for any other text.
bool ParsePrimitiveType(const std::string& text, PrimitiveType& out);
const char* PrimitiveTypeName(PrimitiveType type);

// Meshes by name: the built-in shapes by their type names, meshes added at run time, and mesh
// files content/meshes/NAME.json (read on first use and kept). The file holds flat number lists:
// "positions" [x, y, z, ...], optional "normals" (recalculated when missing), "uvs" [u, v, ...],
// "colors" [r, g, b, a, ...], and either "indices" [...] or "subMeshes" [[...], [...]].
namespace MeshAssets {
// Null (with one error logged per name) when there is no such mesh or its file is not valid.
std::shared_ptr<const RenderMesh> Find(const std::string& name);
// Makes `mesh` known under `name` (replacing one of the same name).
void Add(const std::string& name, std::shared_ptr<const RenderMesh> mesh);
// Reads a mesh document; null with `error` filled when it is not a valid mesh.
std::shared_ptr<const RenderMesh> FromJsonText(const std::string& text, const std::string& name, std::string* error);
// Forgets the meshes read or added (tests).
void Clear();
}  // namespace MeshAssets

}  // namespace drovanel
