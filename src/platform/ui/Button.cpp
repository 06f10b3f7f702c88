/*
 * Passes left clicks on to the run-time listeners, and drops clicks of other buttons or those that
 * arrive while the widget is not interactable.
 */
#include "platform/ui/Button.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Graphic.h"

namespace drovanel {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  _onClick.Invoke();
}

void Button::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Button>("Button");
  AddSelectableFields(type);
}

}  // namespace drovanel
