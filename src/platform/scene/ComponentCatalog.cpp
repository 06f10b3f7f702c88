/*
 * Gathers the registration functions that components hand over during static initialisation and
 * later runs them against a registry.
 */
#include "platform/scene/ComponentCatalog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"

namespace drovanel {
namespace {

std::vector<std::pair<std::string, ComponentRegistrar>>& Registrars() {
  // Built on first use, so it exists whatever order the static initialisers run in.
  static std::vector<std::pair<std::string, ComponentRegistrar>> registrars;
  return registrars;
}

}  // namespace

bool AddComponentRegistrar(const char* name, ComponentRegistrar registrar) {
  Registrars().emplace_back(name, registrar);
  return true;
}

void RegisterLinkedComponents(ComponentRegistry& registry) {
  // Goes first because the registry keeps the first type under a name, so a self-registered type
  // cannot displace an engine one.
  RegisterPlatformComponents(registry);
  // A copy, so sorting leaves the shared list in arrival order.
  auto registrars = Registrars();
  std::stable_sort(registrars.begin(), registrars.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, registrar] : registrars) registrar(registry);
}

}  // namespace drovanel
