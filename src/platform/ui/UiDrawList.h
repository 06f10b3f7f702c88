#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/ObjectId.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class World;

// One thing to draw: a picture (quad) or a text, in screen pixels (origin bottom-left, y up).
struct UiDrawItem {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  ObjectId object;  // the widget's object
  // Bottom-left, top-left, top-right, bottom-right: a turned or scaled widget is not axis-aligned.
  Vector2 corners[4] = {};
  // The smallest screen rectangle holding the corners.
  Rect rect;
  // Colour times state tint, its alpha times the canvas groups' alphas.
  Color color;
  // Cut to `clipRect` when a mask above asks for it.
  bool clipped = false;
  Rect clipRect;

  // Quads: the sprite by name (empty: a plain rectangle) and how much of it to fill.
  std::string sprite;
  Image::ImageType imageType = Image::ImageType::Simple;
  Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
  float fillAmount = 1;
  int32_t fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Sliced quads: the border in the sprite's pixels, and screen pixels per sprite pixel.
  float sliceBorder = 0;
  float sliceScale = 1;

  // Texts: the text, its size in pixels and where it sits in the rectangle.
  std::string text;
  float fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

// Everything the screen's widgets show, in the order to draw it (later items on top).
struct UiDrawList {
  std::vector<UiDrawItem> items;
};

// Walks every active root canvas (by sorting order) from parents to children in sibling order,
// laying out first, and lists each enabled picture and text. Fully transparent ones are left out.
UiDrawList BuildDrawList(World& world);

}  // namespace drovanel
