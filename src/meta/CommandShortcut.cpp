/*
 * Turns a button press into a command on the ContextScope found through the object's parents,
 * passing its own type name along with the call.
 */
#include "meta/CommandShortcut.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"

namespace drovanel {

DROVANEL_COMPONENT(CommandShortcut);
void CommandShortcut::Register(ComponentRegistry& registry) {
  registry.Register<CommandShortcut>("CommandShortcut")
      .Field("button", &CommandShortcut::_button)
      .Field("command", &CommandShortcut::_command);
}

void CommandShortcut::Update() {
  // The empty name is tested first, so a component with no button set never queries the input
  // system.
  if (_button.empty() || !InputSystem::Of(GetWorld()).GetButtonDown(_button)) return;
  if (ContextScope* scope = GetComponentInParent<ContextScope>()) scope->Invoke(_command, "CommandShortcut");
}

}  // namespace drovanel
