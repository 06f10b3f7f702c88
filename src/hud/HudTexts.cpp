#include "hud/HudTexts.h"

#include <string_view>

namespace drovanel {

std::string HudText(const std::string& key) {
  struct Term {
    std::string_view key;
    std::string_view text;
  };
  static constexpr Term TERMS[] = {
      {"HungerDamageKey", "You are starving!"},
      {"ThirstDamageKey", "You are dying of thirst!"},
      {"GameOverKey", "You died"},
      {"RespawnAtStartKey", "Respawn at the start"},
      {"RespawnHereKey", "Respawn here"},
  };
  for (const Term& term : TERMS)
    if (term.key == key) return std::string(term.text);
  return key;
}

}  // namespace drovanel
