/*
 * On each update, polls one input button and, on its press, invokes a command by name on the
 * ContextScope found through the object's parents; both names come from registered fields, and
 * without a scope the press is dropped.
 */
#include "meta/CommandKey.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"

namespace drovanel {

DROVANEL_COMPONENT(CommandKey);
void CommandKey::Register(ComponentRegistry& registry) {
  registry.Register<CommandKey>("CommandKey")
      .Field("button", &CommandKey::_button)
      .Field("command", &CommandKey::_command);
}

void CommandKey::Update() {
  if (_button.empty() || !InputSystem::Of(GetWorld()).GetButtonDown(_button)) return;
  if (ContextScope* scope = GetComponentInParent<ContextScope>()) scope->Invoke(_command, "CommandKey");
}

}  // namespace drovanel
