/*
 * Shared ground for layout groups: it picks the children that take part and turns a place measured
 * from the parent's top-left corner into anchors, size and anchored position. Settings go through
 * SetSetting, which marks the canvas for layout only when the value differs. The setters for the
 * anchor and the padding list turn bad input away before that, so the old value stays.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/log/Console.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

void LayoutGroup::SetPadding(const RectOffset& padding) { SetSetting(_padding, padding); }

void LayoutGroup::MarkLayoutDirty() const { ui_detail::MarkLayoutDirty(*this); }
void LayoutGroup::OnEnable() { MarkLayoutDirty(); }
void LayoutGroup::OnDisable() { MarkLayoutDirty(); }

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  if (static_cast<int>(alignment) < 0 || static_cast<int>(alignment) > static_cast<int>(TextAnchor::LowerRight)) {
    Console::Write(Console::Level::Warning,
                   "Layout group on \"" + Name() + "\": unknown child alignment, keeping the current one");
    return;
  }
  SetSetting(_childAlignment, alignment);
}

void LayoutGroup::SetPaddingList(const std::vector<int32_t>& values) {
  if (values.size() != 4) {
    Console::Write(
        Console::Level::Warning,
        "Layout group on \"" + Name() + "\": padding must be [left, right, top, bottom], keeping the current one");
    return;
  }
  SetPadding({values[0], values[1], values[2], values[3]});
}

// The result keeps the order of the children in the tree, which is the order a group places them
// in.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : GetTransform().Children()) {
    GameObject& child = t->Object();
    // A child waiting to be destroyed is left out already, so it leaves no gap.
    if (!child.ActiveSelf() || child.IsDestroyPending()) continue;
    RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) continue;
    // A disabled LayoutElement cannot take its child out of the layout.
    if (const LayoutElement* le = child.GetComponent<LayoutElement>(); le && le->Enabled() && le->IgnoreLayout())
      continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The anchors are numbered row by row: LowerCenter is 7, so x gets 7 % 3 = 1, which is 0.5, and
  // y gets 7 / 3 = 2, which is 1.
  const int a = static_cast<int>(_childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
  // With both anchors on one point the parent's size adds nothing, so the size delta below is the
  // whole size. The top edge is 1 because y grows upward here.
  anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.f : 1.f;
  child.SetAnchors(anchorMin, anchorMax);
  Vector2 sizeDelta = child.SizeDelta();
  sizeDelta[axis] = size;
  child.SetSizeDelta(sizeDelta);
  Vector2 pos = child.AnchoredPosition();
  // The anchored position is that of the pivot, not of the corner: on y, position 10, size 40 and
  // pivot 0.5 give -10 - 20 = -30.
  pos[axis] = axis == 0 ? position + size * child.Pivot().x : -position - size * (1 - child.Pivot().y);
  child.SetAnchoredPosition(pos);
}

}  // namespace drovanel
