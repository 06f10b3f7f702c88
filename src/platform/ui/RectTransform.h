#pragma once
#include <array>
#include <optional>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class Canvas;
class ComponentRegistry;

// The rectangle of a widget, placed relative to its parent's rectangle.
//
// Anchors (0..1 on each axis of the parent's rectangle) fix reference points in the parent; with
// both anchors equal the widget keeps its size, with them apart it stretches with the parent.
// The size is the anchors' span plus `SizeDelta`; the pivot (0..1 within the widget) is the point
// placed at the anchors' reference point plus `AnchoredPosition`, and the point the widget scales
// and turns about (scale x/y and the turn about the screen's axis come from the object's Transform).
//
// Units are those of the canvas the widget is under (canvas units times the canvas's scale factor
// give pixels). Screen positions are pixels from the bottom-left corner of the screen, y up.
// A widget object without a RectTransform takes its parent's rectangle unchanged.
class RectTransform : public Component {
  DROVANEL_COMPONENT_CLASS(RectTransform, Component)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  const Vector2& AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  const Vector2& Pivot() const { return _pivot; }
  void SetPivot(const Vector2& v);
  const Vector2& AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(const Vector2& v);
  const Vector2& SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vector2& v);

  // The widget's rectangle in its own units, relative to its pivot.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // Changes the size delta so the widget gets `size` on that axis with its current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(const Vector2& size);

  // The corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> ScreenCorners() const;
  // The smallest screen rectangle holding the widget.
  Rect ScreenRect() const;
  Vector2 PivotScreenPosition() const;
  // Moves the widget (its anchored position) so that its pivot lands on `screenPoint`.
  void SetPivotScreenPosition(const Vector2& screenPoint);
  bool ContainsScreenPoint(const Vector2& screenPoint) const;
  // A screen point in the widget's own units, relative to its pivot; empty when the widget is
  // scaled to nothing.
  std::optional<Vector2> ScreenToLocalPoint(const Vector2& screenPoint) const;
  Vector2 LocalToScreenPoint(const Vector2& localPoint) const;

  // Re-parents the object; with `keepScreenPlace` the widget keeps the screen position of its
  // pivot and its size (its own scale and turn stay as they are).
  bool SetParent(GameObject* parent, bool keepScreenPlace = true);

  // The nearest canvas at or above this widget (null outside any canvas).
  Canvas* GetCanvas() const;

  // The object's RectTransform, added when it has none.
  static RectTransform& Ensure(GameObject& object);
  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void OnTransformChildrenChanged() override;

 private:
  void Set(Vector2& field, const Vector2& v);

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
};

// The screen point in the rectangle's own units (relative to its pivot); empty when the
// rectangle is scaled to nothing.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);

}  // namespace drovanel
