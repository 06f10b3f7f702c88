#pragma once

namespace drovanel {
class ComponentRegistry;
// The hubs of living things, for scene data.
void RegisterEntityComponents(ComponentRegistry& registry);
}  // namespace drovanel
