/*
 * Draws random points, evenly by area, from an outline of corners. Rebuild cuts the outline into
 * triangles and stores them with running weights; a draw then picks a triangle by weight and a
 * point within it. The stored triangles are in world space and are not refreshed when the points
 * or the transform change, so Rebuild has to run again after such a change. Without usable
 * triangles, draws fall back to the polygon's own position.
 */
#include "creatures/groups/CustomPolygon.h"

#include <cmath>

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

// Scene data writes a corner as its position ([x, y, z]) or as an object with "position" and
// the editing tools' "inTangent" and "outTangent".
template <>
struct FieldConvert<CustomPolygonPoint> {
  static bool From(const FieldValue& v, const FieldContext& ctx, CustomPolygonPoint& out) {
    if (v.kind == FieldValue::Kind::Array) return FieldConvert<Vector3>::From(v, ctx, out.position);
    if (v.kind != FieldValue::Kind::Object) return false;
    // Members are read into a local, so `out` is untouched when an unknown name or a bad value
    // ends the read. Members left out keep their defaults.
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

namespace {

DROVANEL_LOGGER_AS(CustomPolygonLog, "CustomPolygon");

// A draw in [0, 1], both ends included.
float UnitInclusive() { return static_cast<float>(GameRandom().Next() / 4294967295.0); }

// Twice the signed area of the triangle o, a, b in x/z, with y ignored. It is positive for a
// counter-clockwise turn: (0,0), (1,0), (0,1) gives 1.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool InsideTriangle2(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
  // Works for either winding. A point on an edge gives a zero, which is neither sign, so it counts
  // as inside.
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace

DROVANEL_COMPONENT(CustomPolygon);

void CustomPolygon::Register(ComponentRegistry& registry) {
  registry.Register<CustomPolygon>("CustomPolygon").Field("points", &CustomPolygon::points);
}

void CustomPolygon::Awake() {
  // A draw made before Awake may already have built the triangles.
  if (!_built) Rebuild();
}

void CustomPolygon::Rebuild() {
  _built = true;
  _triangles = GetWeightedTriangles();
  if (_triangles.empty() && !_reported) {
    _reported = true;
    CustomPolygonLog().ErrF("Spawn area \"{}\" has {} points and no area: its draws give its own position",
                            Object().Name(), static_cast<int32_t>(points.size()));
  }
}

std::vector<Vector3> CustomPolygon::GetPointsWorldPositions() const {
  // Only the position is added here, not rotation or scale; a detached polygon stays at its local
  // coordinates.
  const Vector3 origin = IsAttached() ? GetTransform().Position() : Vector3(0);
  std::vector<Vector3> out;
  out.reserve(points.size());
  for (const CustomPolygonPoint& p : points) out.push_back(p.position + origin);
  return out;
}

// Ear clipping: a convex corner with no other corner in its triangle is cut off, until three
// corners are left. The result holds three indices into `outline` per triangle, and is empty for
// fewer than three corners.
std::vector<int32_t> CustomPolygon::Triangulate(const std::vector<Vector3>& outline) {
  std::vector<int32_t> out;
  const int32_t n = static_cast<int32_t>(outline.size());
  if (n < 3) return out;
  // The shoelace sum, twice the signed area; its sign tells which way the outline runs.
  float area = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Vector3& a = outline[i];
    const Vector3& b = outline[(i + 1) % n];
    area += a.x * b.z - b.x * a.z;
  }
  // Corners in counter-clockwise order (in x/z), whichever way the outline was drawn.
  std::vector<int32_t> remaining(n);
  // A clockwise outline of four corners becomes 3, 2, 1, 0, so that a positive Cross2 below means
  // a convex corner.
  for (int32_t i = 0; i < n; ++i) remaining[i] = area >= 0 ? i : n - 1 - i;
  int32_t failures = 0;
  size_t i = 0;
  while (remaining.size() > 3) {
    // The count of failures restarts with every ear, so this stops after about two full rounds
    // without one: with 5 corners left, at the 11th failure.
    if (failures > 2 * static_cast<int32_t>(remaining.size())) return out;  // a crossing outline: keep what we have
    const size_t count = remaining.size();
    const int32_t prev = remaining[(i + count - 1) % count], cur = remaining[i % count],
                  next = remaining[(i + 1) % count];
    // Strictly positive, so a corner on a straight line is not an ear by itself.
    bool ear = Cross2(outline[prev], outline[cur], outline[next]) > 0;
    for (size_t k = 0; ear && k < count; ++k) {
      const int32_t other = remaining[k];
      if (other == prev || other == cur || other == next) continue;
      if (InsideTriangle2(outline[other], outline[prev], outline[cur], outline[next])) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {prev, cur, next});
      // i stays put after the erase, since it now names the corner that followed.
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % count));
      failures = 0;
    } else {
      ++failures;
      ++i;
    }
    // Wraps around once the list has shrunk: cutting the last of 5 corners leaves i at 4, which
    // becomes 0.
    i %= remaining.size();
  }
  out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
  return out;
}

std::vector<int32_t> CustomPolygon::GetTriangleIndices() const { return Triangulate(GetPointsWorldPositions()); }

std::vector<CustomPolygon::Triangle> CustomPolygon::CreateTrianglesWithoutWeights() const {
  const std::vector<int32_t> indices = GetTriangleIndices();
  std::vector<Triangle> out;
  // The indices also fit `points`, because the outline keeps its order. The corners go through the
  // full transform here.
  auto world = [this](int32_t i) {
    return IsAttached() ? GetTransform().TransformPoint(points[static_cast<size_t>(i)].position)
                        : points[static_cast<size_t>(i)].position;
  };
  for (size_t t = 0; t + 2 < indices.size(); t += 3)
    out.push_back({world(indices[t]), world(indices[t + 1]), world(indices[t + 2]), 0});
  return out;
}

std::vector<CustomPolygon::Triangle> CustomPolygon::GetWeightedTriangles() const {
  std::vector<Triangle> triangles = CreateTrianglesWithoutWeights();
  float total = 0;
  for (const Triangle& t : triangles) total += AreaOfTriangle(t);
  // No area (every corner on one line, or one point): no triangle can be drawn from.
  if (!(total > 0)) return {};
  float running = 0;
  for (Triangle& t : triangles) {
    // Weights are running shares of the total: areas 1 and 3 give 0.25 and 1, so the second
    // triangle takes three quarters of the draws.
    running += AreaOfTriangle(t) / total;
    t.Weight = running;
  }
  triangles.back().Weight = 1;  // so that a draw of exactly 1 always finds a triangle
  return triangles;
}

float CustomPolygon::AreaOfTriangle(const Triangle& t) {
  const float a = glm::length(t.B - t.A), b = glm::length(t.C - t.B), c = glm::length(t.A - t.C);
  const float s = (a + b + c) / 2;
  // Heron's formula: sides 3, 4 and 5 give s = 6 and a square of 36, so an area of 6. Rounding can
  // push a flat triangle's square below zero, which is taken as 0 to avoid a NaN.
  const float square = (s - c) * (s - b) * s * (s - a);
  return square > 0 ? std::sqrt(square) : 0.f;
}

Vector3 CustomPolygon::RandomPointInTriangle(const Triangle& t, float r1, float r2) {
  // Such a pair would land beyond the side B-C, so it is mirrored back into the triangle: 0.8 and
  // 0.6 become 0.2 and 0.4.
  if (r1 + r2 >= 1) {
    r1 = 1 - r1;
    r2 = 1 - r2;
  }
  return t.A + r1 * (t.B - t.A) + r2 * (t.C - t.A);
}

Vector3 CustomPolygon::RandomPointInTriangle(const Triangle& t) {
  const float r1 = UnitInclusive();
  const float r2 = UnitInclusive();
  return RandomPointInTriangle(t, r1, r2);
}

CustomPolygon::Triangle CustomPolygon::GetRandomTriangle() {
  // Builds on demand for a draw that comes before Awake. A detached polygon is not built here and
  // needs Rebuild first.
  if (!_built && IsAttached()) Rebuild();
  const float r = UnitInclusive();
  // Weights rise along the list, so the first one that reaches r is the triangle drawn.
  for (const Triangle& t : _triangles)
    if (r <= t.Weight) return t;
  const Vector3 here = IsAttached() ? GetTransform().Position() : Vector3(0);
  return {here, here, here, 0};
}

// Takes three numbers from the game's random source: one for the triangle and two for the point in
// it.
Vector3 CustomPolygon::GetRandomPointInPoly() { return RandomPointInTriangle(GetRandomTriangle()); }

}  // namespace drovanel
