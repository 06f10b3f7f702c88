#pragma once

namespace drovanel {
class ComponentRegistry;
// The first-person components that move the player's body and turn the view, for scene data.
void RegisterFirstPersonComponents(ComponentRegistry& registry);
}  // namespace drovanel
