/*
 * Turns keys into text through the current world's Localizer; GetName("Sword") asks for
 * "SwordNameKey" and shows that if nothing is found.
 */
#include "platform/localization/Localization.h"

#include "platform/localization/Localizer.h"

namespace drovanel {

std::string Localize(std::string_view key) {
  Localizer* localizer = Localizer::Current();
  return localizer ? localizer->Localize(key) : std::string(key);
}

std::string GetName(std::string_view name) { return Localize(std::string(name) + "NameKey"); }

}  // namespace drovanel
