#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class RectTransform;
template <class T>
class ComponentTypeBuilder;

// Places the children of its widget. Every active child with a RectTransform takes part, unless
// its LayoutElement ignores layout. Groups lay out when something below their canvas changed (see
// Canvas::IsLayoutDirty), after the frame's updates, parents before children, and whenever the event
// system or the draw list needs fresh rectangles; a laid-out child is anchored to its parent's
// top-left corner. Setters of a group's settings raise its canvas's layout mark.
class LayoutGroup : public Component {
  DROVANEL_COMPONENT_CLASS(LayoutGroup, Component)
 public:
  const RectOffset& Padding() const { return _padding; }
  void SetPadding(const RectOffset& padding);
  // Where the block of children sits when they do not fill the widget.
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment);

  // Places the children now.
  virtual void ApplyLayout() = 0;

  // Adds "padding" ([left, right, top, bottom]) and "childAlignment" to a type being registered.
  template <class T>
  static void AddLayoutGroupFields(ComponentTypeBuilder<T>& type) {
    type.template Setter<const std::vector<int32_t>&>("padding", &T::SetPaddingList)
        .template Setter<TextAnchor>("childAlignment", &T::SetChildAlignment);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Stores `value` in `field` and marks the canvas for layout when it differs.
  template <class V>
  void SetSetting(V& field, const V& value) {
    if (field == value) return;
    field = value;
    MarkLayoutDirty();
  }
  void MarkLayoutDirty() const;

  std::vector<RectTransform*> LayoutChildren() const;
  // The share of spare room put before the children on an axis (0: x, 1: y): 0, 0.5 or 1.
  float AlignmentOnAxis(int axis) const;
  // Places a child on one axis, measured from the parent's top-left corner (x right, y down).
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;

 private:
  void SetPaddingList(const std::vector<int32_t>& values);
};

}  // namespace drovanel
