/*
 * Cuts a polygon outline into triangles and draws random points from them. The corners are
 * triangulated as indices, the indices become placed triangles, and each triangle gets a running
 * share of the total area. A draw picks a triangle by that share and then a point within it, so
 * larger triangles are hit more often. Drawing uses the stored triangles, which must be rebuilt
 * after the points or the placement change.
 */
#include "creatures/environment/CustomPolygon.h"

#include <cmath>

#include "core/RandomBits.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace drovanel {

template <>
struct FieldConvert<CustomPolygonPoint> {
  // An object is read into a local value first, so a wrong type or an unknown member name fails
  // without touching `out`. Members left out keep their defaults.
  static bool From(const FieldValue& v, const FieldContext& ctx, CustomPolygonPoint& out) {
    // A bare [x, y, z] is a corner with the default tangents.
    if (v.kind == FieldValue::Kind::Array) return FieldConvert<Vector3>::From(v, ctx, out.position);
    if (v.kind != FieldValue::Kind::Object) return false;
    CustomPolygonPoint read;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      Vector3* target = name == "position"     ? &read.position
                        : name == "inTangent"  ? &read.inTangent
                        : name == "outTangent" ? &read.outTangent
                                               : nullptr;
      if (!target || !FieldConvert<Vector3>::From(v.memberValues[i], ctx, *target)) return false;
    }
    out = read;
    return true;
  }
};

DROVANEL_COMPONENT(CustomPolygon);
void CustomPolygon::Register(ComponentRegistry& registry) {
  registry.Register<CustomPolygon>("CustomPolygon").Field("points", &CustomPolygon::points);
}

namespace {
// Twice the signed area of the triangle in the X/Z plane (positive when counter-clockwise seen
// from above with x right and z up).
float Cross(const Vector3& a, const Vector3& b, const Vector3& c) {
  return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. A zero counts for neither side, so a point on an edge is inside.
bool Inside(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}
}  // namespace

std::vector<Vector3> CustomPolygon::GetPointsWorldPositions() const {
  const Vector3 origin = GetTransform().Position();
  std::vector<Vector3> out;
  out.reserve(points.size());
  // Only the object's position is added here. That serves the triangulation, which hands on
  // indices alone; the final triangles are placed with TransformPoint.
  for (const CustomPolygonPoint& p : points) out.push_back(p.position + origin);
  return out;
}

std::vector<int32_t> CustomPolygon::GetTriangleIndices() const {
  const std::vector<Vector3> corners = GetPointsWorldPositions();
  std::vector<int32_t> indices;
  if (corners.size() < 3) return indices;
  std::vector<int32_t> remaining;
  for (size_t i = 0; i < corners.size(); ++i) remaining.push_back(static_cast<int32_t>(i));
  float area = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3& a = corners[i];
    const Vector3& b = corners[(i + 1) % corners.size()];
    // This sums twice the signed area, and only its sign is used, so outlines may run either way
    // round. The default corners give 9 + 10 + 6 = 25, hence winding 1.
    area += a.x * b.z - b.x * a.z;
  }
  const float winding = area >= 0 ? 1.f : -1.f;
  size_t failures = 0, at = 0;
  while (remaining.size() > 3) {
    // Nothing changes between two misses, so by now every remaining corner has been tried at least
    // twice in vain. With five corners left the search ends after eleven misses.
    if (failures > 2 * remaining.size()) return indices;  // not a simple outline
    const size_t n = remaining.size();
    const int32_t i0 = remaining[(at + n - 1) % n], i1 = remaining[at % n], i2 = remaining[(at + 1) % n];
    const Vector3 &a = corners[i0], &b = corners[i1], &c = corners[i2];
    // A corner can be cut off if it bends outward and no other remaining corner lies in its
    // triangle. Straight corners give 0 and do not qualify.
    bool ear = Cross(a, b, c) * winding > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const int32_t j = remaining[k];
      if (j != i0 && j != i1 && j != i2 && Inside(corners[j], a, b, c)) ear = false;
    }
    if (!ear) {
      ++failures;
      at = (at + 1) % n;
      continue;
    }
    indices.insert(indices.end(), {i0, i1, i2});
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at % n));
    failures = 0;
    // After the removal `at` already points to the next corner; it wraps to 0 only when the last
    // one was removed.
    at = at % remaining.size();
  }
  indices.insert(indices.end(), {remaining[0], remaining[1], remaining[2]});
  return indices;
}

std::vector<CustomPolygon::Triangle> CustomPolygon::CreateTrianglesWithoutWeights() const {
  const std::vector<int32_t> indices = GetTriangleIndices();
  const Transform& t = GetTransform();
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    out.push_back({t.TransformPoint(points[indices[i]].position), t.TransformPoint(points[indices[i + 1]].position),
                   t.TransformPoint(points[indices[i + 2]].position), 0});
  return out;
}

std::vector<CustomPolygon::Triangle> CustomPolygon::GetWeightedTriangles() const {
  std::vector<Triangle> triangles = CreateTrianglesWithoutWeights();
  float total = 0;
  for (const Triangle& t : triangles) total += AreaOfTriangle(t);
  float sum = 0;
  for (Triangle& t : triangles) {
    // Weights are running sums, which GetRandomTriangle depends on: areas 1 and 3 give 0.25 and 1.
    // A total of zero leaves every weight 0 and avoids the division.
    sum += total > 0 ? AreaOfTriangle(t) / total : 0;
    t.Weight = sum;
  }
  return triangles;
}

float CustomPolygon::AreaOfTriangle(const Triangle& t) { return 0.5f * glm::length(glm::cross(t.B - t.A, t.C - t.A)); }

Vector3 CustomPolygon::RandomPointInTriangle(const Triangle& t, float u, float v) {
  // Such a pair falls in the other half of the parallelogram and is mirrored back, which keeps the
  // spread even: 0.9 and 0.6 become 0.1 and 0.4.
  if (u + v > 1) {
    u = 1 - u;
    v = 1 - v;
  }
  return t.A + (t.B - t.A) * u + (t.C - t.A) * v;
}

// Dropping the low 8 bits leaves 24, which a float holds exactly, so the result never rounds up to
// 1.
float CustomPolygon::Unit() { return static_cast<float>(RandomBits(_random) >> 8) / static_cast<float>(1u << 24); }

CustomPolygon::Triangle CustomPolygon::GetRandomTriangle() {
  const float pick = Unit();
  for (const Triangle& t : _triangles)
    if (pick <= t.Weight) return t;
  // Rounding can leave the last running sum just below 1, and a draw above it then takes the last
  // triangle.
  return _triangles.empty() ? Triangle{} : _triangles.back();
}

Vector3 CustomPolygon::GetRandomPointInPoly() {
  if (_triangles.empty()) return Vector3(0);
  const Triangle t = GetRandomTriangle();
  // Separate statements fix the order of the two draws, which function arguments would not, so a
  // seeded source repeats the same points.
  const float u = Unit();
  const float v = Unit();
  return RandomPointInTriangle(t, u, v);
}

}  // namespace drovanel
