#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace drovanel {

class ComponentRegistry;

// A panel that opens and closes (an inventory screen, a confirmation window). Opening activates
// its object and makes its canvas group (when it has one) visible, interactable and hit by the
// pointer; closing does the opposite and, unless told to stay active, deactivates the object.
// Listeners hear each real change (opening an open window does nothing, unless something else
// deactivated its object meanwhile). The start state comes
// from "isOpen" and is applied without telling anyone.
class UIWindow : public Component {
  DROVANEL_COMPONENT_CLASS(UIWindow, Component)
 public:
  bool IsOpen() const { return _isOpen; }
  void Open();
  void Close();
  void Toggle() { _isOpen ? Close() : Open(); }
  bool DeactivateWhenClosed() const { return _deactivateWhenClosed; }
  void SetDeactivateWhenClosed(bool deactivate) { _deactivateWhenClosed = deactivate; }

  UiEvent<>& Opened() { return _opened; }
  UiEvent<>& Closed() { return _closed; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  void Apply(bool open);

  bool _isOpen = false;
  bool _deactivateWhenClosed = true;
  bool _applied = false;
  UiEvent<> _opened;
  UiEvent<> _closed;
};

}  // namespace drovanel
