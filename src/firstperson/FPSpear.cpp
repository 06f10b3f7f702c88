/*
 * Throws a spear in two steps: TryAttackOnce commits the throw, then a routine waits and launches
 * the projectile. The tuning comes from the configuration and is checked before use, in Start as
 * well as in Init. m_NextTimeCanThrow is shared by the throw and the aim tryer, so aiming is
 * refused for as long as throwing is. Wear is charged only when a projectile has really been
 * spawned.
 */
#include "firstperson/FPSpear.h"

#include "app/AppModel.h"
#include "config/WeaponConfigDto.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/ProjectileSpawner.h"
#include "firstperson/WeaponTuning.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentCatalog.h"

namespace drovanel {

DROVANEL_LOGGER_AS(FPSpear::Logger, "FPSpear", LogLevel::Error);

DROVANEL_COMPONENT(FPSpear);
void FPSpear::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPSpear>("FPSpear");
  FPWeaponBase::AddFields(type);
  type.Field("m_Mask", &FPSpear::m_Mask)
      .Field("m_MaxDistance", &FPSpear::m_MaxDistance)
      .Field("m_MaxDamage", &FPSpear::m_MaxDamage)
      .Field("m_maxMasterity", &FPSpear::m_maxMasterity)
      .Field("m_masterityPerLaunch", &FPSpear::m_masterityPerLaunch)
      .Field("m_launchSpeed", &FPSpear::m_launchSpeed)
      .Field("m_MinTimeBetweenThrows", &FPSpear::m_MinTimeBetweenThrows)
      .Field("m_SpearTemplate", &FPSpear::m_SpearTemplate)
      .Field("m_SpawnOffset", &FPSpear::m_SpawnOffset)
      .Field("m_SpawnDelay", &FPSpear::m_SpawnDelay)
      .Field("m_AudioSource", &FPSpear::m_AudioSource)
      .Field("m_ThrowAudio", &FPSpear::m_ThrowAudio);
}

void FPSpear::Start() {
  SetupConfig();
  // Needed even after SetupConfig: without a configuration entry Init does not run, and the values
  // set on the component would go unchecked.
  CheckTuning();
  if (_aimTryerAdded) return;
  if (PlayerEventHandler* player = Player()) {
    // Tryers stay for the life of the activity: a spear that is gone no longer has a say.
    player->Aim.AddStartTryer([self = Ref<FPSpear>(this)] {
      FPSpear* spear = self.Get();
      // A destroyed spear answers true, since a false here would block the player's aiming for
      // good.
      return !spear || spear->OnTryStart_Aim();
    });
    _aimTryerAdded = true;
  }
}

void FPSpear::SetupConfig() {
  if (const SpearSetupDto* dto =
          LaunchTuning::Find(Logger(), Name(), m_ObjectName, AppModel::GameState().SpearsConfig()))
    Init(*dto);
}

void FPSpear::Init(const SpearSetupDto& dto) {
  Tuning().Read(dto);
  CheckTuning();
}

LaunchTuning FPSpear::Tuning() {
  return LaunchTuning{m_MaxDistance, m_MinTimeBetweenThrows, m_MaxDamage, m_maxMasterity, m_masterityPerLaunch, m_launchSpeed};
}

void FPSpear::CheckTuning() {
  ILog& log = Logger();
  // The fallbacks 1.5 and 0.3 equal the values the fields start with.
  Tuning().KeepSane(log, Name(), "time between throws", 1.5f);
  KeepSaneTuning(log, Name(), "spawn delay", m_SpawnDelay, 0.3f, false);
}

// A spear that is not drawn must not forbid aiming, so its cool-down counts only while it is
// enabled.
bool FPSpear::OnTryStart_Aim() { return !IsEnabled() || Now() > m_NextTimeCanThrow; }

bool FPSpear::TryAttackOnce(Camera& camera, bool) {
  if (Now() <= m_NextTimeCanThrow) return false;
  m_ThrowAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
  StartRoutine(C_ThrowWithDelay(Ref<Camera>(&camera), m_SpawnDelay));
  // The cool-down runs from the input, not from the launch. With the defaults, a throw at 10 s
  // launches at about 10.3 s, and the next one is accepted only after 11.5 s.
  m_NextTimeCanThrow = Now() + m_MinTimeBetweenThrows;
  Attack().Send();
  return true;
}

Routine FPSpear::C_ThrowWithDelay(Ref<Camera> camera, float delay) {
  if (m_SpearTemplate.empty()) {
    Logger().ErrF("{0}: the spear template is not assigned; nothing is thrown", Name());
    co_return;
  }
  co_await Wait(delay);
  // The camera is held by Ref because it may disappear during the wait; then no spear is spawned.
  if (const Camera* view = camera.Get()) SpawnSpear(*view);
}

void FPSpear::SpawnSpear(const Camera& camera) {
  ProjectileShot shot;
  shot.templateName = m_SpearTemplate;
  shot.mask = m_Mask;
  shot.maxDistance = m_MaxDistance;
  shot.spawnOffset = m_SpawnOffset;
  shot.maxDamage = m_MaxDamage;
  shot.maxMasterity = m_maxMasterity;
  shot.masterityPerLaunch = m_masterityPerLaunch;
  shot.launchSpeed = m_launchSpeed;
  PlayerEventHandler* player = Player();
  if (!SpawnProjectile(shot, camera, GetTransform(), player)) return;
  // WearOnePoint stands first so that the item wears even without a player; only the breaking
  // needs one.
  if (WearOnePoint() && player) player->DestroyEquippedItem.Try();
}

}  // namespace drovanel
