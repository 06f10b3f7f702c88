/*
 * Builds, checks and hands out triangle meshes. The built-in shapes are generated vertex by vertex
 * through a builder that settles the winding of each triangle, while mesh documents are read from
 * JSON into the same structure and must pass validation before they are shared. Lookup by name
 * tries the stored meshes first, then the built-in shapes, then a file in the content, and
 * remembers both successes and failures under one mutex. The recalculating functions tolerate bad
 * indices, so they can run before validation.
 */
#include "platform/graphics/RenderMesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {

constexpr float PI = 3.14159265358979f;
// How finely round shapes are cut, for each level of detail: segments around, rings from pole to
// pole (a low-poly look, and cheap to draw). Level 0 is the shape itself; 1 and 2 stand in for it
// when it is small on the screen.
struct Detail {
  int segments;
  // Keep this even and at least 2: MakeCapsule gives each of its halves rings / 2 steps and
  // divides by that number.
  int rings;
};
constexpr Detail DETAILS[3] = {{12, 8}, {8, 6}, {6, 4}};

// Builds a mesh vertex by vertex; triangles are turned so that they face the way their
// corners' normals say, and slivers of no area (at the poles) are left out.
class MeshBuilder {
 public:
  explicit MeshBuilder(const char* name) { _mesh.name = name; }
  // Normalizes the normal, so callers may pass any length but zero. The index returned is what
  // Triangle and Quad take.
  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    _mesh.positions.push_back(p);
    _mesh.normals.push_back(glm::normalize(n));
    _mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(_mesh.positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = _mesh.positions;
    // The length of this cross product is twice the triangle's area, and it points out of the side
    // from which the corners run counter-clockwise.
    const Vector3 cross = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::length(cross) < 1e-7f) return;
    const auto& n = _mesh.normals;
    // Swapping two corners reverses the cross product, so callers need not mind their winding. On
    // the box's +X side, u is +Z and v is +Y: the corners as given yield -X, against the normal,
    // and are swapped.
    if (glm::dot(cross, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
  }
  // The corners must follow each other around the outline, as the split runs along a-c. Each half
  // is tested by itself, so where two corners meet at a pole only the flat half is dropped.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Call this last: it moves the mesh out of the builder. The bounds come from the positions, so
  // all vertices must be in by then.
  RenderMesh Finish() {
    _mesh.subMeshes = {SubMesh{0, static_cast<uint32_t>(_mesh.indices.size())}};
    _mesh.RecalculateBounds();
    return std::move(_mesh);
  }

 private:
  RenderMesh _mesh;
};

// Each side gets four vertices of its own (24 in all), because a corner shared by three sides
// could hold only one normal and the edges would look rounded.
RenderMesh MakeBox() {
  MeshBuilder b("Box");
  const std::array<Vector3, 6> normals = {Vector3(1, 0, 0),  Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                          Vector3(0, -1, 0), Vector3(0, 0, 1),  Vector3(0, 0, -1)};
  for (const Vector3& n : normals) {
    // Pictures stand upright on the sides (u to the right of someone facing the side, v up); on
    // the top and bottom, u runs along +X.
    Vector3 u = glm::cross(n, Vector3(0, 1, 0)), v(0, 1, 0);
    // For these two sides n is parallel to Y and the cross product above is zero, which would
    // collapse the side to a line, so fixed axes are used instead.
    if (std::abs(n.y) > 0.5f) {
      u = Vector3(1, 0, 0);
      v = Vector3(0, 0, n.y > 0 ? 1.f : -1.f);
    }
    const Vector3 c = n * 0.5f;
    uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Finish();
}

// Rings of a round shape from bottom to top: each ring's height offset, the polar angle of its
// normal (0 = straight down, pi = straight up) and the v texture coordinate.
struct Ring {
  float yOffset;
  float theta;
  float v;
};

// Joins each ring to the one before it with a band of quads, so the rings must come in order along
// the shape. A ring has segments + 1 vertices (13 for 12 segments): the last lies where the first
// does but has u = 1 instead of 0, without which the last quad would squeeze the whole texture
// backwards into one segment.
void AddRoundBody(MeshBuilder& b, const std::vector<Ring>& rings, float radius, int segments) {
  std::vector<uint32_t> previous, current;
  for (const Ring& ring : rings) {
    current.clear();
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2 * PI * static_cast<float>(j) / segments;
      // This direction serves twice: as the normal, and times the radius as the position around
      // the ring's centre of curvature.
      const Vector3 n(std::cos(phi) * std::sin(ring.theta), -std::cos(ring.theta),
                      std::sin(phi) * std::sin(ring.theta));
      current.push_back(
          b.Vertex(n * radius + Vector3(0, ring.yOffset, 0), n, {static_cast<float>(j) / segments, ring.v}));
    }
    // The first ring has nothing below it to join to.
    if (!previous.empty())
      for (int j = 0; j < segments; ++j) b.Quad(previous[j], previous[j + 1], current[j + 1], current[j]);
    previous = current;
  }
}

// Steps the polar angle evenly from pole to pole: 8 rings make 9 circles, pi / 8 apart. The first
// and last circles shrink to a point, where the builder drops half of each quad.
RenderMesh MakeSphere(Detail d) {
  MeshBuilder b("Sphere");
  std::vector<Ring> rings;
  for (int i = 0; i <= d.rings; ++i) {
    const float t = static_cast<float>(i) / d.rings;
    rings.push_back({0, t * PI, t});
  }
  AddRoundBody(b, rings, 0.5f, d.segments);
  return b.Finish();
}

// Two half spheres of radius 0.5, moved down and up by 0.5, so the shape reaches from y = -1 to 1.
// Both halves have a circle at the angle pi / 2; the band that AddRoundBody puts between these two
// is the straight wall, which takes v from 0.25 to 0.75.
RenderMesh MakeCapsule(Detail d) {
  MeshBuilder b("Capsule");
  const int HALF = d.rings / 2;
  std::vector<Ring> rings;
  for (int i = 0; i <= HALF; ++i) {
    const float t = static_cast<float>(i) / HALF;
    rings.push_back({-0.5f, t * PI / 2, t * 0.25f});
  }
  for (int i = 0; i <= HALF; ++i) {
    const float t = static_cast<float>(i) / HALF;
    rings.push_back({0.5f, PI / 2 + t * PI / 2, 0.75f + t * 0.25f});
  }
  AddRoundBody(b, rings, 0.5f, d.segments);
  return b.Finish();
}

// A flat disc of `radius` at height `y` facing up (`up`) or down.
void AddCap(MeshBuilder& b, float y, float radius, bool up, int segments) {
  // The cap has its own rim vertices with a vertical normal, apart from those of the side, so the
  // edge stays sharp in the shading.
  const Vector3 n(0, up ? 1.f : -1.f, 0);
  // The texture coordinates lay the disc into the middle of the picture, touching its borders; the
  // corners of the picture are not used.
  uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<uint32_t> rim;
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2 * PI * static_cast<float>(j) / segments;
    rim.push_back(b.Vertex({std::cos(phi) * radius, y, std::sin(phi) * radius}, n,
                           {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f}));
  }
  // A fan around the centre. The same order serves both caps, as Triangle turns each piece to the
  // side its normal points to.
  for (int j = 0; j < segments; ++j) b.Triangle(centre, rim[j], rim[j + 1]);
}

// The wall's vertices have level normals and the caps bring their own, so nothing is shared across
// the two edges.
RenderMesh MakeCylinder(Detail d) {
  MeshBuilder b("Cylinder");
  std::vector<uint32_t> bottom, top;
  for (int j = 0; j <= d.segments; ++j) {
    const float phi = 2 * PI * static_cast<float>(j) / d.segments;
    const Vector3 n(std::cos(phi), 0, std::sin(phi));
    const float u = static_cast<float>(j) / d.segments;
    bottom.push_back(b.Vertex(n * 0.5f + Vector3(0, -0.5f, 0), n, {u, 0}));
    top.push_back(b.Vertex(n * 0.5f + Vector3(0, 0.5f, 0), n, {u, 1}));
  }
  for (int j = 0; j < d.segments; ++j) b.Quad(bottom[j], bottom[j + 1], top[j + 1], top[j]);
  AddCap(b, 0.5f, 0.5f, true, d.segments);
  AddCap(b, -0.5f, 0.5f, false, d.segments);
  return b.Finish();
}

RenderMesh MakeCone(Detail d) {
  MeshBuilder b("Cone");
  // The slope rises 1 over a run of 0.5, so the side's normal leans up by that much.
  auto sideNormal = [](float phi) { return glm::normalize(Vector3(std::cos(phi), 0.5f, std::sin(phi))); };
  // Segments share no vertices, because the tip needs a different normal for each. With 12
  // segments the first runs from 0 to 30 degrees: its tip normal leans towards 15 degrees, and its
  // tip has u = 1/24, halfway between 0 and 1/12.
  for (int j = 0; j < d.segments; ++j) {
    const float phi0 = 2 * PI * static_cast<float>(j) / d.segments;
    const float phi1 = 2 * PI * static_cast<float>(j + 1) / d.segments;
    const float mid = (phi0 + phi1) * 0.5f;
    const float u0 = static_cast<float>(j) / d.segments, u1 = static_cast<float>(j + 1) / d.segments;
    uint32_t a = b.Vertex({std::cos(phi0) * 0.5f, -0.5f, std::sin(phi0) * 0.5f}, sideNormal(phi0), {u0, 0});
    uint32_t c = b.Vertex({std::cos(phi1) * 0.5f, -0.5f, std::sin(phi1) * 0.5f}, sideNormal(phi1), {u1, 0});
    uint32_t tip = b.Vertex({0, 0.5f, 0}, sideNormal(mid), {(u0 + u1) * 0.5f, 1});
    b.Triangle(a, c, tip);
  }
  AddCap(b, -0.5f, 0.5f, false, d.segments);
  return b.Finish();
}

RenderMesh MakePlane() {
  MeshBuilder b("Plane");
  const Vector3 n(0, 1, 0);
  uint32_t i0 = b.Vertex({-0.5f, 0, -0.5f}, n, {0, 0});
  uint32_t i1 = b.Vertex({0.5f, 0, -0.5f}, n, {1, 0});
  uint32_t i2 = b.Vertex({0.5f, 0, 0.5f}, n, {1, 1});
  uint32_t i3 = b.Vertex({-0.5f, 0, 0.5f}, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Finish();
}

// The order must match the numbers of PrimitiveType: ParsePrimitiveType turns a position here into
// the type, and PrimitiveTypeName goes the other way.
constexpr std::array<const char*, 6> PRIMITIVE_NAMES = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane"};

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t i = 0;
  // The casts matter because std::tolower is undefined for negative values, which a plain char may
  // hold for non-ASCII text.
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both texts must end together, or "Boxes" would match "Box".
  return i == a.size() && !b[i];
}

// The mutex guards both maps; Find, Add and Clear hold it for their whole run.
struct MeshStore {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const RenderMesh>> meshes;
  std::map<std::string, bool> reported;  // names already reported missing or broken
};
MeshStore& MeshesStore() {
  static MeshStore store;
  return store;
}

// A missing key gives an empty list and no error, which is how optional lists pass. `error` is
// written only on failure, so a caller can read several lists and check once at the end.
std::vector<float> ReadFloatList(const json::Json& doc, const char* key, size_t stride, std::string* error) {
  std::vector<float> out;
  const json::Json* list = json::Find(doc, key);
  if (!list) return out;
  // A list of 7 numbers with a stride of 3 leaves 1 over and is refused; an empty list passes
  // here.
  if (!list->is_array() || list->size() % stride != 0) {
    *error = std::string("\"") + key + "\" must be a list of numbers in groups of " + std::to_string(stride);
    return out;
  }
  for (const auto& v : *list) {
    if (!v.is_number()) {
      *error = std::string("\"") + key + "\" must hold numbers only";
      return {};
    }
    out.push_back(v.get<float>());
  }
  return out;
}

// Appends to `out` instead of replacing it, so several sub-meshes can gather in one index list.
// After a failure `out` may hold part of the list, and the caller must discard it.
bool ReadIndexList(const json::Json& list, std::vector<uint32_t>& out, const std::string& what, std::string* error) {
  if (!list.is_array()) {
    *error = what + " must be a list of vertex indices";
    return false;
  }
  for (const auto& v : list) {
    // Accepts a whole number stored as signed too, provided it is not negative; fractions such as
    // 1.5 are refused.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) {
      *error = what + " must hold whole numbers of zero or more";
      return false;
    }
    out.push_back(v.get<uint32_t>());
  }
  return true;
}

}  // namespace

// The span looks into `indices` without copying, so it is valid only while the mesh lives and that
// list is unchanged.
std::span<const uint32_t> RenderMesh::SubMeshIndices(int32_t i) const {
  if (subMeshes.empty()) return i == 0 ? std::span<const uint32_t>(indices) : std::span<const uint32_t>();
  if (i < 0 || i >= static_cast<int32_t>(subMeshes.size())) return {};
  const SubMesh& s = subMeshes[static_cast<size_t>(i)];
  // Widened before adding, because a large start plus a count could wrap around in 32 bits and
  // seem to fit.
  if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) return {};
  return std::span<const uint32_t>(indices).subspan(s.indexStart, s.indexCount);
}

void RenderMesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 lo = positions.front(), hi = positions.front();
  for (const Vector3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds.SetMinMax(lo, hi);
}

// Adds one box per sub-mesh, even for an empty one, so that a sub-mesh's number also finds its
// box.
void RenderMesh::RecalculateSubMeshBounds() {
  subMeshBounds.clear();
  for (int32_t s = 0; s < SubMeshCount(); ++s) {
    std::span<const uint32_t> part = SubMeshIndices(s);
    Bounds b;
    bool first = true;
    for (uint32_t i : part) {
      if (i >= positions.size()) continue;
      // The first vertex places the box; encapsulating it into a fresh box would also take in
      // whatever the default one covers.
      if (first) {
        b.center = positions[i];
        first = false;
      } else {
        b.Encapsulate(positions[i]);
      }
    }
    subMeshBounds.push_back(b);
  }
}

void RenderMesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3(0));
  // One or two indices left over at the end are ignored here; Validate is what refuses them.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalized on purpose: its length is twice the area, so a triangle of area 2 pulls on
    // the shared normal four times as hard as one of area 0.5.
    const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex used by no triangle, or whose triangles cancel out, gets straight up; normalizing a
  // zero vector would give NaN, which Validate refuses.
  for (Vector3& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vector3(0, 1, 0);
}

// Stops at the first problem found. `error` may be null, and is left alone when the mesh is valid.
bool RenderMesh::Validate(std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (normals.size() != positions.size()) return fail("there must be one normal per vertex");
  if (!uvs.empty() && uvs.size() != positions.size()) return fail("there must be one texture coordinate per vertex");
  if (!colors.empty() && colors.size() != positions.size()) return fail("there must be one colour per vertex");
  if (indices.size() % 3 != 0) return fail("the index list must hold whole triangles");
  for (uint32_t i : indices)
    if (i >= positions.size()) return fail("index " + std::to_string(i) + " is past the last vertex");
  for (const Vector3& p : positions)
    if (!IsFinite(p)) return fail("a position is not a finite number");
  for (const Vector3& n : normals)
    if (!IsFinite(n)) return fail("a normal is not a finite number");
  for (const SubMesh& s : subMeshes) {
    if (s.indexCount % 3 != 0 || static_cast<size_t>(s.indexStart) + s.indexCount > indices.size())
      return fail("a sub-mesh reaches past the index list or does not hold whole triangles");
  }
  return true;
}

RenderMesh CreatePrimitiveMesh(PrimitiveType type, int32_t level) {
  // Levels outside 0..2 use the nearest one: 5 counts as 2. The box and the plane are the same at
  // every level.
  const Detail d = DETAILS[std::clamp(level, 0, 2)];
  switch (type) {
    case PrimitiveType::Box:
      return MakeBox();
    case PrimitiveType::Sphere:
      return MakeSphere(d);
    case PrimitiveType::Capsule:
      return MakeCapsule(d);
    case PrimitiveType::Cylinder:
      return MakeCylinder(d);
    case PrimitiveType::Cone:
      return MakeCone(d);
    case PrimitiveType::Plane:
      return MakePlane();
  }
  // Reached only by a number that is not one of the enum's values, for instance after a cast;
  // PrimitiveMesh and PrimitiveTypeName fall back to the box as well.
  return MakeBox();
}

// The meshes are built together on the first call, which C++ makes thread-safe for a local static.
// The reference returned points into that array and so stays valid for the run.
const std::shared_ptr<const RenderMesh>& PrimitiveMesh(PrimitiveType type) {
  static const std::array<std::shared_ptr<const RenderMesh>, 6> meshes = [] {
    std::array<std::shared_ptr<const RenderMesh>, 6> out;
    for (size_t i = 0; i < out.size(); ++i) {
      const auto type = static_cast<PrimitiveType>(i);
      RenderMesh mesh = CreatePrimitiveMesh(type, 0);
      // Flat shapes have nothing to simplify.
      if (type != PrimitiveType::Box && type != PrimitiveType::Plane)
        for (int32_t level = 1; level <= 2; ++level)
          mesh.lods.push_back(std::make_shared<const RenderMesh>(CreatePrimitiveMesh(type, level)));
      out[i] = std::make_shared<const RenderMesh>(std::move(mesh));
    }
    return out;
  }();
  // A negative value becomes a huge one when cast to size_t, so the single comparison below
  // catches both ends.
  const auto index = static_cast<size_t>(type);
  return meshes[index < meshes.size() ? index : 0];
}

// `out` is written only when the name is known.
bool ParsePrimitiveType(const std::string& text, PrimitiveType& out) {
  for (size_t i = 0; i < PRIMITIVE_NAMES.size(); ++i) {
    if (EqualsIgnoreCase(text, PRIMITIVE_NAMES[i])) {
      out = static_cast<PrimitiveType>(i);
      return true;
    }
  }
  return false;
}

const char* PrimitiveTypeName(PrimitiveType type) {
  const auto index = static_cast<size_t>(type);
  return index < PRIMITIVE_NAMES.size() ? PRIMITIVE_NAMES[index] : "Box";
}

namespace MeshAssets {

// Returns null at the first failure and shares the mesh only once it is complete. Index lists are
// read before normals are computed, and normals before validation, since each step needs the one
// before.
std::shared_ptr<const RenderMesh> FromJsonText(const std::string& text, const std::string& name, std::string* error) {
  std::string why;
  std::optional<json::Json> doc = json::Parse(text, &why);
  auto fail = [&](const std::string& reason) -> std::shared_ptr<const RenderMesh> {
    if (error) *error = reason;
    return nullptr;
  };
  if (!doc) return fail("not JSON: " + why);
  if (!doc->is_object()) return fail("a mesh document must be a JSON object");
  RenderMesh mesh;
  mesh.name = name;
  std::vector<float> positions = ReadFloatList(*doc, "positions", 3, &why);
  std::vector<float> normals = ReadFloatList(*doc, "normals", 3, &why);
  std::vector<float> uvs = ReadFloatList(*doc, "uvs", 2, &why);
  std::vector<float> colors = ReadFloatList(*doc, "colors", 4, &why);
  // One check covers the four lists above, as any of them that failed has left its reason in
  // `why`.
  if (!why.empty()) return fail(why);
  if (positions.empty()) return fail("\"positions\" is missing or empty");
  for (size_t i = 0; i < positions.size(); i += 3)
    mesh.positions.emplace_back(positions[i], positions[i + 1], positions[i + 2]);
  for (size_t i = 0; i < normals.size(); i += 3) mesh.normals.emplace_back(normals[i], normals[i + 1], normals[i + 2]);
  for (size_t i = 0; i < uvs.size(); i += 2) mesh.uvs.emplace_back(uvs[i], uvs[i + 1]);
  for (size_t i = 0; i < colors.size(); i += 4)
    mesh.colors.push_back({colors[i], colors[i + 1], colors[i + 2], colors[i + 3]});
  // When a document has both keys, "subMeshes" wins and "indices" is not read.
  if (const json::Json* subs = json::Find(*doc, "subMeshes")) {
    if (!subs->is_array() || subs->empty()) return fail("\"subMeshes\" must be a non-empty list of index lists");
    for (size_t s = 0; s < subs->size(); ++s) {
      // Each sub-mesh starts where the list ends so far: lists of 6 and 3 indices become the
      // ranges (0, 6) and (6, 3).
      const auto start = static_cast<uint32_t>(mesh.indices.size());
      if (!ReadIndexList((*subs)[s], mesh.indices, "\"subMeshes\"[" + std::to_string(s) + "]", &why)) return fail(why);
      mesh.subMeshes.push_back({start, static_cast<uint32_t>(mesh.indices.size()) - start});
    }
  } else if (const json::Json* idx = json::Find(*doc, "indices")) {
    if (!ReadIndexList(*idx, mesh.indices, "\"indices\"", &why)) return fail(why);
  } else {
    return fail("there is neither \"indices\" nor \"subMeshes\"");
  }
  // Must come before Validate, which wants one normal per vertex. The indices are still unchecked
  // at this point, which is why RecalculateNormals skips triangles that reach past the last
  // vertex.
  if (mesh.normals.empty()) mesh.RecalculateNormals();
  if (!mesh.Validate(&why)) return fail(why);
  mesh.RecalculateBounds();
  return std::make_shared<const RenderMesh>(std::move(mesh));
}

std::shared_ptr<const RenderMesh> Find(const std::string& name) {
  MeshStore& store = MeshesStore();
  // Held while the file is read and parsed too, so two threads asking for the same name do not
  // both load it. The mutex is not recursive: nothing called from here may call Find, Add or
  // Clear.
  std::lock_guard lock(store.mutex);
  // Coming first, this lets a mesh added as "Box" take the place of the built-in one for lookups
  // by name; PrimitiveMesh still gives the built-in shape. Names here are case-sensitive, unlike
  // those of the shapes.
  if (auto it = store.meshes.find(name); it != store.meshes.end()) return it->second;
  PrimitiveType type;
  if (ParsePrimitiveType(name, type)) return PrimitiveMesh(type);
  // A name that failed before gives null at once, without another read or log entry, until Add or
  // Clear lifts the mark.
  if (store.reported.count(name)) return nullptr;
  std::optional<std::string> text = Resources::LoadText("meshes/" + name);
  if (!text) {
    store.reported[name] = true;
    Console::Write(Console::Level::Error,
                   "RenderMesh \"" + name + "\": there is no file meshes/" + name + ".json in the content");
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const RenderMesh> mesh = FromJsonText(*text, name, &error);
  if (!mesh) {
    store.reported[name] = true;
    Console::Write(Console::Level::Error, "RenderMesh file meshes/" + name + ".json: " + error);
    return nullptr;
  }
  store.meshes[name] = mesh;
  return mesh;
}

// Whoever already holds a replaced mesh keeps it through their own shared pointer; only later
// calls of Find see the new one.
void Add(const std::string& name, std::shared_ptr<const RenderMesh> mesh) {
  MeshStore& store = MeshesStore();
  std::lock_guard lock(store.mutex);
  store.reported.erase(name);
  store.meshes[name] = std::move(mesh);
}

// Forgets the failures as well, so the next Find tries the files again. The built-in shapes live
// outside this store and stay.
void Clear() {
  MeshStore& store = MeshesStore();
  std::lock_guard lock(store.mutex);
  store.meshes.clear();
  store.reported.clear();
}

}  // namespace MeshAssets

// Turns the centre as a point and adds up how far each turned half-axis reaches along X, Y and Z.
// Extents (1, 2, 3) turned by 90 degrees about Z become (2, 1, 3). Without the absolute values,
// negative matrix entries would shrink the box. The result's w is dropped, so `m` must not be a
// projection.
Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  Bounds out;
  out.center = Vector3(m * Vector4(local.center, 1));
  out.extents = Vector3(0);
  for (int axis = 0; axis < 3; ++axis) out.extents += glm::abs(Vector3(m[axis])) * local.extents[axis];
  return out;
}

}  // namespace drovanel
