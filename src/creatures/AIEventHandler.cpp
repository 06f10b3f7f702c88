/*
 * Gives the hub its component type and destructor; it adds no behaviour.
 */
#include "creatures/AIEventHandler.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT_TYPE(AIEventHandler);

AIEventHandler::~AIEventHandler() = default;

}  // namespace drovanel
