#pragma once
#include "platform/ui/LayoutGroup.h"

namespace drovanel {

class ComponentRegistry;

// Places children one after another, top to bottom (vertical) or left to right (horizontal),
// with spacing between them. When the group controls the children's size on an axis, each child
// gets its LayoutElement's preferred size (0 without one), never less than its minimum, and the
// flexible ones share what room is left; on the cross axis a child fills the group when it is
// flexible or forced to expand. Without control a child keeps its size.
class LinearLayoutGroup : public LayoutGroup {
  DROVANEL_COMPONENT_CLASS(LinearLayoutGroup, LayoutGroup)
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing);
  bool ChildControlWidth() const { return _childControl[0]; }
  void SetChildControlWidth(bool control) { SetSetting(_childControl[0], control); }
  bool ChildControlHeight() const { return _childControl[1]; }
  void SetChildControlHeight(bool control) { SetSetting(_childControl[1], control); }
  bool ChildForceExpandWidth() const { return _childForceExpand[0]; }
  void SetChildForceExpandWidth(bool expand) { SetSetting(_childForceExpand[0], expand); }
  bool ChildForceExpandHeight() const { return _childForceExpand[1]; }
  void SetChildForceExpandHeight(bool expand) { SetSetting(_childForceExpand[1], expand); }
  // Last child first.
  bool ReverseArrangement() const { return _reverseArrangement; }
  void SetReverseArrangement(bool reverse) { SetSetting(_reverseArrangement, reverse); }
  bool IsVertical() const { return _vertical; }

  void ApplyLayout() override;

 protected:
  // Children fill the cross axis by default and keep to their sizes along the main one.
  explicit LinearLayoutGroup(bool vertical);

  template <class T>
  static void AddLinearFields(ComponentTypeBuilder<T>& type) {
    AddLayoutGroupFields(type);
    type.template Setter<float>("spacing", &T::SetSpacing)
        .template Setter<bool>("childControlWidth", &T::SetChildControlWidth)
        .template Setter<bool>("childControlHeight", &T::SetChildControlHeight)
        .template Setter<bool>("childForceExpandWidth", &T::SetChildForceExpandWidth)
        .template Setter<bool>("childForceExpandHeight", &T::SetChildForceExpandHeight)
        .template Setter<bool>("reverseArrangement", &T::SetReverseArrangement);
  }

 private:
  bool _vertical;
  float _spacing = 0;
  bool _childControl[2] = {true, true};
  bool _childForceExpand[2] = {false, false};
  bool _reverseArrangement = false;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  DROVANEL_COMPONENT_CLASS(VerticalLayoutGroup, LinearLayoutGroup)
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  static void Register(ComponentRegistry& registry);
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  DROVANEL_COMPONENT_CLASS(HorizontalLayoutGroup, LinearLayoutGroup)
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  static void Register(ComponentRegistry& registry);
};

}  // namespace drovanel
