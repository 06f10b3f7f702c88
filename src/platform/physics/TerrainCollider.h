#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace drovanel {

class ComponentRegistry;

// Ground as a grid of heights. The grid has `samplesX` by `samplesZ` points spread evenly over
// `size` (x and z extents, metres) from the object's position; `heights` holds metres above the
// object, row by row (index = z * samplesX + x). A terrain collider puts an object that is still
// on the default layer onto the "TerrainLayer" layer.
class TerrainCollider : public Collider {
 public:
  int32_t SamplesX() const { return _samplesX; }
  int32_t SamplesZ() const { return _samplesZ; }
  const std::vector<float>& Heights() const { return _heights; }
  const Vector2& Size() const { return _size; }
  // Replaces the grid.
  void SetHeights(int32_t samplesX, int32_t samplesZ, std::vector<float> heights, const Vector2& size);
  // Height of the ground (world y) under a world position, interpolated between samples; the
  // object's height when the position lies outside the grid.
  float SampleHeight(const Vector3& worldPosition) const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  void SetSamplesX(int32_t n);
  void SetSamplesZ(int32_t n);
  void SetHeightList(const std::vector<float>& heights);
  void SetSizeField(const Vector2& size);

  int32_t _samplesX = 0;
  int32_t _samplesZ = 0;
  std::vector<float> _heights;
  Vector2 _size{1, 1};
};

}  // namespace drovanel
