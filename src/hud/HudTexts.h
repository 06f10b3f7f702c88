#pragma once
#include <string>

namespace drovanel {

// The text shown for a term of the HUD in the current language (the terms of content/terms);
// a key without a text answers itself.
std::string HudText(const std::string& key);

}  // namespace drovanel
