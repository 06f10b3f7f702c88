#pragma once
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace drovanel {

class ComponentRegistry;

// A selectable widget that is clicked when the left pointer goes down and comes up on it (without
// a drag in between) while it is interactable. Click listeners are added at run time.
class Button : public Selectable, public IPointerClickHandler {
  DROVANEL_COMPONENT_CLASS(Button, Selectable)
 public:
  UiEvent<>& OnClick() { return _onClick; }

  void OnPointerClick(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);

 private:
  UiEvent<> _onClick;
};

}  // namespace drovanel
