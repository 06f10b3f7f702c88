#pragma once

namespace drovanel {

class ComponentRegistry;

// Component types that register themselves. Each component names its registration once, in
// its own .cpp beside the class:
//
//   DROVANEL_COMPONENT(DurabilityBar);        // calls DurabilityBar::Register(registry)
//   DROVANEL_COMPONENT_TYPE(RoutineLauncher); // a type with no fields of its own
//
// and RegisterLinkedComponents then registers every type of the component libraries linked into
// the program (the build links those libraries whole, so no registration is dropped), the
// engine's own types first. A program that links only the items library knows only the items'
// components; a type name registered twice is reported by the registry (Duplicates()).
using ComponentRegistrar = void (*)(ComponentRegistry&);

// Called by the macros at static initialisation; answers true so that it can initialise a
// constant. `name` is the C++ class name, used to run the registrations in a stable order.
bool AddComponentRegistrar(const char* name, ComponentRegistrar registrar);

// Registers the engine's components and then every self-registered type, in class-name order.
void RegisterLinkedComponents(ComponentRegistry& registry);

}  // namespace drovanel

#define DROVANEL_COMPONENT(Type)                                  \
  [[maybe_unused]] static const bool drovanel_registered_##Type = \
      ::drovanel::AddComponentRegistrar(#Type, &Type::Register)

#define DROVANEL_COMPONENT_TYPE(Type)                                                                \
  [[maybe_unused]] static const bool drovanel_registered_##Type = ::drovanel::AddComponentRegistrar( \
      #Type, [](::drovanel::ComponentRegistry& registry) { registry.Register<Type>(#Type); })
