#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

// An axis-aligned rectangle: the corner with the smallest coordinates and a size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect FromMinMax(const Vector2& min, const Vector2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Includes the lower edges and excludes the upper ones, so neighbours never share a point.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// Inner margins of a layout, in canvas units.
struct RectOffset {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t Horizontal() const { return left + right; }
  int32_t Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

// Where content sits inside a rectangle: three rows (upper, middle, lower) of three columns.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
DROVANEL_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                    LowerCenter, LowerRight)

}  // namespace drovanel
