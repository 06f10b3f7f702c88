#pragma once
#include <cmath>
#include <string>

#include "config/WeaponConfigDto.h"
#include "core/log/ILog.h"

namespace drovanel {

// Guards a weapon's tuning against a broken configuration or scene: a value that is not a number
// or is negative (or zero, where `positive` asks for more) is reported once and replaced by
// `fallback`. Answers whether the value was usable.
inline bool KeepSaneTuning(ILog& log, const std::string& owner, const char* field, float& value, float fallback,
                           bool positive) {
  const bool ok = std::isfinite(value) && (positive ? value > 0 : value >= 0);
  if (!ok) {
    log.ErrF("{0}: {1} of {2} is not usable; using {3}", owner, field, value, fallback);
    value = fallback;
  }
  return ok;
}

// The tuning a spear and a bow share, by reference to the weapon's own fields: what the spears'
// configuration sets ("spawnDelay" is the cool-down between launches) and the built-in defaults
// a broken value falls back to.
struct LaunchTuning {
  float& maxDistance;
  float& cooldown;
  float& maxDamage;
  float& maxMasterity;
  float& masterityPerLaunch;
  float& launchSpeed;

  // The spears' configuration entry named `objectName` (the bow's too), or null with one error.
  static const SpearSetupDto* Find(ILog& log, const std::string& owner, const std::string& objectName,
                                   const SpearConfigDto& config) {
    const SpearSetupDto* dto = config.GetItem(objectName);
    if (!dto)
      log.ErrF("{0}: the spear configuration has no entry \"{1}\"; keeping the built-in tuning", owner, objectName);
    return dto;
  }

  void Read(const SpearSetupDto& dto) const {
    maxDistance = dto.maxReach;
    cooldown = dto.spawnDelay;
    maxDamage = dto.damagePerlaunch;
    maxMasterity = dto.maxMasterity;
    masterityPerLaunch = dto.masterityPerLaunch;
    launchSpeed = dto.launchSpeed;
  }
  // Each unusable value reported once and set back to its default; `cooldownName` names the
  // cool-down in the report ("time between throws").
  void KeepSane(ILog& log, const std::string& owner, const char* cooldownName, float cooldownDefault) const {
    KeepSaneTuning(log, owner, "maxReach", maxDistance, 50, true);
    KeepSaneTuning(log, owner, cooldownName, cooldown, cooldownDefault, true);
    KeepSaneTuning(log, owner, "damage", maxDamage, 25, false);
    KeepSaneTuning(log, owner, "maxMasterity", maxMasterity, 0.5f, false);
    KeepSaneTuning(log, owner, "masterityPerLaunch", masterityPerLaunch, 0.001f, false);
    KeepSaneTuning(log, owner, "launch speed", launchSpeed, 50, false);
  }
};

}  // namespace drovanel
