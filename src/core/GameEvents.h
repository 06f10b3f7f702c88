#pragma once
#include <string_view>

namespace drovanel {

class World;

// Things the player did that a guide (the first-run tutorial) may wait for. Gameplay code fires
// them by name with FireGameEvent; the receiver, when the scene has one, is the service
// IGameEvents of the world. Without a receiver a fired event is simply dropped, so gameplay never
// depends on whether a tutorial runs.
namespace game_events {
// The player walked: fired once per metre covered on foot (firstperson/CharacterMover).
inline constexpr std::string_view PLAYER_MOVED = "PlayerMoved";
// A blow of the player took something off a rock, tree or other mineable object (world/MineableObject).
inline constexpr std::string_view OBJECT_MINED = "ObjectMined";
// A crafting order finished and its item was handed to the player (screens/CraftingUIController).
inline constexpr std::string_view ITEM_CRAFTED = "ItemCrafted";
// The player placed a building piece. To be fired by the building placement (src/building/) once
// a piece has been put down for good, with FireGameEvent(world, game_events::BUILDING_PLACED).
inline constexpr std::string_view BUILDING_PLACED = "BuildingPlaced";
}  // namespace game_events

class IGameEvents {
 public:
  virtual ~IGameEvents() = default;
  virtual void OnGameEvent(std::string_view name) = 0;
};

// Hands `name` to the world's IGameEvents service; nothing when there is none.
void FireGameEvent(World& world, std::string_view name);

}  // namespace drovanel
