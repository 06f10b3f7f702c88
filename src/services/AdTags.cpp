/*
 * Maps each advertising occasion to the fixed text that configuration entries are matched against,
 * so changing a text here detaches the entries that use it.
 */
#include "services/AdTags.h"

namespace drovanel {

std::string_view AdTagName(AdTags tag) {
  switch (tag) {
    case AdTags::FreeCoins:
      return "FreeCoins";
    case AdTags::DailyReward:
      return "DailyReward";
    case AdTags::RandomGift:
      return "RandomGift";
    case AdTags::SettingsOpen:
      return "SettingsOpen";
    case AdTags::PlayerDie:
      return "PlayerDie";
    case AdTags::SceneLoaded:
      return "SceneLoaded";
    case AdTags::BuildingOpen:
      return "BuildingOpen";
    case AdTags::InventoryOpen:
      return "InventoryOpen";
    case AdTags::CraftingOpen:
      return "CraftingOpen";
  }
  // Reached only by a number cast to AdTags that matches no enumerator.
  return "";
}

}  // namespace drovanel
