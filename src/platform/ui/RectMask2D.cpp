/*
 * Registers the mask component under its name, with no scene fields to set.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void RectMask2D::Register(ComponentRegistry& registry) { registry.Register<RectMask2D>("RectMask2D"); }

}  // namespace drovanel
