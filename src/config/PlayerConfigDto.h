#pragma once
#include <optional>

namespace drovanel {

// How a vital refills on its own.
struct RegenerationDto {
  bool enabled = false;
  float pause = 0;  // seconds regeneration waits each time it is paused
  float speed = 0;  // points per second

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("enabled", r.enabled);
    v("pause", r.pause);
    v("speed", r.speed);
  }

  bool operator==(const RegenerationDto&) const = default;
};

// How a vital drains, and what it costs in health once it reached zero.
struct DepletionDto {
  float depletionRate = 0;  // points per second
  float damage = 0;         // health taken per hit while the stat is at zero
  float damagePeriod = 0;   // least seconds between two such hits

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("depletionRate", r.depletionRate);
    v("damage", r.damage);
    v("damagePeriod", r.damagePeriod);
  }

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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("maxHealth", r.maxHealth);
    v("staminaDepletionSpeed", r.staminaDepletionSpeed);
    v("healthRegeneration", r.healthRegeneration);
    v("staminaRegeneration", r.staminaRegeneration);
    v("thirstDepletion", r.thirstDepletion);
    v("hungerDepletion", r.hungerDepletion);
  }

  bool operator==(const PlayerConfigDto&) const = default;
};

}  // namespace drovanel
