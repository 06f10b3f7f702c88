/*
 * Holds the player record in two forms. Values that others observe are built together in one
 * Values object on first access and write themselves back when they change, while the plain flags,
 * dates and blueprints go to LocalStorage on each call. The record and its small side state both
 * live in the app services. The backend and a seed for the name have to be set before the first
 * access, since building the record loads the stored values and draws the default name.
 */
#include "storage/RpgData.h"

#include <memory>
#include <optional>
#include <random>

#include "core/AppServices.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "storage/LocalStorage.h"
#include "platform/math/Random.h"

namespace drovanel {

namespace {

// Kept apart from Values because the seed is needed while Values is still being built. An empty
// optional means no seed was given, or that the flag has not been read yet.
struct RecordState {
  std::optional<uint64_t> seed;
  std::optional<bool> isPlayerMale;
};

RecordState& State() { return AppServices::Get<RecordState>(); }

DateTime UtcNow() {
  // A running world's clock takes precedence, so dates follow the same time as the rest of that
  // world.
  if (const World* world = World::Current()) return DateTime{world->GetClock().UtcNowTicks()};
  static const Clock clock;  // before a world runs (tools): the system's UTC clock
  return DateTime{clock.UtcNowTicks()};
}

std::string NewPlayerName() {
  RecordState& state = State();
  // Without a seed, two 32-bit draws fill the upper and lower halves of the 64-bit number. This
  // runs while the record is being built, so it must not call Name() or Record(): the slot is
  // still empty then and a second record would be started.
  const uint64_t seed = state.seed ? *state.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  return RpgData::GeneratedName(seed);
}

}  // namespace

struct RpgData::Values {
  PersistedValue<bool> isWearingBackPack{"ostrik_isWearingBag", false};
  PersistedValue<bool> useAimAssist{"ostrik_aim_assist", true};
  PersistedValue<bool> consent{"ostrik_consent", true};
  PersistedValue<int32_t> playerLevel{"ostrik_playerLevel", STARTING_LEVEL};
  PersistedValue<int32_t> learnPoints{"ostrik_Learn_points", 0};
  PersistedValue<int32_t> totalLearnPoints{"ostrik_Total_learn_points", 0};
  // These four save only larger moves, measured from the value written last, which counts as 0 in
  // a new record. A first change from 100 to 99.9 is therefore written; a further drop to 99.5
  // (0.4 away) stays in memory, and 99.3 (0.6 away) is written.
  ImprecisePersistedValue health{"ostrik_player_health", 100};
  ImprecisePersistedValue stamina{"ostrik_player_stamina", 100};
  ImprecisePersistedValue hunger{"ostrik_player_hunger", 100};
  ImprecisePersistedValue thirst{"ostrik_player_thirst", 100};
  PersistedValue<int32_t> xp{"ostrik_player_xp", 0};
  PersistedValue<float> boostFactor{"ostrik_player_xp_boost_factor", 1};
  PersistedValue<float> hitscanMasterity{"ostrik_player_hitscan_masterity", 0};
  PersistedValue<float> projectileMasterity{"ostrik_player_projectile_masterity", 0};
  PersistedValue<float> controlsSensitivity{"ostrik_player_controls_sens", 0.5f};
  PersistedValue<int32_t> coins{"ostrik_player_coins", STARTING_COINS};
  PersistedValue<DateTime> lastDead{"ostrik_player_last_dead", DateTime::UnixEpoch()};
  // The default is drawn each time the record is built, even if a stored name then replaces it. A
  // drawn name is not written until the value changes.
  PersistedValue<std::string> name{"ostrik_player_name", NewPlayerName()};
};

// The cached values, an app service like the record's state.
struct RpgData::ValuesHolder {
  std::unique_ptr<Values> values;
};

std::unique_ptr<RpgData::Values>& RpgData::Slot() { return AppServices::Get<ValuesHolder>().values; }

RpgData::Values& RpgData::Record() {
  std::unique_ptr<Values>& values = Slot();
  // References handed out by the accessors point into this object, so they hold only until
  // ResetForTests or the end of the app services.
  if (!values) values = std::make_unique<Values>();
  return *values;
}

PersistedValue<bool>& RpgData::IsWearingBackPack() { return Record().isWearingBackPack; }
PersistedValue<bool>& RpgData::UseAimAssist() { return Record().useAimAssist; }
PersistedValue<bool>& RpgData::Consent() { return Record().consent; }
PersistedValue<int32_t>& RpgData::PlayerLevel() { return Record().playerLevel; }
PersistedValue<int32_t>& RpgData::LearnPoints() { return Record().learnPoints; }
PersistedValue<int32_t>& RpgData::TotalLearnPoints() { return Record().totalLearnPoints; }
ImprecisePersistedValue& RpgData::Health() { return Record().health; }
ImprecisePersistedValue& RpgData::Stamina() { return Record().stamina; }
ImprecisePersistedValue& RpgData::Hunger() { return Record().hunger; }
ImprecisePersistedValue& RpgData::Thirst() { return Record().thirst; }
PersistedValue<int32_t>& RpgData::XP() { return Record().xp; }
PersistedValue<float>& RpgData::BoostFactor() { return Record().boostFactor; }
PersistedValue<float>& RpgData::HitscanMasterity() { return Record().hitscanMasterity; }
PersistedValue<float>& RpgData::ProjectileMasterity() { return Record().projectileMasterity; }
PersistedValue<float>& RpgData::ControlsSensitivity() { return Record().controlsSensitivity; }
PersistedValue<int32_t>& RpgData::Coins() { return Record().coins; }
PersistedValue<DateTime>& RpgData::LastDead() { return Record().lastDead; }
PersistedValue<std::string>& RpgData::Name() { return Record().name; }

bool RpgData::IsFirstTime() { return LocalStorage::GetBool("ostrik_is_first_time_in_game", true); }
void RpgData::SetIsFirstTime(bool value) { LocalStorage::SetBool("ostrik_is_first_time_in_game", value); }
bool RpgData::IsLanguageSetted() { return LocalStorage::GetBool("ostrik_is_language_setted", false); }
void RpgData::SetIsLanguageSetted(bool value) { LocalStorage::SetBool("ostrik_is_language_setted", value); }
bool RpgData::ShowTutorial() { return LocalStorage::GetBool("ostrik_show_tutorial", true); }
void RpgData::SetShowTutorial(bool value) { LocalStorage::SetBool("ostrik_show_tutorial", value); }

bool RpgData::IsPlayerMale() {
  std::optional<bool>& cached = State().isPlayerMale;
  if (!cached) cached = LocalStorage::GetBool("ostrik_is_player_male", false);
  return *cached;
}

void RpgData::SetIsPlayerMale(bool value) {
  // The cache is updated along with the store; otherwise IsPlayerMale would go on answering the
  // value it read first.
  State().isPlayerMale = value;
  LocalStorage::SetBool("ostrik_is_player_male", value);
}

bool RpgData::IsGameRated() { return LocalStorage::GetBool("ostrik_is_rated", false); }
void RpgData::SetIsGameRated(bool value) { LocalStorage::SetBool("ostrik_is_rated", value); }

namespace {
// A stored date-time, or now when the key was never written.
DateTime DateOrNow(const std::string& key) {
  // The fallback is not stored, so until a date is set each call answers a later "now". The key
  // has to be checked first because GetPOD would give 1970 for an absent one.
  if (!LocalStorage::HasKey(key)) return UtcNow();
  return LocalStorage::GetPOD<DateTime>(key);
}
}  // namespace

DateTime RpgData::NextTimeChangeName() { return DateOrNow("ostrik_player_next_time_change_name"); }
void RpgData::SetNextTimeChangeName(DateTime value) {
  LocalStorage::SetPOD<DateTime>("ostrik_player_next_time_change_name", value);
}
DateTime RpgData::XpBoostExpiredDate() { return DateOrNow("ostrik_player_xp_boost_expired_date"); }
void RpgData::SetXpBoostExpiredDate(DateTime value) {
  LocalStorage::SetPOD<DateTime>("ostrik_player_xp_boost_expired_date", value);
}

std::string RpgData::BlueprintKey(const std::string& itemName) { return "ostrik_blueprints_" + itemName; }
bool RpgData::IsLearned(const std::string& itemName) { return LocalStorage::GetBool(BlueprintKey(itemName), false); }
void RpgData::LearnBlueprint(const std::string& itemName) { LocalStorage::SetBool(BlueprintKey(itemName), true); }
// Writes false and leaves the key in place, which is why finding a blueprint key does not yet mean
// that the item is learned.
void RpgData::UnlearnBlueprint(const std::string& itemName) { LocalStorage::SetBool(BlueprintKey(itemName), false); }
std::vector<std::string> RpgData::LearnedBlueprintNames() {
  // An empty item name yields the bare prefix, so listing and writing cannot drift apart on the
  // key format.
  const std::string prefix = BlueprintKey("");
  std::vector<std::string> names;
  for (const std::string& key : LocalStorage::KeysWithPrefix(prefix)) {
    std::string name = key.substr(prefix.size());
    // Drops unlearned items, whose keys are still listed with the value false.
    if (IsLearned(name)) names.push_back(std::move(name));
  }
  return names;
}

// Only stores the seed; a record that already exists keeps its name.
void RpgData::SetRandomSeed(uint64_t seed) { State().seed = seed; }

void RpgData::ResetForTests() {
  // Destroys the record together with its listeners. The seed stays in the state, so the next
  // record draws the same default name again.
  Slot().reset();
  State().isPlayerMale.reset();
}

std::string RpgData::GeneratedName(uint64_t seed) {
  Random rng(seed);
  // The span is 1234567 - 123245 = 1111322. A draw of 0 gives "player123245" and the highest draw,
  // 1111321, gives "player1234566". The same seed gives the same name.
  const uint32_t span = static_cast<uint32_t>(NAME_NUMBER_END - NAME_NUMBER_MIN);
  return "player" + std::to_string(NAME_NUMBER_MIN + static_cast<int32_t>(rng.Below(span)));
}

}  // namespace drovanel
