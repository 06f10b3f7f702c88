#pragma once
#include <string>

namespace drovanel {

// The text shown for a term of the HUD in the current language. Until the game has its terms
// in content, the HUD's own terms answer in English and any other key answers itself.
std::string HudText(const std::string& key);

}  // namespace drovanel
