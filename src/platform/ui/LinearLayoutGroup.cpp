/*
 * Lays children out in a row or a column. ApplyLayout first gathers minimum, preferred and
 * flexible sizes along the main axis, turns them into one slot per child, and places the children
 * slot by slot; a second pass then handles the cross axis, where each child is treated on its own.
 * Index 0 stands for x and width and index 1 for y and height throughout, so one code path serves
 * both directions.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {
struct Sizes {
  float min = 0, preferred = 0, flexible = 0;
};
}  // namespace

LinearLayoutGroup::LinearLayoutGroup(bool vertical) : _vertical(vertical) {
  _childForceExpand[vertical ? 0 : 1] = true;
}

void LinearLayoutGroup::SetSpacing(float spacing) {
  // An infinite or NaN spacing is dropped, since it would spread into the position of every later
  // child.
  if (std::isfinite(spacing)) SetSetting(_spacing, spacing);
}

void LinearLayoutGroup::ApplyLayout() {
  const RectTransform* own = GetComponent<RectTransform>();
  std::vector<RectTransform*> children = LayoutChildren();
  if (!own || children.empty()) return;
  if (_reverseArrangement) std::reverse(children.begin(), children.end());
  const Vector2 size = own->Size();
  const Vector2 inner(size.x - static_cast<float>(_padding.Horizontal()),
                      size.y - static_cast<float>(_padding.Vertical()));
  const float start[2] = {static_cast<float>(_padding.left), static_cast<float>(_padding.top)};

  // The result always has min no greater than preferred, which the squeeze and the cross-axis
  // clamp below rely on.
  auto sizesOf = [&](const RectTransform& child, int axis) {
    Sizes s;
    if (!_childControl[axis]) {
      // With min equal to preferred, squeezing cannot shrink the slot of a child whose size is its
      // own.
      s.min = s.preferred = child.Size()[axis];
      s.flexible = _childForceExpand[axis] ? 1.f : 0.f;
      return s;
    }
    const LayoutElement* le = child.GetComponent<LayoutElement>();
    // A disabled LayoutElement counts as none.
    if (le && !le->Enabled()) le = nullptr;
    // A negative value means the element sets nothing for this size, and 0 is used.
    s.min = le && le->Min(axis) >= 0 ? le->Min(axis) : 0;
    s.preferred = std::max(s.min, le && le->Preferred(axis) >= 0 ? le->Preferred(axis) : 0.f);
    s.flexible = le && le->Flexible(axis) >= 0 ? le->Flexible(axis) : 0;
    if (_childForceExpand[axis]) s.flexible = std::max(s.flexible, 1.f);
    return s;
  };

  // Along the main axis: preferred sizes, the room left shared by flexibility, or squeezed
  // toward the minimums when there is not enough.
  const int main = _vertical ? 1 : 0;
  const int cross = 1 - main;
  const size_t n = children.size();
  std::vector<Sizes> sizes(n);
  // The early return for no children keeps n - 1 from wrapping around.
  const float gaps = _spacing * static_cast<float>(n - 1);
  float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
  for (size_t i = 0; i < n; ++i) {
    sizes[i] = sizesOf(*children[i], main);
    totalMin += sizes[i].min;
    totalPreferred += sizes[i].preferred;
    totalFlexible += sizes[i].flexible;
  }
  const float room = inner[main];
  std::vector<float> allocated(n);
  float used = gaps;
  for (size_t i = 0; i < n; ++i) {
    if (room >= totalPreferred) {
      allocated[i] = sizes[i].preferred;
      // With room 300, two children preferring 100 each and flexibilities 1 and 3, the spare 100
      // is split 25 and 75, giving 125 and 175.
      if (totalFlexible > 0) allocated[i] += (room - totalPreferred) * sizes[i].flexible / totalFlexible;
    } else {
      // With room 150, minimums of 50 and preferred sizes of 100 for two children, t is (150 -
      // 100) / (200 - 100) = 0.5 and each gets 75. Below the total minimum t stays 0, so the
      // children keep their minimums and run past the end. Equal totals skip the division by zero.
      const float t =
          totalPreferred > totalMin ? std::clamp((room - totalMin) / (totalPreferred - totalMin), 0.f, 1.f) : 0.f;
      allocated[i] = sizes[i].min + (sizes[i].preferred - sizes[i].min) * t;
    }
    used += allocated[i];
  }
  // Once flexible children have taken the spare room, nothing is left to shift by; too little room
  // gives 0 rather than a negative shift.
  float pos = start[main] + std::max(0.f, room - used) * AlignmentOnAxis(main);
  for (size_t i = 0; i < n; ++i) {
    RectTransform& child = *children[i];
    // A child that is not controlled may be smaller than its slot, so it keeps its size and is
    // aligned inside the slot.
    const float actual = _childControl[main] ? allocated[i] : child.Size()[main];
    SetChildAlongAxis(child, main, pos + (allocated[i] - actual) * AlignmentOnAxis(main), actual);
    pos += allocated[i] + _spacing;
  }

  // Across: fill when flexible, else the preferred size within the room.
  for (RectTransform* child : children) {
    const Sizes s = sizesOf(*child, cross);
    float actual = child->Size()[cross];
    if (_childControl[cross])
      actual = s.flexible > 0 ? std::max(inner[cross], s.min) : std::clamp(inner[cross], s.min, s.preferred);
    SetChildAlongAxis(*child, cross, start[cross] + (inner[cross] - actual) * AlignmentOnAxis(cross), actual);
  }
}

void VerticalLayoutGroup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  AddLinearFields(type);
}

void HorizontalLayoutGroup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  AddLinearFields(type);
}

}  // namespace drovanel
