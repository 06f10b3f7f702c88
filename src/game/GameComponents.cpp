/*
 * Runs the registrations of the linked component types, then turns each duplicate name into a
 * message; an empty list means no name clashed.
 */
#include "game/GameComponents.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

std::vector<std::string> RegisterGameComponents(ComponentRegistry& registry) {
  RegisterLinkedComponents(registry);
  std::vector<std::string> problems;
  for (const std::string& name : registry.Duplicates())
    problems.push_back("the component type \"" + name + "\" is registered twice");
  return problems;
}

}  // namespace drovanel
