#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// One corner of a polygon outline; only the position is used at run time (the tangents shape the
// outline in editing tools).
struct CustomPolygonPoint {
  Vector3 position{0};
  Vector3 inTangent{-1, 0, 0};
  Vector3 outTangent{1, 0, 0};
};

// An area laid out on the ground as a polygon: the outline's corners are offsets from the object.
// When the component wakes, the outline is cut into triangles in the horizontal plane (ear
// clipping; an outline that crosses itself keeps the triangles found before the search gave up)
// and each triangle weighted by its share of the area, so that random points are spread evenly.
// Moving the object later does not move the area. An area without triangles (fewer than three
// corners) answers the world origin.
class CustomPolygon : public Component {
 public:
  struct Triangle {
    Vector3 A{0}, B{0}, C{0};
    float Weight = 0;  // the share of the area up to and including this triangle
  };

  static void Register(ComponentRegistry& registry);

  std::vector<CustomPolygonPoint> points{{Vector3(0, 0, -3)}, {Vector3(3, 0, 2)}, {Vector3(-2, 0, 2)}};

  // A point of the area, uniform over it.
  Vector3 GetRandomPointInPoly();
  const std::vector<Triangle>& Triangles() const { return _triangles; }
  std::vector<Triangle> GetWeightedTriangles() const;
  std::vector<Triangle> CreateTrianglesWithoutWeights() const;
  std::vector<Vector3> GetPointsWorldPositions() const;
  // The triangulation of the corners as index triples.
  std::vector<int32_t> GetTriangleIndices() const;
  Triangle GetRandomTriangle();

  static float AreaOfTriangle(const Triangle& triangle);
  // A point of the triangle, uniform over it, from two uniform draws in [0, 1].
  static Vector3 RandomPointInTriangle(const Triangle& triangle, float u, float v);

  // Where the draws come from (a seeded generator in tests); the game's random source otherwise.
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }
  // Builds the triangles again from the points and the object's placement now.
  void Rebuild() { _triangles = GetWeightedTriangles(); }

 protected:
  void Awake() override { Rebuild(); }

 private:
  float Unit();

  std::vector<Triangle> _triangles;
  std::function<uint32_t()> _random;
};

}  // namespace drovanel
