/*
 * Stores a widget's anchors, pivot, position and size delta, and answers questions about its place
 * on screen. The setters drop values that are not finite or not new, and mark the canvas for
 * layout when a change can matter to it. The queries ask ui_detail for the widget's node, which
 * holds its rectangle in local space and its transform to the screen. The setters for size and
 * screen position work backward from the parent's node to the stored values.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

// Each setter raises the canvas's layout mark only when the value really changes, so a layout
// pass that puts a widget where it already is leaves the canvas at rest.
void RectTransform::Set(Vector2& field, const Vector2& v) {
  // NaN never equals itself, so without the finite check it would be stored and mark the canvas at
  // every call.
  if (!IsFinite(v) || v == field) return;
  field = v;
  ui_detail::MarkLayoutDirty(*this);
}
void RectTransform::SetAnchorMin(const Vector2& v) { Set(_anchorMin, v); }
void RectTransform::SetAnchorMax(const Vector2& v) { Set(_anchorMax, v); }
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  // Each half is checked by itself: a minimum that is not finite is dropped while a good maximum
  // is still stored.
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(const Vector2& v) { Set(_pivot, v); }
// Where a widget sits is read by no layout but its parent's, when the parent lays its children
// out (and would put it back): a marker moved every frame leaves the rest of the canvas at rest.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  if (!IsFinite(v) || v == _anchoredPosition) return;
  _anchoredPosition = v;
  const Transform* parent = GetTransform().Parent();
  if (parent && parent->Object().GetComponent<LayoutGroup>()) ui_detail::MarkLayoutDirty(*this);
}
void RectTransform::SetSizeDelta(const Vector2& v) { Set(_sizeDelta, v); }

// Shown, hidden, moved to another parent or given other children: the canvas is laid out again.
void RectTransform::OnEnable() { ui_detail::MarkLayoutDirty(*this); }
void RectTransform::OnDisable() { ui_detail::MarkLayoutDirty(*this); }
void RectTransform::OnTransformParentChanged() { ui_detail::MarkLayoutDirty(*this); }
void RectTransform::OnTransformChildrenChanged() { ui_detail::MarkLayoutDirty(*this); }

// The rectangle is in the widget's local space, whose origin is the pivot, so its minimum is
// usually not zero.
Rect RectTransform::GetRect() const {
  ui_detail::Node n = ui_detail::NodeOf(Object());
  return Rect::FromMinMax(n.rectMin, n.rectMax);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) return;
  const int i = static_cast<int>(axis);
  // Without a parent this stays zero, and the size delta becomes the whole size.
  Vector2 parentSize(0);
  if (const Transform* p = GetTransform().Parent()) parentSize = ui_detail::NodeOf(p->Object()).Size();
  Vector2 sizeDelta = _sizeDelta;
  // A widget's size is the parent's span between the anchors plus the size delta. In a parent 400
  // wide with anchors at 0.25 and 0.75 the span is 200, so a width of 250 needs a delta of 50.
  sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
  // The other axis keeps its delta, which lets SetSize set the two axes one after the other.
  SetSizeDelta(sizeDelta);
}

void RectTransform::SetSize(const Vector2& size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  std::array<Vector2, 4> corners;
  ui_detail::ScreenCorners(ui_detail::NodeOf(Object()), corners.data());
  return corners;
}

// An upright rectangle around the widget on screen; a rotated widget fills only part of it, and
// ScreenCorners gives its true outline.
Rect RectTransform::ScreenRect() const { return ui_detail::ScreenBounds(ui_detail::NodeOf(Object())); }

Vector2 RectTransform::PivotScreenPosition() const {
  // The pivot is the origin of local space, so its place on screen is where the transform takes
  // (0, 0).
  return ui_detail::Apply(ui_detail::NodeOf(Object()).toScreen, {0, 0});
}

void RectTransform::SetPivotScreenPosition(const Vector2& screenPoint) {
  if (!IsFinite(screenPoint)) return;
  // A widget without a parent is measured against a default node.
  ui_detail::Node parent;
  if (const Transform* p = GetTransform().Parent()) parent = ui_detail::NodeOf(p->Object());
  // A parent scaled to zero, for one, has no way back from the screen, so the position stays as it
  // was.
  if (!ui_detail::Invertible(parent.toScreen)) return;
  const Vector2 inParent = ui_detail::Apply(glm::inverse(parent.toScreen), screenPoint);
  const Vector2 parentSize = parent.Size();
  const Vector2 anchorMinPos = parent.rectMin + _anchorMin * parentSize;
  const Vector2 anchorMaxPos = parent.rectMin + _anchorMax * parentSize;
  // The anchored position is the offset from the point the pivot picks between the anchors. With
  // the parent's left edge at -200, width 400, anchors 0 and 1 and pivot 0.5, that point is 0;
  // with both anchors at 0 it is -200, and a target of 30 gives 230.
  SetAnchoredPosition(inParent - (anchorMinPos + (anchorMaxPos - anchorMinPos) * _pivot));
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(const Vector2& screenPoint) const {
  ui_detail::Node n = ui_detail::NodeOf(Object());
  // Without an inverse, or with a point that is not finite, there is no answer, and callers have
  // to handle the empty result.
  if (!ui_detail::Invertible(n.toScreen) || !IsFinite(screenPoint)) return std::nullopt;
  return ui_detail::Apply(glm::inverse(n.toScreen), screenPoint);
}

Vector2 RectTransform::LocalToScreenPoint(const Vector2& localPoint) const {
  return ui_detail::Apply(ui_detail::NodeOf(Object()).toScreen, localPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  return ui_detail::Contains(ui_detail::NodeOf(Object()), screenPoint);
}

// Returns false when the transform refuses the move, and then neither size nor position is
// touched. A null parent detaches the widget.
bool RectTransform::SetParent(GameObject* parent, bool keepScreenPlace) {
  // Both values are read before the move, because afterward they would be worked out against the
  // new parent.
  const Vector2 pivotOnScreen = PivotScreenPosition();
  const Vector2 size = Size();
  if (!GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false)) return false;
  if (keepScreenPlace) {
    // The stored delta and position mean something else under the new parent, so both are solved
    // again. The size kept is the local one: under a parent of another scale the widget looks
    // larger or smaller.
    SetSize(size);
    SetPivotScreenPosition(pivotOnScreen);
  }
  return true;
}

// The search goes up through the parents, so the result is null for a widget outside a canvas.
Canvas* RectTransform::GetCanvas() const { return GetComponentInParent<Canvas>(); }

RectTransform& RectTransform::Ensure(GameObject& object) {
  // An existing component is returned with its values untouched; a new one is added only when
  // there is none.
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Register(ComponentRegistry& registry) {
  // Scene values go through the same setters as code does, so values that are not finite are
  // dropped there too and the defaults stay.
  registry.Register<RectTransform>("RectTransform")
      .Setter("anchorMin", &RectTransform::SetAnchorMin)
      .Setter("anchorMax", &RectTransform::SetAnchorMax)
      .Setter("pivot", &RectTransform::SetPivot)
      .Setter("anchoredPosition", &RectTransform::SetAnchoredPosition)
      .Setter("sizeDelta", &RectTransform::SetSizeDelta);
}

// These free functions only forward to the methods, so they share their rules, such as the empty
// result for a transform without an inverse.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint) {
  return rect.ScreenToLocalPoint(screenPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  return rect.ContainsScreenPoint(screenPoint);
}

}  // namespace drovanel
