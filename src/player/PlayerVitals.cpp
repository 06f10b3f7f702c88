/*
 * Moves the player's health, stamina, thirst and hunger over time and in answer to damage, jumps
 * and sleep. Start takes the rates from the configuration and subscribes to the hub; Update then
 * regenerates health, spends or refills stamina each frame and lowers thirst and hunger in
 * half-second steps. Health changes made here are requested through the hub's ChangeHealth, while
 * stamina is written directly and held within 0..100. The hub is shared with PlayerStats, which
 * supplies the Defense used by TryChangeHealth and the flag that allows hurt feedback.
 */
#include "player/PlayerVitals.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/AppModel.h"
#include "config/DefaultGameState.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "entities/VitalsFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(PlayerVitalsLog, "PlayerVitals");

// The player settings of the built-in document: what a configuration lacking a record falls
// back to.
const PlayerConfigDto& BuiltInPlayerConfig() {
  // Built at the first call and kept until the program ends, so later calls are cheap and the
  // returned reference stays valid.
  static const PlayerConfigDto config = BuildDefaultGameState(DEFAULT_GAMESTATE_SEED).playerConfig;
  return config;
}

// The record of the document in force, else the built-in one, else none (the scene's settings
// stay). Each fall-back is reported.
template <class Dto>
std::optional<Dto> RecordOrDefault(const std::optional<Dto>& inForce, const std::optional<Dto>& builtIn,
                                   const char* key) {
  if (inForce) return inForce;
  if (builtIn) {
    PlayerVitalsLog().WarnF("playerConfig.{0} is missing from the configuration; the built-in values are used", key);
    return builtIn;
  }
  PlayerVitalsLog().WarnF("playerConfig.{0} is missing from the configuration; the scene's values are kept", key);
  return std::nullopt;
}

template <class Target, class Dto>
void InitFrom(Target& target, const std::optional<Dto>& inForce, const std::optional<Dto>& builtIn, const char* key) {
  // An empty result leaves the target as the scene set it. A rejected record is reported and the
  // start goes on with the remaining ones.
  const std::optional<Dto> dto = RecordOrDefault(inForce, builtIn, key);
  if (dto && !target.Init(*dto))
    PlayerVitalsLog().WarnF(
        "playerConfig.{0} holds a value that is not a number of 0 or more; that setting keeps its default", key);
}

}  // namespace

DROVANEL_COMPONENT(PlayerVitals);
void PlayerVitals::Register(ComponentRegistry& registry) {
  auto type = registry.Register<PlayerVitals>("PlayerVitals");
  RegenerativeVitals::AddFields(type);
  type.Field("m_StaminaDepletionRate", &PlayerVitals::m_StaminaDepletionRate)
      .Field("m_StaminaRegeneration", &PlayerVitals::m_StaminaRegeneration)
      .Field("m_BreathingHeavyAudio", &PlayerVitals::m_BreathingHeavyAudio)
      .Field("m_BreathingHeavyDuration", &PlayerVitals::m_BreathingHeavyDuration)
      .Field("m_JumpStaminaTake", &PlayerVitals::m_JumpStaminaTake)
      .Field("m_ThirstDepletion", &PlayerVitals::m_ThirstDepletion)
      .Field("m_HungerDepletion", &PlayerVitals::m_HungerDepletion)
      .Field("m_SleepRestoresHealth", &PlayerVitals::m_SleepRestoresHealth);
}

// Gives null when there is no entity or it is not a player hub, so callers have to check the
// result.
PlayerEventHandler* PlayerVitals::Player() { return dynamic_cast<PlayerEventHandler*>(Entity()); }

// False until PlayerStats has restored the stored vitals, so setting the saved health at the start
// is not shown as an injury.
bool PlayerVitals::HurtFeedbackEnabled() {
  const PlayerEventHandler* player = Player();
  return player && player->IsStatsInited;
}

bool PlayerVitals::TryChangeHealth(const HealthEventData& data) {
  PlayerEventHandler* player = Player();
  HealthEventData scaled = data;
  // Enough defence could turn the factor negative: it never turns damage into healing.
  const float defense = player ? static_cast<float>(player->Defense.Get()) : 0.f;
  // A defence of 30 gives a factor of 0.7, so damage of 20 becomes 14. At 120 the factor would be
  // -0.2 and is held at 0, while a negative defence raises it above 1.
  scaled.Delta *= std::max(0.f, 1 + defense / -100.f);
  const bool approved = GenericVitals::TryChangeHealth(scaled);
  // Judged by _lastHealthDelta after the base rule has run, not by the request. Healing must not
  // pause here, or the regeneration in Update would stop itself with its own first step.
  if (approved && _lastHealthDelta < 0) m_HealthRegeneration.Pause(GameTime());
  return approved;
}

void PlayerVitals::ApplyConfiguration() {
  const PlayerConfigDto& config = AppModel::GameState().PlayerConfig();
  const PlayerConfigDto& builtIn = BuiltInPlayerConfig();
  // A negative speed would refill stamina while running, and NaN would spoil the value for good,
  // so both keep the component's own rate. 0 is accepted and makes running free.
  if (std::isfinite(config.staminaDepletionSpeed) && config.staminaDepletionSpeed >= 0)
    m_StaminaDepletionRate = config.staminaDepletionSpeed;
  else
    PlayerVitalsLog().WarnF("playerConfig.staminaDepletionSpeed is not a number of 0 or more; {0} is used",
                            m_StaminaDepletionRate);
  InitFrom(m_HealthRegeneration, config.healthRegeneration, builtIn.healthRegeneration, "healthRegeneration");
  InitFrom(m_StaminaRegeneration, config.staminaRegeneration, builtIn.staminaRegeneration, "staminaRegeneration");
  InitFrom(m_ThirstDepletion, config.thirstDepletion, builtIn.thirstDepletion, "thirstDepletion");
  InitFrom(m_HungerDepletion, config.hungerDepletion, builtIn.hungerDepletion, "hungerDepletion");
}

void PlayerVitals::Start() {
  // The player's maximum health comes from the configuration (PlayerStats), not from the
  // resource default the generic vitals would apply here.
  RegisterHealthRule();
  // Done before the hub is looked up, so the rates are in place even if no player is found.
  ApplyConfiguration();
  PlayerEventHandler* player = Player();
  if (!player) {
    PlayerVitalsLog().ErrF("{0}: PlayerVitals needs a PlayerEventHandler on its object or a parent", Name());
    return;
  }
  player->Jump.AddStartListener(this, &PlayerVitals::On_JumpStarted);
  if (m_SleepRestoresHealth) {
    // The event is built once and sent again after each sleep. It is a request like any other, so
    // defence scales it: at 40, the 100 points become 60.
    m_SleepHealEvent = HealthEventData(100);
    player->Sleep.AddStopListener(this, &PlayerVitals::On_SleepStopped);
  }
  // Set after the subscriptions, so OnDestroy does not try to undo them when Start gave up early.
  m_Started = true;
}

void PlayerVitals::OnDestroy() {
  if (m_Started) {
    if (PlayerEventHandler* player = dynamic_cast<PlayerEventHandler*>(m_Entity.Get())) {
      player->Jump.RemoveStartListener(this, &PlayerVitals::On_JumpStarted);
      player->Sleep.RemoveStopListener(this, &PlayerVitals::On_SleepStopped);
    }
  }
  EntityVitals::OnDestroy();
}

void PlayerVitals::On_JumpStarted() {
  if (PlayerEventHandler* player = Player())
    player->Stamina.Set(std::clamp(player->Stamina.Get() - m_JumpStaminaTake, 0.f, 100.f));
}

void PlayerVitals::On_SleepStopped() {
  if (PlayerEventHandler* player = Player()) player->ChangeHealth.Try(m_SleepHealEvent);
}

void PlayerVitals::Update() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  const Clock& clock = GetWorld().GetClock();
  const float now = clock.Time();
  const float dt = clock.DeltaTime();

  const HealthData& health = player->Health;
  // The test for health above 0 keeps regeneration from reviving a dead player, and the one
  // against the maximum avoids requests that could add nothing.
  if (m_HealthRegeneration.CanRegenerate(now) && health.Current() > 0 && health.Current() < health.MaxHealth()) {
    m_HealthRegenEvent = HealthEventData(m_HealthRegeneration.RegenDelta(dt));
    player->ChangeHealth.Try(m_HealthRegenEvent);
  }

  FloatValue& stamina = player->Stamina;
  // The pause is renewed in every running frame, so the wait before the refill counts from the
  // last of them. At a rate of 30, a frame of 0.02 s costs 0.6 stamina.
  if (player->Run.Active()) {
    m_StaminaRegeneration.Pause(now);
    stamina.Set(std::clamp(stamina.Get() - m_StaminaDepletionRate * dt, 0.f, 100.f));
  } else if (m_StaminaRegeneration.CanRegenerate(now) && stamina.Get() < 100) {
    stamina.Set(std::clamp(stamina.Get() + m_StaminaRegeneration.RegenDelta(dt), 0.f, 100.f));
  }

  // Exhaustion means stamina at 0 while the refill is still paused. That can hold for many frames,
  // so the time since the last breath keeps the sound from starting again in each one.
  if (!m_StaminaRegeneration.CanRegenerate(now) && stamina.Get() <= 0 &&
      now - m_LastHeavyBreathTime > m_BreathingHeavyDuration) {
    m_LastHeavyBreathTime = now;
    m_BreathingHeavyAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get());
  }

  // Every frame counts towards the next update, the one that runs it included, so the stats
  // fall at exactly the configured rates.
  _lastVitalsUpdateTime += dt;
  // The whole collected time is passed on, not the fixed interval: frames of 0.2 s add up to 0.6,
  // the update covers 0.6, and resetting to 0 loses nothing.
  if (_lastVitalsUpdateTime >= UPDATE_INTERVAL) {
    m_ThirstDepletion.Update(_lastVitalsUpdateTime, now, player->Thirst, player->ChangeHealth);
    m_HungerDepletion.Update(_lastVitalsUpdateTime, now, player->Hunger, player->ChangeHealth);
    _lastVitalsUpdateTime = 0;
  }
}

}  // namespace drovanel
