#pragma once
#include <cstdint>
#include <vector>

namespace drovanel {

// Progression and prices inside the game.
struct InGameConfigDto {
  int32_t pointsPerLevel = 0;
  std::vector<int32_t> xpPerLevel;      // entry i serves level i+1; later levels use the last
  std::vector<int32_t> learningPoints;  // granted at a level-up, indexed like xpPerLevel
  int32_t priceToSkipCrafting = 0;
  bool showMoreApps = false;
  int32_t rateUsFrequency = 0;  // the rating prompt shows at whole multiples of this level; 0 never
  int32_t magicRespawnPrice = 0;

  // The entry of `list` serving `level` (1-based): element min(level, n) - 1; 0 for an empty list.
  static int32_t EntryForLevel(const std::vector<int32_t>& list, int32_t level);
  int32_t XpForLevel(int32_t level) const { return EntryForLevel(xpPerLevel, level); }
  int32_t LearningPointsForLevel(int32_t level) const { return EntryForLevel(learningPoints, level); }

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("pointsPerLevel", r.pointsPerLevel);
    v("xpPerLevel", r.xpPerLevel);
    v("learningPoints", r.learningPoints);
    v("priceToSkipCrafting", r.priceToSkipCrafting);
    v("showMoreApps", r.showMoreApps);
    v("rateUsFrequency", r.rateUsFrequency);
    v("magicRespawnPrice", r.magicRespawnPrice);
  }

  bool operator==(const InGameConfigDto&) const = default;
};

}  // namespace drovanel
