/*
 * Stores the sizes a widget asks for and marks the layout dirty when they change. The size setters
 * pass their value through Checked and then Set.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

void LayoutElement::Set(float& field, float v) {
  // Checked has already turned NaN into -1; a NaN would never compare equal and would mark the
  // layout each time.
  if (field == v) return;
  field = v;
  ui_detail::MarkLayoutDirty(*this);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == _ignoreLayout) return;
  _ignoreLayout = ignore;
  ui_detail::MarkLayoutDirty(*this);
}

// Marked in both directions, as switching the element changes which requests count.
void LayoutElement::OnEnable() { ui_detail::MarkLayoutDirty(*this); }
void LayoutElement::OnDisable() { ui_detail::MarkLayoutDirty(*this); }

void LayoutElement::Register(ComponentRegistry& registry) {
  registry.Register<LayoutElement>("LayoutElement")
      .Setter("minWidth", &LayoutElement::SetMinWidth)
      .Setter("minHeight", &LayoutElement::SetMinHeight)
      .Setter("preferredWidth", &LayoutElement::SetPreferredWidth)
      .Setter("preferredHeight", &LayoutElement::SetPreferredHeight)
      .Setter("flexibleWidth", &LayoutElement::SetFlexibleWidth)
      .Setter("flexibleHeight", &LayoutElement::SetFlexibleHeight)
      .Setter("ignoreLayout", &LayoutElement::SetIgnoreLayout);
}

}  // namespace drovanel
