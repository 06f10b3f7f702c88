#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// What buying a product grants.
struct IAPRewardDto {
  bool isCoins = false;
  int32_t coins = 0;
  bool isExperienceBoost = false;
  int32_t experienceBoostSeconds = 0;
  float experienceBoostFactor = 0;
  bool isResources = false;
  std::vector<SimpleItemDto> rewardItems;

  bool operator==(const IAPRewardDto&) const = default;
};

// One product of the shop, with its identifiers in each platform's store.
struct StoreItemDto {
  std::string gameSku;
  std::string type;
  bool isActive = false;
  std::string icon;
  std::string appStoreSku;
  std::string androidStoreSku;
  std::string windowsStoreSku;
  std::string titleKey;
  std::string descKey;
  std::optional<IAPRewardDto> reward;

  bool operator==(const StoreItemDto&) const = default;
};

// The shop: its products and how long the free-coins video pauses after being watched.
struct StoreDto {
  std::vector<StoreItemDto> storeProducts;
  int32_t pauseWatchRewardedVideoSeconds = 0;

  bool operator==(const StoreDto&) const = default;
};

}  // namespace drovanel
