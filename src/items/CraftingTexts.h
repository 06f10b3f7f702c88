#pragma once
#include <string>
#include <string_view>

namespace drovanel {

class ItemData;

// The text of a crafting term in the current language (content/terms/).
std::string CraftingText(std::string_view key);
// CraftingText(key) with {0}, {1} filled in; the unformatted text when it does not match.
std::string CraftingText(std::string_view key, std::string_view arg0, std::string_view arg1 = {});
// The item's localized name; its authored display name (or its name) while no translation exists.
std::string CraftingItemName(const ItemData& item);

}  // namespace drovanel
