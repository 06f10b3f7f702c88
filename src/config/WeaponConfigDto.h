#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

// Melee weapons and tools, by item name.
struct MeleeSetupDto {
  std::string name;
  float maxReach = 0;  // metres
  float timeBetweenAttacks = 0;
  float damagePerHit = 0;
  float impactForce = 0;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("timeBetweenAttacks", r.timeBetweenAttacks);
    v("damagePerHit", r.damagePerHit);
    v("impactForce", r.impactForce);
  }

  bool operator==(const MeleeSetupDto&) const = default;
};

struct MeleeConfigDto {
  std::vector<MeleeSetupDto> melees;

  // First entry named exactly `name`, or null.
  const MeleeSetupDto* GetItem(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("melees", r.melees);
  }

  bool operator==(const MeleeConfigDto&) const = default;
};

// Thrown or shot projectiles: spears and bows. "Masterity" is the skill gained per launch,
// capped by maxMasterity.
struct SpearSetupDto {
  std::string name;
  float maxReach = 0;
  float spawnDelay = 0;  // seconds before a new projectile is ready
  float damagePerlaunch = 0;
  float maxMasterity = 0;
  float masterityPerLaunch = 0;
  float launchSpeed = 0;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("spawnDelay", r.spawnDelay);
    v("damagePerlaunch", r.damagePerlaunch);
    v("maxMasterity", r.maxMasterity);
    v("masterityPerLaunch", r.masterityPerLaunch);
    v("launchSpeed", r.launchSpeed);
    // Older readers of the document expect these capitalised duplicates.
    v.Alias("MaxMasterity", r.maxMasterity);
    v.Alias("MasterityPerLaunch", r.masterityPerLaunch);
    v.Alias("LaunchSpeed", r.launchSpeed);
  }

  bool operator==(const SpearSetupDto&) const = default;
};

struct SpearConfigDto {
  std::vector<SpearSetupDto> spears;

  const SpearSetupDto* GetItem(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("spears", r.spears);
  }

  bool operator==(const SpearConfigDto&) const = default;
};

// Firearms: one ray per shot, spread in degrees from the hip and when aiming.
struct HitscanSetupDto {
  std::string name;
  float maxReach = 0;
  float normalSpread = 0;
  float aimSpread = 0;
  float damagePerShot = 0;
  float maxMasterity = 0;
  float masterityPerShot = 0;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("normalSpread", r.normalSpread);
    v("aimSpread", r.aimSpread);
    v("damagePerShot", r.damagePerShot);
    v("maxMasterity", r.maxMasterity);
    v("masterityPerShot", r.masterityPerShot);
    // Older readers of the document expect these capitalised duplicates.
    v.Alias("AimSpread", r.aimSpread);
    v.Alias("MaxMasterity", r.maxMasterity);
    v.Alias("MasterityPerShot", r.masterityPerShot);
  }

  bool operator==(const HitscanSetupDto&) const = default;
};

struct HitscanConfigDto {
  std::vector<HitscanSetupDto> hitscans;

  const HitscanSetupDto* GetItem(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("hitscans", r.hitscans);
  }

  bool operator==(const HitscanConfigDto&) const = default;
};

}  // namespace drovanel
