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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("isCoins", r.isCoins);
    v("coins", r.coins);
    v("isExperienceBoost", r.isExperienceBoost);
    v("experienceBoostSeconds", r.experienceBoostSeconds);
    v("experienceBoostFactor", r.experienceBoostFactor);
    v("isResources", r.isResources);
    v("rewardItems", r.rewardItems);
  }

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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("gameSku", r.gameSku);
    v("type", r.type);
    v("isActive", r.isActive);
    v("icon", r.icon);
    v("appStoreSku", r.appStoreSku);
    v("androidStoreSku", r.androidStoreSku);
    v("windowsStoreSku", r.windowsStoreSku);
    v("titleKey", r.titleKey);
    v("descKey", r.descKey);
    v("reward", r.reward);
  }

  bool operator==(const StoreItemDto&) const = default;
};

// The shop: its products and how long the free-coins video pauses after being watched.
struct StoreDto {
  std::vector<StoreItemDto> storeProducts;
  int32_t pauseWatchRewardedVideoSeconds = 0;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("storeProducts", r.storeProducts);
    v("pauseWatchRewardedVideoSeconds", r.pauseWatchRewardedVideoSeconds);
  }

  bool operator==(const StoreDto&) const = default;
};

}  // namespace drovanel
