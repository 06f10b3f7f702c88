#pragma once
#include <string>
#include <vector>

namespace drovanel {

class ComponentRegistry;

// Registers every component type of the game (each registers itself beside its class) and
// answers the problems found: type names registered twice. The game does not start with any.
std::vector<std::string> RegisterGameComponents(ComponentRegistry& registry);

}  // namespace drovanel
