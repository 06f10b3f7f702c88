#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class RectTransform;

// The circular area of the mini-map that markers are drawn in.
class InnerMap : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  // The radius of the circle that fits in the area's rectangle, in map units.
  float getMapRadius() const;
  RectTransform* Rect() const;
};

// The arrow in the middle of the mini-map that shows the player's heading.
class MapArrow : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  void rotate(const Quaternion& rotation);
};

// The parent of every marker image of the mini-map; a child of the inner area.
class MarkerGroup : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  RectTransform* MarkerGroupRect() const;
};

}  // namespace drovanel
