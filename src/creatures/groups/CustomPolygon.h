#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// One corner of a spawn outline, as an offset in the outline object's local space. The tangents
// only shape the outline in the editing tools; the game reads the position.
struct CustomPolygonPoint {
  Vector3 position{0, 0, 0};
  Vector3 inTangent{-1, 0, 0};
  Vector3 outTangent{1, 0, 0};

  CustomPolygonPoint() = default;
  explicit CustomPolygonPoint(const Vector3& p) : position(p) {}
  CustomPolygonPoint(const Vector3& p, const Vector3& in, const Vector3& out)
      : position(p), inTangent(in), outTangent(out) {}
  // The colour and size are the editing tools' and not kept.
  CustomPolygonPoint(const Vector3& p, const Vector3& in, const Vector3& out, const Color&, float)
      : CustomPolygonPoint(p, in, out) {}
};

// An area laid out on the ground by its outline: creature groups and the resource spawner draw
// random points from it, uniform over the area. The outline is triangulated (ear clipping in the
// horizontal plane) once, when the component wakes, from the object's placement at that moment;
// moving the object or its points later changes nothing. An outline of fewer than three points
// or of no area has no triangles: it is reported once and every draw answers the outline
// object's own position.
class CustomPolygon : public Component {
 public:
  struct Triangle {
    Vector3 A{0, 0, 0}, B{0, 0, 0}, C{0, 0, 0};
    float Weight = 0;  // the share of the area up to and including this triangle
  };

  std::vector<CustomPolygonPoint> points{CustomPolygonPoint({0, 0, -3}), CustomPolygonPoint({3, 0, 2}),
                                         CustomPolygonPoint({-2, 0, 2})};

  static void Register(ComponentRegistry& registry);

  // A random point of the area in world space.
  Vector3 GetRandomPointInPoly();
  std::vector<Triangle> GetWeightedTriangles() const;
  std::vector<Triangle> CreateTrianglesWithoutWeights() const;
  // The triangle a draw falls in, by area; one with its corners at the outline object's
  // position when there are no triangles.
  Triangle GetRandomTriangle();
  std::vector<Vector3> GetPointsWorldPositions() const;
  std::vector<int32_t> GetTriangleIndices() const;
  const std::vector<Triangle>& Triangles() const { return _triangles; }
  bool HasArea() const { return !_triangles.empty(); }

  static float AreaOfTriangle(const Triangle& triangle);
  // A point of the triangle from two draws in [0, 1]: a pair that would land outside (r1 + r2 >= 1)
  // is folded back in.
  static Vector3 RandomPointInTriangle(const Triangle& triangle, float r1, float r2);
  static Vector3 RandomPointInTriangle(const Triangle& triangle);
  // Ear clipping of an outline in the X/Z plane: index triples, none for fewer than three points.
  static std::vector<int32_t> Triangulate(const std::vector<Vector3>& outline);

  // Builds the triangles again (tools and tests that move the outline on purpose).
  void Rebuild();

 protected:
  void Awake() override;

 private:
  std::vector<Triangle> _triangles;
  bool _built = false;
  bool _reported = false;
};

}  // namespace drovanel
