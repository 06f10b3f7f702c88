#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/EventHandlers.h"

namespace drovanel {

class ComponentRegistry;

// A button drawn on the screen for touch play. Its object needs a RectTransform and a picture
// that catches the pointer. The named button of the input's touch controls is held while at least
// one pointer pressed on the widget stays on it: a pointer lets go when it is lifted or cancelled,
// or when it slides off the widget (sliding back on does not press again). Switching the widget
// off lets go of every pointer.
//
// Scene field: "buttonName" ("Jump", "Interact" ...).
class OnScreenButton : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerExitHandler {
  DROVANEL_COMPONENT_CLASS(OnScreenButton, Component)
 public:
  const std::string& ButtonName() const { return _buttonName; }
  // Lets go of the button under the old name.
  void SetButtonName(std::string name);
  bool IsHeld() const { return !_pointers.empty(); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);

 protected:
  void OnDisable() override;

 private:
  void LetGo(int32_t pointerId);
  void LetGoAll();
  void Write(bool down);

  std::string _buttonName = "Jump";
  std::vector<int32_t> _pointers;  // the pointers holding the button
  bool _reportedUnknown = false;
};

}  // namespace drovanel
