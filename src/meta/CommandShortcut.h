#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Calls the command `command` of the screen's context when the input button `button` goes down
// while this object is active: the keyboard's way to a screen's button (the falling gift, the
// calendar's claim).
class CommandShortcut : public Component {
  DROVANEL_COMPONENT_CLASS(CommandShortcut, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;

 private:
  std::string _button;
  std::string _command;
};

}  // namespace drovanel
