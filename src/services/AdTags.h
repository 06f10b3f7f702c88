#pragma once
#include <cstdint>
#include <string_view>

namespace drovanel {

// Occasions on which the game asks for an advertisement. The name is the occasion's key in the
// configuration's "enabledAdsTags" and towards the provider.
enum class AdTags : int32_t {
  FreeCoins = 0,
  DailyReward = 1,
  RandomGift = 2,
  SettingsOpen = 3,
  PlayerDie = 4,
  SceneLoaded = 5,
  BuildingOpen = 6,
  InventoryOpen = 7,
  CraftingOpen = 8,
};

// "SceneLoaded" for AdTags::SceneLoaded; "" for a value outside the enumeration.
std::string_view AdTagName(AdTags tag);

}  // namespace drovanel
