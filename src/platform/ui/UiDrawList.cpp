/*
 * Flattens the widgets of a world into a list of draw items in screen pixels. Layouts are updated
 * first, because the corners and bounds are read from the visited nodes. Each enabled graphic then
 * becomes one item, and the visiting order becomes the drawing order.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

UiDrawList BuildDrawList(World& world) {
  ui_detail::UpdateLayouts(world);
  UiDrawList list;
  ui_detail::VisitInDrawOrder(world, [&](GameObject& go, const ui_detail::VisitState& state) {
    for (const Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->Enabled()) continue;
      const Color& c = g->GetColor();
      const Color& tint = g->Tint();
      // The alphas multiply: a colour at 1, a tint at 0.5 and groups at 0.5 give 0.25.
      const Color color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * state.alpha};
      // Written as a negation so that a not-a-number alpha is left out as well.
      if (!(color.a > 0)) continue;
      UiDrawItem item;
      item.object = go.Id();
      ui_detail::ScreenCorners(state.node, item.corners);
      item.rect = ui_detail::ScreenBounds(state.node);
      item.color = color;
      item.clipped = state.clipped;
      item.clipRect = state.clip;
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        item.kind = UiDrawItem::Kind::Quad;
        item.sprite = image->Sprite();
        item.imageType = image->Type();
        item.fillMethod = image->GetFillMethod();
        item.fillAmount = image->FillAmount();
        item.fillOrigin = image->FillOrigin();
        item.fillClockwise = image->FillClockwise();
        item.preserveAspect = image->PreserveAspect();
        item.sliceBorder = image->SpriteBorder();
        // The length of the transform's second column is the vertical scale whatever the turn: (0,
        // 2) and (-2, 0) both give 2.
        item.sliceScale = glm::length(Vector2(state.node.toScreen[1].x, state.node.toScreen[1].y));
      } else if (const auto* label = dynamic_cast<const Label*>(g)) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = label->Text();
        // Pixels per unit upward: the canvas's scale times every scale on the way down.
        const float yScale = glm::length(Vector2(state.node.toScreen[1].x, state.node.toScreen[1].y));
        item.fontSize = label->FontSize() * yScale;
        item.alignment = label->Alignment();
      } else {
        // Leaves before the push below, so the half-filled item is dropped.
        continue;  // a graphic kind the renderer does not know
      }
      list.items.push_back(std::move(item));
    }
  });
  return list;
}

}  // namespace drovanel
