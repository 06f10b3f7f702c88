#include "entities/EntityEventHandler.h"

namespace drovanel {

EntityEventHandler::~EntityEventHandler() = default;

}  // namespace drovanel
