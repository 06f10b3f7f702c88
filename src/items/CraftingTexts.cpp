#include "items/CraftingTexts.h"

#include <vector>

#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"

namespace drovanel {
namespace {

struct Term {
  std::string_view key;
  std::string_view text;
};

// English texts of the crafting terms, used while the language has none.
constexpr Term TERMS[] = {
    {"AvailableLearnPointsKey", "Learning points: {0}"},
    {"NotEnoughResourcesToCraftKey", "Not enough resources to craft"},
    {"AddedToInventoryKey", "Added to the inventory"},
    {"NotEnoughLearningPointsKey", "Not enough learning points"},
    {"LevelRequiredNameKey", "Unlocks at level {0}"},
    {"InventoryTabNameKey", "Inventory"},
    {"ResetKey", "Reset for {0}"},
    {"InventoryIsFullTitleKey", "Inventory is full"},
    {"InventoryIsFullDescriptionKey", "Make room in the inventory for what you craft."},
    {"LearnNewBlueprintTitleKey", "New blueprint"},
    {"LearnNewBlueprintDescriptionKey", "You can now craft {0}."},
    {"NoPointsToResetTitleKey", "Nothing to reset"},
    {"NoPointsToResetDescriptionKey", "You have not spent any learning points."},
    {"ConfirmResetPointsTitleKey", "Reset learning points?"},
    {"ConfirmResetPointsDescriptionKey", "Every learned blueprint is forgotten and its points come back."},
    {"ResetPointsTitleKey", "Points reset"},
    {"ResetPointsDescriptionKey", "Your learning points are back."},
    {"RemainedTimeKey", "{0}s  x{1}"},
    {"CraftKey", "Craft"},
    {"LearnKey", "Learn"},
    {"OkKey", "OK"},
    {"CancelKey", "Cancel"},
    {"CraftingTitleKey", "Crafting"},
    {"ResetLearnPointsKey", "Reset points"},
};

}  // namespace

std::string CraftingText(std::string_view key) {
  std::string text = Localize(key);
  if (text != key) return text;
  for (const Term& term : TERMS)
    if (term.key == key) return std::string(term.text);
  return text;
}

std::string CraftingText(std::string_view key, std::string_view arg0, std::string_view arg1) {
  const std::string format = CraftingText(key);
  const std::vector<LogArg> args{LogArg(std::string(arg0)), LogArg(std::string(arg1))};
  return Console::TryFormat(format, args).value_or(format);
}

std::string CraftingItemName(const ItemData& item) {
  std::string name = GetName(item.Name());
  if (name != item.Name() + "NameKey") return name;
  // An authored display name may itself be a term ("Items/Plank"): its last part reads best.
  const std::string& display = item.DisplayName().empty() ? item.Name() : item.DisplayName();
  const size_t slash = display.rfind('/');
  return slash == std::string::npos ? display : display.substr(slash + 1);
}

}  // namespace drovanel
