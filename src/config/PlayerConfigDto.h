#pragma once
#include <optional>

namespace drovanel {

// How a vital refills on its own.
struct RegenerationDto {
  bool enabled = false;
  float pause = 0;  // seconds regeneration waits each time it is paused
  float speed = 0;  // points per second

  bool operator==(const RegenerationDto&) const = default;
};

// How a vital drains, and what it costs in health once it reached zero.
struct DepletionDto {
  float depletionRate = 0;  // points per second
  float damage = 0;         // health taken per hit while the stat is at zero
  float damagePeriod = 0;   // least seconds between two such hits

  bool operator==(const DepletionDto&) const = default;
};

// The player's vitals. A new record has none of the four sub-records.
struct PlayerConfigDto {
  float maxHealth = 0;
  float staminaDepletionSpeed = 0;  // stamina spent per second while running
  std::optional<RegenerationDto> healthRegeneration;
  std::optional<RegenerationDto> staminaRegeneration;
  std::optional<DepletionDto> thirstDepletion;
  std::optional<DepletionDto> hungerDepletion;

  bool operator==(const PlayerConfigDto&) const = default;
};

}  // namespace drovanel
