#pragma once
#include <string>
#include <string_view>

namespace drovanel {

// The device's language as the game names its languages ("English", "German", ...), from the
// locale the environment gives (LC_ALL, then LC_MESSAGES, then LANG: "de_DE.UTF-8" is German).
// "English" when none is set, for "C" and "POSIX", and for a language the table does not name.
std::string SystemLanguageName();
// The same for a locale text; the table of ISO 639-1 codes the game knows.
std::string LanguageNameOfLocale(std::string_view locale);

}  // namespace drovanel
