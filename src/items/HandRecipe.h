#pragma once
#include <string>

namespace drovanel {

class ItemData;

// Whether an item can be made by hand from its recipe. A recipe without inputs would make items
// out of nothing, one that needs the item itself could never be started (or would multiply it),
// and an input amount below 1 takes nothing: such items are not offered for crafting.
// The reason in words, or empty when the recipe is sound.
std::string HandRecipeProblem(const ItemData& item);

}  // namespace drovanel
