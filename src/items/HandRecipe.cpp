/*
 * Checks whether an item's recipe can be used for crafting by hand and words the first problem it
 * finds.
 */
#include "items/HandRecipe.h"

#include "items/ItemData.h"
#include "items/Recipe.h"

namespace drovanel {

std::string HandRecipeProblem(const ItemData& item) {
  const Recipe* recipe = item.Recipe();
  if (!recipe) return "it has no recipe";
  if (recipe->RequiredItems().empty()) return "its recipe has no inputs";
  // Inputs are checked in recipe order, and a self-reference is reported before a bad amount.
  for (const RequiredItem& input : recipe->RequiredItems()) {
    if (input.Name() == item.Name()) return "its recipe needs the item itself";
    if (input.Amount() < 1) return "its recipe takes " + std::to_string(input.Amount()) + " of " + input.Name();
  }
  return {};
}

}  // namespace drovanel
