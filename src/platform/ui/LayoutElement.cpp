#include "platform/ui/LayoutElement.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void LayoutElement::Register(ComponentRegistry& registry) {
  registry.Register<LayoutElement>("LayoutElement")
      .Setter("minWidth", &LayoutElement::SetMinWidth)
      .Setter("minHeight", &LayoutElement::SetMinHeight)
      .Setter("preferredWidth", &LayoutElement::SetPreferredWidth)
      .Setter("preferredHeight", &LayoutElement::SetPreferredHeight)
      .Setter("flexibleWidth", &LayoutElement::SetFlexibleWidth)
      .Setter("flexibleHeight", &LayoutElement::SetFlexibleHeight)
      .Field("ignoreLayout", &LayoutElement::_ignoreLayout);
}

}  // namespace drovanel
