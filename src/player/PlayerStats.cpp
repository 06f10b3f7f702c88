/*
 * Keeps the player's saved record and the live player hub in step, and turns items, clothing and
 * experience gains into changes of both. Awake sets the maximum health; at the end of the frame
 * C_InitStats mends and restores the stored values, then attaches the listeners that write later
 * changes back. After that the work is driven by events: a gain enters Try_IncreaseXp, which may
 * run LevelUp several times, and each raised level returns through the level listener to
 * On_LevelUp. Whatever is attached with a raw pointer is detached in OnDestroy, while the tryers
 * hold a checked Ref instead.
 */
#include "player/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "core/RandomBits.h"
#include "core/SaveRequests.h"
#include "items/InventoryController.h"
#include "items/ItemHolder.h"
#include "items/ItemProperty.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "services/AnalyticsController.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {

constexpr float DEFAULT_MAX_VITAL = 100;

// Runs a step whose listeners belong to other components: a failure there is reported and does
// not stop the steps after it.
template <class F>
void Contained(ILog& log, const char* what, F&& step) {
  // Exceptions derived from std::exception end here; a thrown value of another type still passes
  // to the caller.
  try {
    step();
  } catch (const std::exception& e) {
    log.ErrF("{0} failed: {1}", what, e.what());
  }
}

// A stored vital as it should be restored: a value that is not a number (or a key holding
// something else than a float) becomes `fallback`, one outside 0..max is held at the nearest end.
// A mended value is saved at once.
float SanitizedVital(ILog& log, ImprecisePersistedValue& stored, float max, float fallback) {
  float value = stored.Get();
  // The storage is read again with NaN as the default, so a key held under another type shows up
  // as NaN, just like a stored NaN. HasKey keeps a missing key out of this test, because its
  // default would be NaN too and a new record would be reported as broken.
  if (LocalStorage::HasKey(stored.Key()) &&
      std::isnan(LocalStorage::GetFloat(stored.Key(), std::numeric_limits<float>::quiet_NaN())))
    value = std::numeric_limits<float>::quiet_NaN();
  float mended = value;
  // NaN has to be tested first: both comparisons below are false for it, so it would be returned
  // as valid. With a max of 100, a stored 130 becomes 100 and -5 becomes 0, while infinity ends at
  // 100.
  if (std::isnan(value)) {
    mended = fallback;
    log.ErrF("Stored {0} is not a number; {1} is used", stored.Key(), fallback);
  } else if (value < 0 || value > max) {
    mended = std::clamp(value, 0.f, max);
    log.ErrF("Stored {0} = {1} is outside 0..{2}; {3} is used", stored.Key(), value, max, mended);
  } else {
    return value;
  }
  // The key is also written directly as a float, so the next start finds a valid value of the
  // expected type and does not report it again.
  stored.Set(mended);
  LocalStorage::SetFloat(stored.Key(), mended);
  return mended;
}

// Experience left by another build in a form wider than 32 bits (a long text, a double).
std::optional<double> ForeignXp(const std::string& key) {
  // The smallest 64-bit number stands for "no long under this key", so a record holding exactly
  // that number moves on to the double read.
  constexpr int64_t NONE = std::numeric_limits<int64_t>::min();
  if (const int64_t asLong = LocalStorage::GetLong(key, NONE); asLong != NONE) return static_cast<double>(asLong);
  if (const double asDouble = LocalStorage::GetDouble(key, std::numeric_limits<double>::quiet_NaN());
      !std::isnan(asDouble))
    return asDouble;
  return std::nullopt;
}

// Experience is a 32-bit number of 0 or more.
int32_t XpInRange(double xp) {
  // std::clamp lets NaN through and converting NaN to an integer is undefined, so it is taken out
  // first. Clamping before the cast keeps large values defined: 3e9 becomes 2147483647, -5 becomes
  // 0, and 12.9 is cut to 12.
  if (std::isnan(xp)) return 0;
  return static_cast<int32_t>(std::clamp(xp, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

DROVANEL_LOGGER_AS(PlayerStats::Logger, "PlayerStats", Color{1, 0.92f, 0.016f, 1});

DROVANEL_COMPONENT(PlayerStats);
void PlayerStats::Register(ComponentRegistry& registry) {
  registry.Register<PlayerStats>("PlayerStats")
      .Field("m_LevelUpSound", &PlayerStats::m_LevelUpSound)
      .Field("m_LevelUpVolume", &PlayerStats::m_LevelUpVolume);
}

float PlayerStats::GameTime() const { return GetWorld().GetClock().Time(); }

uint32_t PlayerStats::Bits() { return RandomBits(_random); }

// Must run before C_InitStats, which takes Health.MaxHealth() both as the upper bound and as the
// fallback of the stored health.
void PlayerStats::Awake() {
  PlayerEventHandler* player = Player();
  if (!player) {
    Logger().ErrF("{0}: no player hub found; the player's stats stay unset", Name());
    return;
  }
  float maxHealth = AppModel::GameState().PlayerConfig().maxHealth;
  // NaN compares false with 0, so the finite test is what catches it. A negative maximum would
  // also give SanitizedVital's clamp a reversed range, which is undefined.
  if (!std::isfinite(maxHealth) || maxHealth <= 0) {
    Logger().ErrF("playerConfig.maxHealth = {0} is not a positive number; {1} is used", maxHealth, DEFAULT_MAX_VITAL);
    maxHealth = DEFAULT_MAX_VITAL;
  }
  player->Health.SetMaxHealth(maxHealth);
}

void PlayerStats::Start() { StartRoutine(C_InitStats()); }

Routine PlayerStats::C_InitStats() {
  // Until the frame ends the tryers and record writers below are not attached, so changes made to
  // the vitals before then are not written to the record from here.
  co_await EndOfFrame();
  PlayerEventHandler* player = Player();
  if (!player) co_return;

  ConnectToInventory();
  // OnDestroy does not withdraw this tryer, so it holds a Ref and not a plain pointer; once the
  // Ref gives null, the gain is refused.
  player->IncreaseXp.SetTryer([self = Ref<PlayerStats>(this)](const int32_t& xp) {
    PlayerStats* stats = self.Get();
    return stats && stats->Try_IncreaseXp(xp);
  });
  RestoreRecord();
  // Attached after RestoreRecord on purpose: mending a stored level of 0 would otherwise count as
  // a level-up, refill the vitals and hand out learning points.
  m_LevelListener = RpgData::PlayerLevel().AddChangeListener(this, &PlayerStats::On_LevelUp);

  player->Health.SetCurrent(
      SanitizedVital(Logger(), RpgData::Health(), player->Health.MaxHealth(), player->Health.MaxHealth()));
  player->Thirst.Set(SanitizedVital(Logger(), RpgData::Thirst(), DEFAULT_MAX_VITAL, DEFAULT_MAX_VITAL));
  player->Stamina.Set(SanitizedVital(Logger(), RpgData::Stamina(), DEFAULT_MAX_VITAL, DEFAULT_MAX_VITAL));
  player->Hunger.Set(SanitizedVital(Logger(), RpgData::Hunger(), DEFAULT_MAX_VITAL, DEFAULT_MAX_VITAL));

  // Attached after the four vitals are restored, so restoring does not write back through them.
  // The order must match the indices used in OnDestroy. The raw hub pointer is enough because
  // these listeners belong to that hub's own values.
  m_RecordWriters = {
      player->Health.AddChangeListener([player](float) { RpgData::Health().Set(player->Health.Current()); }),
      player->Thirst.AddChangeListener([player] { RpgData::Thirst().Set(player->Thirst.Get()); }),
      player->Stamina.AddChangeListener([player] { RpgData::Stamina().Set(player->Stamina.Get()); }),
      player->Hunger.AddChangeListener([player] { RpgData::Hunger().Set(player->Hunger.Get()); }),
  };
  player->ConsumeItem.SetTryer([self = Ref<PlayerStats>(this)](const Ref<Slot>& slot) {
    PlayerStats* stats = self.Get();
    return stats && stats->On_ConsumeItem(slot);
  });
  // Set after the vitals are restored, because PlayerVitals shows no hurt feedback until it is
  // true; a low stored health is therefore not taken for a fresh wound.
  player->IsStatsInited = true;
  m_Inited = true;
}

// The level, experience and boost factor of the record, brought into their valid ranges before
// anything listens to them.
void PlayerStats::RestoreRecord() {
  PersistedValue<int32_t>& level = RpgData::PlayerLevel();
  if (level.Get() < 1) {
    Logger().ErrF("Stored {0} = {1} is not a level; {2} is used", level.Key(), level.Get(), RpgData::STARTING_LEVEL);
    level.Set(RpgData::STARTING_LEVEL);
  }
  PersistedValue<int32_t>& xp = RpgData::XP();
  // Two reads with different defaults tell a real int from a missing one. A stored 0 fails to
  // match the default 1 and a stored 1 fails to match the default 0, so either proves an int;
  // without an int both reads return their defaults and the result is false.
  const bool storedAsInt = LocalStorage::GetInt(xp.Key(), 0) != 0 || LocalStorage::GetInt(xp.Key(), 1) != 1;
  // HasKey separates a value of another type from a new record. If ForeignXp finds neither a long
  // nor a double, the experience stays as xp.Get() reports it.
  if (LocalStorage::HasKey(xp.Key()) && !storedAsInt) {
    if (const std::optional<double> wide = ForeignXp(xp.Key())) {
      const int32_t kept = XpInRange(*wide);
      Logger().ErrF("Stored {0} = {1} does not fit a 32-bit experience value; {2} is used", xp.Key(), *wide, kept);
      xp.Set(kept);
    }
  }
  if (xp.Get() < 0) {
    Logger().ErrF("Stored {0} = {1} is negative; 0 is used", xp.Key(), xp.Get());
    xp.Set(0);
  }
}

// Without an inventory nothing is attached and the defence is left as it is.
void PlayerStats::ConnectToInventory() {
  InventoryController* inventory = InventoryController::Instance();
  if (!inventory) return;
  m_Inventory = inventory;
  // This listener captures a plain this, so OnDestroy has to remove it before the component goes
  // away.
  m_EquipmentListener = inventory->EquipmentChanged.AddListener([this](const ItemHolder&) { On_EquipmentChanged(); });
  m_EquipmentHolders = inventory->GetEquipmentHolders();
  // The listener hears later changes, so clothing already worn is counted by this direct call.
  On_EquipmentChanged();
}

// Also works when C_InitStats never got to its end: the inventory Ref is then empty, the level
// listener id is 0 or the writer list has no entries, and each of these steps is skipped.
void PlayerStats::OnDestroy() {
  if (InventoryController* inventory = m_Inventory.Get())
    inventory->EquipmentChanged.RemoveListener(m_EquipmentListener);
  m_Inventory.Reset();
  if (m_LevelListener) RpgData::PlayerLevel().RemoveChangeListener(m_LevelListener);
  m_LevelListener = 0;
  // The list is filled in one assignment, so it holds no ids or all four, and the indices follow
  // the order in which they were attached.
  if (PlayerEventHandler* player = m_Player.Get(); player && m_RecordWriters.size() == 4) {
    player->Health.RemoveChangeListener(m_RecordWriters[0]);
    player->Thirst.RemoveChangeListener(m_RecordWriters[1]);
    player->Stamina.RemoveChangeListener(m_RecordWriters[2]);
    player->Hunger.RemoveChangeListener(m_RecordWriters[3]);
  }
  m_RecordWriters.clear();
}

int32_t PlayerStats::ComputeDefense() const {
  // Summed in 64 bits so that large values cannot overflow on the way: two items of 2000000000
  // give 4000000000, which is then held at 2147483647. Empty holders and items without the
  // property add nothing.
  int64_t sum = 0;
  for (const std::shared_ptr<ItemHolder>& holder : m_EquipmentHolders) {
    const SavableItem* item = holder ? holder->CurrentItem().get() : nullptr;
    if (!item || !item->ItemData()) continue;
    if (const std::shared_ptr<ItemProperty::Value> defense = item->GetPropertyValue("Defense"))
      sum += defense->Int().Current();
  }
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void PlayerStats::On_EquipmentChanged() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  // Holders that were not there when the inventory was connected are fetched again here, before
  // the sum is made.
  if (m_EquipmentHolders.empty())
    if (InventoryController* inventory = m_Inventory.Get()) m_EquipmentHolders = inventory->GetEquipmentHolders();
  const int32_t defense = ComputeDefense();
  if (defense != player->Defense.Get()) player->Defense.Set(defense);
}

// An Int property gives its current value without a draw; every other type is read as a random
// range, so the property has to be one of these two kinds.
int32_t PlayerStats::Draw(const ItemProperty::Value& property) {
  if (property.Type() == ItemProperty::Type::Int) return property.Int().Current();
  auto bits = [this] { return Bits(); };
  return property.RandomInt().RandomValue(bits);
}

bool PlayerStats::ConsumeFrom(ItemHolder& holder, const std::function<void()>& consumed) {
  // Owning a share of the item keeps it alive even if a listener of the changes below empties the
  // holder. All refusals come before the first change, so a refused call leaves item and player
  // untouched.
  const std::shared_ptr<SavableItem> item = holder.CurrentItem();
  PlayerEventHandler* player = Player();
  if (!item || !item->ItemData() || !player || item->CurrentInStack() <= 0) return false;
  if (!item->HasProperty("Can Consume")) return false;
  const float now = GameTime();
  // The last time starts at minus infinity, so the first consumption passes. After one at 5.0 s,
  // another at 5.05 s is refused and one at 5.2 s is accepted.
  if (!(now - m_LastConsumeTime > CONSUME_COOLDOWN)) return false;

  if (const auto thirst = item->GetPropertyValue("Thirst Change"))
    player->Thirst.Set(player->Thirst.Get() + static_cast<float>(Draw(*thirst)));
  if (const auto hunger = item->GetPropertyValue("Hunger Change"))
    player->Hunger.Set(player->Hunger.Get() + static_cast<float>(Draw(*hunger)));
  if (const auto health = item->GetPropertyValue("Health Change"))
    player->ChangeHealth.Try(HealthEventData(static_cast<float>(Draw(*health))));
  // The gap since the previous consumption must exceed the length of the last clip played, so
  // after a 1.5 s clip an item eaten 1 s later is silent. This needs the old m_LastConsumeTime,
  // which is why that is updated further down.
  if (const auto sound = item->GetPropertyValue("Consume Sound");
      sound && now - m_LastConsumeTime > m_LastConsumeSoundLength) {
    if (AudioClipPtr clip = AudioClip::Load(sound->Sound())) {
      if (AudioSource* source = player->GetComponent<AudioSource>())
        source->PlayOneShot(clip, 1);
      else
        AudioSource::PlayClipAtPoint(clip, player->GetTransform().Position(), 1);
      m_LastConsumeSoundLength = clip->Length();
    }
  }
  item->SetCurrentInStack(item->CurrentInStack() - 1);
  m_LastConsumeTime = now;
  // Called last, so the callback finds the stack already lowered and the cooldown running.
  if (consumed) consumed();
  return true;
}

bool PlayerStats::Try_IncreaseXp(int32_t xpToAdd) {
  const InGameConfigDto& config = AppModel::GameState().InGameConfig();
  int32_t pointsPerLevel = config.pointsPerLevel;
  // With 0 or less, a level-up would take the experience without raising the level.
  if (pointsPerLevel < 1) {
    if (!m_ReportedPointsPerLevel)
      Logger().ErrF("inGameConfig.pointsPerLevel = {0} would not raise the level; 1 is used", pointsPerLevel);
    m_ReportedPointsPerLevel = true;
    pointsPerLevel = 1;
  }
  const double now = GetWorld().GetClock().UtcNowSeconds();
  // The boost is decided once per gain, so every pass of the loop below uses the same answer even
  // if it expires meanwhile.
  const bool boosted = RpgData::XpBoostExpiredDate() > DateTime::FromUnixSeconds(now);
  double boost = RpgData::BoostFactor().Get();
  if (boosted && !(std::isfinite(boost) && boost > 0)) {
    if (!m_ReportedBoost)
      Logger().ErrF("Stored {0} = {1} is not a positive number; 1 is used", RpgData::BoostFactor().Key(), boost);
    m_ReportedBoost = true;
    boost = 1;
  }

  // Each pass adds the (boosted) amount; a level-up carries the surplus into the next pass.
  double amount = xpToAdd;
  // With a requirement of 100, 80 stored and a gain of 50, the first pass reaches 130, levels up
  // and carries 30. Under a boost of 2 it reaches 180 and carries 80, which the next pass doubles
  // to 160.
  for (int32_t levelUps = 0;; ++levelUps) {
    if (boosted) amount *= boost;
    // Fractions are rounded up in the player's favour: 7 stored plus 10 boosted by 1.25 is 19.5
    // and becomes 20. XpInRange then holds the sum at 0 or above, which matters for a negative
    // gain.
    const double sum = std::ceil(amount + RpgData::XP().Get());
    const int32_t xp = XpInRange(sum);
    if (xp != sum && !m_ReportedXpRange) {
      Logger().ErrF("Experience {0} does not fit 0..{1}; {2} is kept", sum, std::numeric_limits<int32_t>::max(), xp);
      m_ReportedXpRange = true;
    }
    // Read anew in each pass, because LevelUp has changed the stored level and the requirement
    // depends on it.
    const int32_t level = RpgData::PlayerLevel().Get();
    const int32_t required = config.XpForLevel(level);
    if (required <= 0 && !m_ReportedRequirement) {
      Logger().ErrF("inGameConfig.xpPerLevel has no positive requirement for level {0}; the level stays", level);
      m_ReportedRequirement = true;
    }
    // Reaching the requirement exactly is not enough; it must be exceeded. A requirement of 0 or
    // less blocks the climb, but the experience is still stored.
    const bool levelsUp = required > 0 && xp > required;
    if (levelsUp && levelUps >= MAX_LEVEL_UPS_PER_GAIN) {
      if (!m_ReportedChain)
        Logger().ErrF("One gain climbed {0} levels; the remaining {1} experience is kept", levelUps, xp);
      m_ReportedChain = true;
    }
    if (!levelsUp || levelUps >= MAX_LEVEL_UPS_PER_GAIN) {
      Contained(Logger(), "Storing the experience", [xp] { RpgData::XP().Set(xp); });
      return true;
    }
    // Added in 64 bits and held at the 32-bit maximum, so a very high level cannot wrap to a
    // negative one.
    LevelUp(
        static_cast<int32_t>(std::min<int64_t>(int64_t{level} + pointsPerLevel, std::numeric_limits<int32_t>::max())));
    amount = static_cast<double>(xp - required);
  }
}

// One level-up as a single update of the record: the experience is reset and the level raised
// before anything that could fail runs, and a failing listener stops neither write.
void PlayerStats::LevelUp(int32_t newLevel) {
  Contained(Logger(), "Resetting the experience", [] { RpgData::XP().Set(0); });
  // This write runs On_LevelUp through the change listener, so refilled vitals and new learning
  // points are in the record before the save below is requested.
  Contained(Logger(), "Raising the level", [newLevel] { RpgData::PlayerLevel().Set(newLevel); });
  Saves::RequestSave("level-up");
  if (m_LevelUpSound) {
    Contained(Logger(), "The level-up sound", [this] {
      PlayerEventHandler* player = Player();
      if (AudioSource* source = player ? player->GetComponent<AudioSource>() : nullptr)
        source->PlayOneShot(m_LevelUpSound, m_LevelUpVolume);
      else if (player)
        AudioSource::PlayClipAtPoint(m_LevelUpSound, player->GetTransform().Position(), m_LevelUpVolume);
    });
  }
  Contained(Logger(), "Reporting the level", [newLevel] { AppModel::AnController().SetUserLevel(newLevel); });
}

// Runs on a change of the stored level, whoever made it, and grants points once per change,
// however many levels that change spans. The refilled vitals reach the record through the writers
// attached in C_InitStats.
void PlayerStats::On_LevelUp() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  player->Hunger.Set(DEFAULT_MAX_VITAL);
  player->Thirst.Set(DEFAULT_MAX_VITAL);
  player->Stamina.Set(DEFAULT_MAX_VITAL);
  player->Health.SetCurrent(player->Health.MaxHealth());
  // Read once, so that both totals grow by the same number.
  const int32_t points = player->LearningPointsCurrentLevel();
  RpgData::LearnPoints().Set(RpgData::LearnPoints().Get() + points);
  RpgData::TotalLearnPoints().Set(RpgData::TotalLearnPoints().Get() + points);
}

bool PlayerStats::On_ConsumeItem(const Ref<Slot>& slot) {
  Slot* widget = slot.Get();
  if (!widget || !widget->ItemHolder()) return false;
  // The callback looks the slot up again, because the effects of the item may have removed the
  // slot by the time it runs.
  return ConsumeFrom(*widget->ItemHolder(), [slot] {
    if (Slot* consumed = slot.Get()) consumed->Consume();
  });
}

}  // namespace drovanel
