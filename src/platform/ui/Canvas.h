#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class ComponentRegistry;

// The root of a screen's widgets: it covers the whole screen and turns canvas units into pixels.
// With `ScaleWithScreenSize` the scale factor follows the screen against the reference resolution
// (`MatchWidthOrHeight` 0 follows the width, 1 the height, in between a blend); with
// `ConstantPixelSize` it is the constant scale factor. Canvas coordinates have their origin at
// the centre of the screen. Root canvases draw by sorting order (ties: creation order); a canvas
// inside another canvas is laid out like any widget and draws with its parent.
class Canvas : public Component {
  DROVANEL_COMPONENT_CLASS(Canvas, Component)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  friend DROVANEL_ENUM_NAMES(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

  // The screen in pixels. The windowed build sets it every frame; tests set it by hand.
  const Vector2& ScreenSize() const { return _screenSize; }
  void SetScreenSize(const Vector2& pixels);
  ScaleMode GetScaleMode() const { return _scaleMode; }
  void SetScaleMode(ScaleMode mode);
  const Vector2& ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(const Vector2& pixels);
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);
  float ConstantScaleFactor() const { return _constantScaleFactor; }
  void SetConstantScaleFactor(float factor);
  int32_t SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int32_t order) { _sortingOrder = order; }

  // Pixels per canvas unit (always above zero).
  float ScaleFactor() const;
  // The screen in canvas units.
  Vector2 Size() const;
  bool IsRootCanvas() const;
  // The outermost canvas this one is in (itself when it is a root).
  Canvas* RootCanvas();

  // A screen point in canvas units relative to the screen's centre, and back.
  Vector2 ScreenToCanvasPoint(const Vector2& screenPoint) const;
  Vector2 CanvasToScreenPoint(const Vector2& canvasPoint) const;

  // Lays out every active layout group below this canvas now, changed or not.
  void UpdateLayouts();
  // A root canvas is laid out again (after the frame's updates, or when the event system or the
  // draw list needs its rectangles) only once something that layout reads changed below it:
  // a widget's rectangle, its object's active state or place among its parent's children, a
  // layout group's or layout element's settings, a label's text, the screen size or scaling. The
  // setters that change these raise the mark; an unchanged canvas costs nothing per frame.
  bool IsLayoutDirty() const { return _layoutDirty; }
  void MarkLayoutDirty() { _layoutDirty = true; }
  // Sets the screen size of every canvas of the world.
  static void SetScreenSizeOfAll(const World& world, const Vector2& pixels);

  static void Register(ComponentRegistry& registry);

 protected:
  void LateUpdate() override;

 private:
  Vector2 _screenSize{1280, 720};
  ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
  Vector2 _referenceResolution{1280, 720};
  float _matchWidthOrHeight = 0;
  float _constantScaleFactor = 1;
  int32_t _sortingOrder = 0;
  bool _layoutDirty = true;
};

}  // namespace drovanel
