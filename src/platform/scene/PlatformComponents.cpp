#include "platform/scene/PlatformComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {
void RegisterPlatformComponents(ComponentRegistry& registry) {
  Image::Register(registry);
  Label::Register(registry);
}
}  // namespace drovanel
