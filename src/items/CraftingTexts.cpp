/*
 * Looks up crafting texts and item names in the current language, and falls back to plainer text
 * when formatting fails or a name has no translation.
 */
#include "items/CraftingTexts.h"

#include <vector>

#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"

namespace drovanel {

std::string CraftingText(std::string_view key) { return Localize(key); }

std::string CraftingText(std::string_view key, std::string_view arg0, std::string_view arg1) {
  const std::string format = CraftingText(key);
  const std::vector<LogArg> args{LogArg(std::string(arg0)), LogArg(std::string(arg1))};
  return Console::TryFormat(format, args).value_or(format);
}

std::string CraftingItemName(const ItemData& item) {
  std::string name = GetName(item.Name());
  // A result equal to the name plus "NameKey", such as "PlankNameKey" for "Plank", counts as
  // having no translation.
  if (name != item.Name() + "NameKey") return name;
  // An authored display name may itself be a term ("Items/Plank"): its last part reads best.
  const std::string& display = item.DisplayName().empty() ? item.Name() : item.DisplayName();
  // Only the last slash matters: "Items/Wood/Plank" gives "Plank".
  const size_t slash = display.rfind('/');
  return slash == std::string::npos ? display : display.substr(slash + 1);
}

}  // namespace drovanel
