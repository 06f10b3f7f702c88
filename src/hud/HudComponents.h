#pragma once

namespace drovanel {
class ComponentRegistry;
// The in-game overlay's components (message stack, notices, damage indicators), for scene data.
void RegisterHudComponents(ComponentRegistry& registry);
}  // namespace drovanel
