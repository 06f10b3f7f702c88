/*
 * Gathers the separate configuration records into one value that can be copied, compared, read and
 * written as a whole. Code reaches a section through its accessor, which returns a reference to
 * the member itself, so a change made through the non-const form changes this document. Reading
 * and writing JSON both pass through Members, which hands each key and member to a visitor.
 */
#pragma once
#include "config/AdConfigDto.h"
#include "config/AnalyticsConfigDto.h"
#include "config/AnimalsConfigDto.h"
#include "config/InGameConfigDto.h"
#include "config/MineableConfigDto.h"
#include "config/OutGameConfigDto.h"
#include "config/PackConfigDto.h"
#include "config/PlayerConfigDto.h"
#include "config/StartConfigDto.h"
#include "config/StoreDto.h"
#include "config/WeaponConfigDto.h"

namespace drovanel {

// The configuration document: every tuning value of the game. Members carry the document's key
// names; the accessors below are the names the rest of the game uses. A new document holds
// thirteen empty records.
struct GameStateDto {
  ::drovanel::StoreDto store;
  OutGameConfigDto outGameConfig;
  InGameConfigDto inGameConfig;
  PlayerConfigDto playerConfig;
  MeleeConfigDto meleeConfig;
  SpearConfigDto spearsConfig;
  HitscanConfigDto hitscanConfig;
  AnimalsConfigDto animalsConfig;
  MineableConfigDto mineableConfig;
  ::drovanel::StartConfigDto startConfig;
  PackConfigDto packsConfig;
  AdConfigDto adConfig;
  AnalyticsConfigDto analyticsConfig;

  ::drovanel::StoreDto& StoreDto() { return store; }
  // Inside this struct the accessor's name hides the record type of the same name, which is why
  // the type is written with its full ::drovanel:: qualification here and for StartConfigDto.
  const ::drovanel::StoreDto& StoreDto() const { return store; }
  OutGameConfigDto& OutGameConfig() { return outGameConfig; }
  const OutGameConfigDto& OutGameConfig() const { return outGameConfig; }
  InGameConfigDto& InGameConfig() { return inGameConfig; }
  const InGameConfigDto& InGameConfig() const { return inGameConfig; }
  PlayerConfigDto& PlayerConfig() { return playerConfig; }
  const PlayerConfigDto& PlayerConfig() const { return playerConfig; }
  // Some accessors are not named after their member: MeleesConfig() returns meleeConfig,
  // HitscansConfig() returns hitscanConfig and PackConfig() returns packsConfig. The JSON keys
  // follow the members, not the accessors.
  MeleeConfigDto& MeleesConfig() { return meleeConfig; }
  const MeleeConfigDto& MeleesConfig() const { return meleeConfig; }
  SpearConfigDto& SpearsConfig() { return spearsConfig; }
  const SpearConfigDto& SpearsConfig() const { return spearsConfig; }
  HitscanConfigDto& HitscansConfig() { return hitscanConfig; }
  const HitscanConfigDto& HitscansConfig() const { return hitscanConfig; }
  AnimalsConfigDto& AnimalsConfig() { return animalsConfig; }
  const AnimalsConfigDto& AnimalsConfig() const { return animalsConfig; }
  MineableConfigDto& MineableConfig() { return mineableConfig; }
  const MineableConfigDto& MineableConfig() const { return mineableConfig; }
  ::drovanel::StartConfigDto& StartConfigDto() { return startConfig; }
  const ::drovanel::StartConfigDto& StartConfigDto() const { return startConfig; }
  PackConfigDto& PackConfig() { return packsConfig; }
  const PackConfigDto& PackConfig() const { return packsConfig; }
  AdConfigDto& AdConfig() { return adConfig; }
  const AdConfigDto& AdConfig() const { return adConfig; }
  AnalyticsConfigDto& AnalyticsConfig() { return analyticsConfig; }
  const AnalyticsConfigDto& AnalyticsConfig() const { return analyticsConfig; }

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    // R is deduced as const when writing and non-const when reading, so one list serves both. A
    // member added to the struct but not here would still be compared by operator==, yet would be
    // neither loaded nor saved. Renaming a key makes existing documents lose that section on
    // reading, as unknown keys are skipped.
    v("store", r.store);
    v("outGameConfig", r.outGameConfig);
    v("inGameConfig", r.inGameConfig);
    v("playerConfig", r.playerConfig);
    v("meleeConfig", r.meleeConfig);
    v("spearsConfig", r.spearsConfig);
    v("hitscanConfig", r.hitscanConfig);
    v("animalsConfig", r.animalsConfig);
    v("mineableConfig", r.mineableConfig);
    v("startConfig", r.startConfig);
    v("packsConfig", r.packsConfig);
    v("adConfig", r.adConfig);
    v("analyticsConfig", r.analyticsConfig);
  }

  // Compares section by section, with lists compared in order and floats by value, so a NaN
  // anywhere makes a document unequal even to its own copy.
  bool operator==(const GameStateDto&) const = default;
};

}  // namespace drovanel
