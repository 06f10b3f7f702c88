/*
 * Derives a language name from the environment: SystemLanguageName takes the first locale variable
 * that is not empty, and LanguageNameOfLocale looks up its leading letters in a table.
 */
#include "platform/localization/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace drovanel {

std::string LanguageNameOfLocale(std::string_view locale) {
  struct Entry {
    const char* code;
    const char* name;
  };
  static constexpr Entry LANGUAGES[] = {
      {"en", "English"},    {"de", "German"},   {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"nl", "Dutch"},    {"pl", "Polish"}, {"ru", "Russian"}, {"uk", "Ukrainian"},
      {"tr", "Turkish"},    {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"ar", "Arabic"},
  };
  std::string code;
  // Reading stops at the first non-letter: "pt_BR.UTF-8" gives "pt", and "C" gives "c", which
  // matches no entry and ends as English.
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const Entry& entry : LANGUAGES)
    if (code == entry.code) return entry.name;
  return "English";
}

std::string SystemLanguageName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageNameOfLocale(value);
  }
  return "English";
}

}  // namespace drovanel
