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

  bool operator==(const MeleeSetupDto&) const = default;
};

struct MeleeConfigDto {
  std::vector<MeleeSetupDto> melees;

  // First entry named exactly `name`, or null.
  const MeleeSetupDto* GetItem(std::string_view name) const;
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

  bool operator==(const SpearSetupDto&) const = default;
};

struct SpearConfigDto {
  std::vector<SpearSetupDto> spears;

  const SpearSetupDto* GetItem(std::string_view name) const;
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

  bool operator==(const HitscanSetupDto&) const = default;
};

struct HitscanConfigDto {
  std::vector<HitscanSetupDto> hitscans;

  const HitscanSetupDto* GetItem(std::string_view name) const;
  bool operator==(const HitscanConfigDto&) const = default;
};

}  // namespace drovanel
