#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

struct FieldValue;

// Ground as a grid of heights: `SamplesX` by `SamplesZ` points spread evenly over `Width` (x)
// by `Length` (z) metres from the terrain's corner, each holding the height in metres above it,
// row by row (index = z * SamplesX + x). Between samples the ground is interpolated bilinearly;
// beyond the edge it keeps the height of the edge.
class TerrainData {
 public:
  int32_t SamplesX() const { return _samplesX; }
  int32_t SamplesZ() const { return _samplesZ; }
  float Width() const { return _width; }
  float Length() const { return _length; }
  const std::vector<float>& Heights() const { return _heights; }
  float MinHeight() const { return _minHeight; }
  float MaxHeight() const { return _maxHeight; }

  // Replaces the grid. Refuses (false, `error` filled, nothing changed) fewer than 2 x 2 samples,
  // a size that is not positive, a height list of another length or a height that is not finite.
  bool SetHeights(int32_t samplesX, int32_t samplesZ, float width, float length, std::vector<float> heights,
                  std::string* error = nullptr);
  // The height of sample (x, z), the indices kept within the grid. Zero for an empty grid.
  float HeightAt(int32_t x, int32_t z) const;
  // The ground at a point measured from the terrain's corner (metres along x and z).
  float SampleHeight(float x, float z) const;
  // The unit normal of the interpolated ground there.
  Vector3 SampleNormal(float x, float z) const;

  // A terrain document: "width", "length", either "resolution" (samples on both sides) or
  // "samplesX" and "samplesZ", and "heights" (metres, row by row). Null with `error` filled
  // when the value is not one.
  static std::shared_ptr<TerrainData> FromField(const FieldValue& value, std::string* error);
  static std::shared_ptr<TerrainData> FromJsonText(const std::string& text, std::string* error);
  // The terrain of content/terrains/NAME.json, read on first use and kept; null (logged once)
  // when it is missing or not valid.
  static std::shared_ptr<const TerrainData> Find(const std::string& name);
  static void ClearCache();

 private:
  // The grid cell under a point (clamped to the terrain): where in it the point lies (0..1 along
  // x and z) and the heights of its four corners.
  struct Cell {
    float fx, fz, h00, h10, h01, h11;
  };
  Cell CellAt(float x, float z) const;

  int32_t _samplesX = 0;
  int32_t _samplesZ = 0;
  float _width = 1;
  float _length = 1;
  std::vector<float> _heights;
  float _minHeight = 0;
  float _maxHeight = 0;
};

}  // namespace drovanel
