#pragma once
#include <string>
#include <string_view>

namespace drovanel {

class ItemDatabase;

// What a workstation works, one line per accepted input: "Raw Meat > Cooked Meat", with "2 x"
// before inputs one result takes more than one of. Empty when it accepts nothing.
std::string StationRecipeText(const ItemDatabase& database, std::string_view workstation);

}  // namespace drovanel
