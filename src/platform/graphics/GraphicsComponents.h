#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers the rendering components (meshes, cameras, lights, terrain, scene lighting).
void RegisterGraphicsComponents(ComponentRegistry& registry);
}  // namespace drovanel
