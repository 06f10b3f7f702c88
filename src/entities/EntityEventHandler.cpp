/*
 * Supplies the entity hub's component type and destructor; its channels need no code here.
 */
#include "entities/EntityEventHandler.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT_TYPE(EntityEventHandler);

EntityEventHandler::~EntityEventHandler() = default;

}  // namespace drovanel
