#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// An item pack opened from the inbox: common items always, rarer tiers by chance (0..1).
struct PackDto {
  std::string Name;
  std::vector<SimpleItemDto> commonItems;
  std::vector<SimpleItemDto> rareItems;
  std::vector<SimpleItemDto> veryRareItems;
  std::vector<SimpleItemDto> extremelyRareItems;
  float rareChance = 0;
  float veryRareChance = 0;
  float extremelyRareChance = 0;

  // The chances as the draws use them: within 0..1 (a stored 1.5 reads as 1, NaN as 0).
  float RareChance() const { return ClampedChance(rareChance); }
  float VeryRareChance() const { return ClampedChance(veryRareChance); }
  float ExtremelyRareChance() const { return ClampedChance(extremelyRareChance); }
  static float ClampedChance(float chance) { return chance > 0 ? (chance < 1 ? chance : 1) : 0; }

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("Name", r.Name);
    v("commonItems", r.commonItems);
    v("rareItems", r.rareItems);
    v("veryRareItems", r.veryRareItems);
    v("extremelyRareItems", r.extremelyRareItems);
    v("rareChance", r.rareChance);
    v("veryRareChance", r.veryRareChance);
    v("extremelyRareChance", r.extremelyRareChance);
  }

  bool operator==(const PackDto&) const = default;
};

struct PackConfigDto {
  std::vector<PackDto> packs;

  bool IsPack(std::string_view name) const;
  // First pack whose Name equals `name` exactly; null (and an error logged) when there is none.
  const PackDto* GetPack(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("packs", r.packs);
  }

  bool operator==(const PackConfigDto&) const = default;
};

}  // namespace drovanel
