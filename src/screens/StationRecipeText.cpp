/*
 * Builds the recipe text from the workstation's inputs in the order the database returns them,
 * with line breaks only between lines and an amount only above 1.
 */
#include "screens/StationRecipeText.h"

#include "items/ItemDatabase.h"
#include "platform/localization/Localization.h"

namespace drovanel {

std::string StationRecipeText(const ItemDatabase& database, std::string_view workstation) {
  std::string text;
  for (const RecipeItem& recipe : database.GetInputElements(workstation)) {
    if (!text.empty()) text += "\n";
    if (recipe.amount > 1) text += std::to_string(recipe.amount) + " x ";
    text += GetName(recipe.inputName) + " > " + GetName(recipe.outputName);
  }
  return text;
}

}  // namespace drovanel
