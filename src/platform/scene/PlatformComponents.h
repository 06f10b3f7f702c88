#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers the engine layer's own components (widgets and the like) for scene data.
void RegisterPlatformComponents(ComponentRegistry& registry);
}  // namespace drovanel
