#pragma once
#include <string_view>

// The names of the player's containers (collections), by which the inventory, the screens and the
// death handler find them. The scenes give their containers these names (content keeps its own
// text); the buttons of the two extra tools are named after their containers.
namespace drovanel::ContainerNames {

// The inventory screen's two: the pocket always counts, the bag only while a backpack is worn.
inline constexpr std::string_view POCKET = "Pocket";
inline constexpr std::string_view BAG = "Bag";

// The character screen's clothing, one item each.
inline constexpr std::string_view HEAD = "Head Equipment";
inline constexpr std::string_view TORSO = "Torso Equipment";
inline constexpr std::string_view LEGS = "Legs Equipment";
inline constexpr std::string_view FEET = "Feet Equipment";

// The character screen's tools, one item each; the main tool is the one in the hand.
inline constexpr std::string_view MAIN_TOOL = "Main Tool";
inline constexpr std::string_view SECOND_TOOL = "Second Tool";
inline constexpr std::string_view BAG_TOOL = "Bag Tool";
inline constexpr std::string_view POCKET_TOOL = "Pocket Tool";

}  // namespace drovanel::ContainerNames
