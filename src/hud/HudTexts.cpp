/*
 * Forwards HUD text keys to the shared localization lookup, unchanged.
 */
#include "hud/HudTexts.h"

#include "platform/localization/Localization.h"

namespace drovanel {

std::string HudText(const std::string& key) { return Localize(key); }

}  // namespace drovanel
