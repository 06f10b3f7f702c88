#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/DateTime.h"
#include "storage/ImprecisePersistedValue.h"
#include "storage/PersistedValue.h"

namespace drovanel {

// The player record: the persisted values (created together on first use, each loading its
// stored value then, shared by every subscriber for the whole run) and the flags that are read
// and written straight through LocalStorage.
class RpgData {
 public:
  RpgData() = delete;

  static PersistedValue<bool>& IsWearingBackPack();  // "ostrik_isWearingBag", false
  static PersistedValue<bool>& UseAimAssist();       // "ostrik_aim_assist", true
  static PersistedValue<bool>& Consent();            // "ostrik_consent", true
  static PersistedValue<int32_t>& PlayerLevel();     // "ostrik_playerLevel", 1
  static PersistedValue<int32_t>& LearnPoints();     // "ostrik_Learn_points", 0
  static PersistedValue<int32_t>& TotalLearnPoints();  // "ostrik_Total_learn_points", 0
  static ImprecisePersistedValue& Health();          // "ostrik_player_health", 100
  static ImprecisePersistedValue& Stamina();         // "ostrik_player_stamina", 100
  static ImprecisePersistedValue& Hunger();          // "ostrik_player_hunger", 100
  static ImprecisePersistedValue& Thirst();          // "ostrik_player_thirst", 100
  static PersistedValue<int32_t>& XP();              // "ostrik_player_xp", 0
  static PersistedValue<float>& BoostFactor();       // "ostrik_player_xp_boost_factor", 1
  static PersistedValue<float>& HitscanMasterity();  // "ostrik_player_hitscan_masterity", 0
  static PersistedValue<float>& ProjectileMasterity();  // "ostrik_player_projectile_masterity", 0
  static PersistedValue<float>& ControlsSensitivity();  // "ostrik_player_controls_sens", 0.5
  static PersistedValue<int32_t>& Coins();           // "ostrik_player_coins", 0
  static PersistedValue<DateTime>& LastDead();       // "ostrik_player_last_dead", the 1970 epoch
  // "ostrik_player_name"; until a name is stored, "player" and a number drawn when the record
  // is first used (123245 inclusive to 1234567 exclusive).
  static PersistedValue<std::string>& Name();

  static constexpr int32_t STARTING_LEVEL = 1;
  static constexpr int32_t STARTING_COINS = 0;
  static constexpr int32_t NAME_NUMBER_MIN = 123245;
  static constexpr int32_t NAME_NUMBER_END = 1234567;

  static bool IsFirstTime();  // "ostrik_is_first_time_in_game", true
  static void SetIsFirstTime(bool value);
  static bool IsLanguageSetted();  // "ostrik_is_language_setted", false
  static void SetIsLanguageSetted(bool value);
  static bool ShowTutorial();  // "ostrik_show_tutorial", true
  static void SetShowTutorial(bool value);
  // "ostrik_is_player_male", false; read once, then kept in memory.
  static bool IsPlayerMale();
  static void SetIsPlayerMale(bool value);
  static bool IsGameRated();  // "ostrik_is_rated", false
  static void SetIsGameRated(bool value);
  // "ostrik_player_next_time_change_name"; now when never stored.
  static DateTime NextTimeChangeName();
  static void SetNextTimeChangeName(DateTime value);
  // "ostrik_player_xp_boost_expired_date"; now when never stored (no boost running).
  static DateTime XpBoostExpiredDate();
  static void SetXpBoostExpiredDate(DateTime value);

  // "ostrik_blueprints_" followed by the item name, exactly as given (blanks included).
  static bool IsLearned(const std::string& itemName);
  static void LearnBlueprint(const std::string& itemName);
  static void UnlearnBlueprint(const std::string& itemName);
  static std::string BlueprintKey(const std::string& itemName);
  // The item names of every blueprint stored as learned (names the item database may no longer
  // know included), sorted; none when the backend cannot list its keys.
  static std::vector<std::string> LearnedBlueprintNames();

  // The seed of the generated name. Without one, the name number comes from the device's
  // entropy source. Takes effect when the record is next created.
  static void SetRandomSeed(uint64_t seed);
  // Tests: forgets every cached value (and the seed's draw), so the next use reloads from the
  // backend in force. Listeners on the old values are dropped with them.
  static void ResetForTests();

  // The name a new player gets from the number generator seeded with `seed`.
  static std::string GeneratedName(uint64_t seed);

 private:
  struct Values;
  struct ValuesHolder;
  static Values& Record();
  static std::unique_ptr<Values>& Slot();
};

}  // namespace drovanel
