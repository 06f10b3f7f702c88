#pragma once

namespace drovanel {
class ComponentRegistry;
// The start-up components: loading scene, configuration start, launcher, small behaviours.
void RegisterStartComponents(ComponentRegistry& registry);
}  // namespace drovanel
