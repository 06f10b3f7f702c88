#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers every component the game's scenes and templates may name.
void RegisterGameComponents(ComponentRegistry& registry);
}  // namespace drovanel
