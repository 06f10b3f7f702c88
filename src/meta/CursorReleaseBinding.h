#pragma once
#include "platform/input/InputSystem.h"
#include "platform/ui/binding/Bindings.h"

namespace drovanel {

class ComponentRegistry;

// bool -> the mouse cursor free while the value is true (a window the player clicks in), and put
// back as it was when the value turns false again. A value that starts false changes nothing.
class CursorReleaseBinding : public PropertyBinding {
  DROVANEL_COMPONENT_CLASS(CursorReleaseBinding, PropertyBinding)
 public:
  bool Released() const { return _released; }
  static void Register(ComponentRegistry& registry);

 protected:
  ObservableKind Expects() const override { return ObservableKind::Bool; }
  const char* TypeName() const override { return "CursorReleaseBinding"; }
  void OnValue(IObservable& property, bool first) override;

 private:
  bool _released = false;
  CursorLockMode _lock = CursorLockMode::None;
  bool _visible = true;
};

}  // namespace drovanel
