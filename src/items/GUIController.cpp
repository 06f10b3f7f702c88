/*
 * Keeps a list of the item containers below its object and finds them by name. The list is filled
 * on waking, or by an earlier first lookup, and is then reused until CollectContainers runs again.
 */
#include "items/GUIController.h"

#include <string>

#include "core/log/ClassLogger.h"
#include "items/ItemContainer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(GUIControllerLog, "GUIController");
}  // namespace

DROVANEL_COMPONENT(GUIController);
void GUIController::Register(ComponentRegistry& registry) { registry.Register<GUIController>("GUIController"); }

GUIController* GUIController::Find() {
  World* world = World::Current();
  return world ? world->FindObjectOfType<GUIController>(true) : nullptr;
}

void GUIController::Awake() { CollectContainers(); }

void GUIController::CollectContainers() {
  m_Containers.clear();
  for (ItemContainer* container : Object().GetComponentsInChildren<ItemContainer>(true))
    m_Containers.emplace_back(container);
  // Set even when nothing was found, so an empty list does not cause a new search on each call.
  m_Collected = true;
}

const std::vector<Ref<ItemContainer>>& GUIController::Containers() {
  if (!m_Collected) CollectContainers();
  return m_Containers;
}

ItemContainer* GUIController::GetContainer(std::string_view name) {
  // References whose container is gone are skipped, and the first match in the list wins over
  // later containers of the same name.
  for (const Ref<ItemContainer>& ref : Containers())
    if (ItemContainer* container = ref.Get(); container && container->Name() == name) return container;
  GUIControllerLog().WarnF("No container with the name {0} found!", name);
  return nullptr;
}

}  // namespace drovanel
