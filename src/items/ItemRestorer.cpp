/*
 * Works out how much longer a workstation's saved input and output keep it going. CalculateTime
 * looks up the saved input by name and asks WorkableRecipe for the recipe and the result item. The
 * caller can hand both to CalculateOutputTime, which answers 0 when either is null, so a failed
 * first step carries through. Nothing is stored between calls; the workstation name is the one
 * piece of state.
 */
#include "items/ItemRestorer.h"

#include <algorithm>
#include <cmath>

#include "config/ItemRecords.h"
#include "items/ItemDatabase.h"

namespace drovanel {

const Recipe* ItemRestorer::WorkableRecipe(const ItemDatabase& database, const ItemData& input, const ItemData*& output,
                                           std::string& why) const {
  output = nullptr;
  const ItemProperty::Value* property = input.FindPropertyValue(m_WorkstationName);
  // The type is checked because String() can be read on a value of another kind, where that slot
  // does not hold the name of a result.
  if (!property || property->Type() != ItemProperty::Type::String) {
    why = "\"" + input.Name() + "\" is not worked at \"" + m_WorkstationName + "\"";
    return nullptr;
  }
  const ItemData* result = database.FindItemByName(property->String());
  if (!result) {
    why = "\"" + input.Name() + "\" becomes \"" + property->String() + "\", which is not in the item database";
    return nullptr;
  }
  const Recipe* recipe = ItemDatabase::MadableRecipeForWorkstation(*result, m_WorkstationName);
  if (!recipe) {
    why = "\"" + result->Name() + "\" has no recipe at \"" + m_WorkstationName + "\"";
    return nullptr;
  }
  if (recipe->Duration() <= 0) {
    why = "the recipe of \"" + result->Name() + "\" at \"" + m_WorkstationName + "\" has duration " +
          std::to_string(recipe->Duration()) + "; it must be at least 1 s";
    return nullptr;
  }
  // The emptiness test must come first, as front() on an empty list is undefined. CalculateTime
  // divides by this first amount, so it has to be positive.
  if (recipe->RequiredItems().empty() || recipe->RequiredItems().front().Amount() <= 0) {
    why = "the recipe of \"" + result->Name() + "\" at \"" + m_WorkstationName + "\" takes no input amount";
    return nullptr;
  }
  // Set only after the last check, so a non-null output goes together with a returned recipe.
  output = result;
  return recipe;
}

float ItemRestorer::CalculateTime(const ItemDatabase& database, const ItemDto* inputDto, float elapsedTime,
                                  const Recipe*& recipe, const ItemData*& outputData) const {
  recipe = nullptr;
  outputData = nullptr;
  if (!inputDto) return 0;
  const ItemData* input = database.FindItemByName(inputDto->itemName);
  if (!input) return 0;
  std::string why;
  const ItemData* output = nullptr;
  const Recipe* found = WorkableRecipe(database, *input, output, why);
  if (!found) return 0;
  recipe = found;
  outputData = output;
  // Integer division drops an unfinished batch: 7 inputs at 2 per batch make 3 batches. At 30 s
  // each with 10 s elapsed, the answer is 90 - 10 = 80.
  const int64_t batches = std::max(0, inputDto->itemCount) / found->RequiredItems().front().Amount();
  const float done = std::isfinite(elapsedTime) ? std::max(0.f, elapsedTime) : 0.f;
  return static_cast<float>(static_cast<int64_t>(found->Duration()) * batches) - done;
}

float ItemRestorer::CalculateOutputTime(const ItemDto* outputItem, float elapsedTime, const Recipe* recipe,
                                        const ItemData* resultItemData) const {
  if (!recipe || !resultItemData || recipe->Duration() <= 0) return 0;
  // An output holding something else takes nothing more.
  if (outputItem && outputItem->itemCount > 0 && outputItem->itemName != resultItemData->Name()) return 0;
  const int32_t held = outputItem ? std::max(0, outputItem->itemCount) : 0;
  // A saved count above the stack size leaves no room, not a negative one. With a stack size of
  // 10, 7 held, 30 s per batch and 15 s elapsed, the answer is 3 * 30 - 15 = 75.
  const int64_t room = std::max(0, resultItemData->StackSize() - held);
  const float done = std::isfinite(elapsedTime) ? std::max(0.f, elapsedTime) : 0.f;
  return std::max(0.f, static_cast<float>(room * recipe->Duration()) - done);
}

}  // namespace drovanel
