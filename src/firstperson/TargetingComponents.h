#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers targeting, surfaces and footsteps for scene data: RaycastManager, SurfaceIdentity,
// FootstepPlayer.
void RegisterTargetingComponents(ComponentRegistry& registry);
}  // namespace drovanel
