/*
 * Binds the clip event names "On_Hit" and "On_Woosh" to the methods that send the messages, so the
 * names here must match those in the clips.
 */
#include "firstperson/FPMeleeEventHandler.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(FPMeleeEventHandler);
void FPMeleeEventHandler::Register(ComponentRegistry& registry) {
  registry.Register<FPMeleeEventHandler>("FPMeleeEventHandler");
}

FPMeleeEventHandler::FPMeleeEventHandler() {
  AddAnimationEvent("On_Hit", &FPMeleeEventHandler::On_Hit);
  AddAnimationEvent("On_Woosh", &FPMeleeEventHandler::On_Woosh);
}

}  // namespace drovanel
