#pragma once
#include <string>
#include <string_view>

namespace drovanel {

// The text of a localization key in the current language of the running world's Localizer;
// the key itself when no text exists (or no world runs).
std::string Localize(std::string_view key);
// The display name of a named thing: the text of name + "NameKey".
std::string GetName(std::string_view name);

}  // namespace drovanel
