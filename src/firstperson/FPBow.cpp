/*
 * Launches one arrow per accepted attack and feeds the bow's fields from the configuration. Start
 * reads and corrects the tuning, then adds the bow's say to the player's Aim activity. An attack
 * passes the cool-down test, plays its sound, spawns the arrow and ends the aim;
 * m_NextTimeCanShoot is the state that both attacking and aiming consult.
 */
#include "firstperson/FPBow.h"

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

DROVANEL_LOGGER_AS(FPBow::Logger, "FPBow", LogLevel::Error);

DROVANEL_COMPONENT(FPBow);
void FPBow::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPBow>("FPBow");
  FPWeaponBase::AddFields(type);
  type.Field("m_Mask", &FPBow::m_Mask)
      .Field("m_MaxDistance", &FPBow::m_MaxDistance)
      .Field("m_MaxDamage", &FPBow::m_MaxDamage)
      .Field("m_maxMasterity", &FPBow::m_maxMasterity)
      .Field("m_masterityPerLaunch", &FPBow::m_masterityPerLaunch)
      .Field("m_launchSpeed", &FPBow::m_launchSpeed)
      .Field("m_MinTimeBetweenShots", &FPBow::m_MinTimeBetweenShots)
      .Field("m_ArrowTemplate", &FPBow::m_ArrowTemplate)
      .Field("m_SpawnOffset", &FPBow::m_SpawnOffset)
      .Field("m_AudioSource", &FPBow::m_AudioSource)
      .Field("m_ReleaseAudio", &FPBow::m_ReleaseAudio)
      .Field("m_StretchAudio", &FPBow::m_StretchAudio);
}

void FPBow::Start() {
  SetupConfig();
  CheckTuning();
  if (PlayerEventHandler* player = Player()) {
    // The tryer may outlive the bow, so it holds a weak handle and answers true once the bow is
    // gone; false would block aiming with other items.
    player->Aim.AddStartTryer([self = Ref<FPBow>(this)] {
      FPBow* bow = self.Get();
      return !bow || bow->OnTryStart_Aim();
    });
  }
}

void FPBow::SetupConfig() {
  if (const SpearSetupDto* dto =
          LaunchTuning::Find(Logger(), Name(), m_ObjectName, AppModel::GameState().SpearsConfig()))
    Init(*dto);
}

void FPBow::Init(const SpearSetupDto& dto) {
  Tuning().Read(dto);
  CheckTuning();
}

// The values are listed by position and are all floats, so two swapped ones would still compile.
LaunchTuning FPBow::Tuning() {
  return LaunchTuning{m_MaxDistance, m_MinTimeBetweenShots, m_MaxDamage, m_maxMasterity, m_masterityPerLaunch, m_launchSpeed};
}

void FPBow::CheckTuning() {
  ILog& log = Logger();
  Tuning().KeepSane(log, Name(), "time between shots", 1);
}

bool FPBow::OnTryStart_Aim() {
  // The tryer stays registered whichever item is in hand, so a bow that is not drawn must not veto
  // the aim.
  if (Now() <= m_NextTimeCanShoot) return !IsEnabled();
  if (IsEnabled()) m_StretchAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
  return true;
}

bool FPBow::TryAttackOnce(Camera& camera, bool) {
  if (Now() < m_NextTimeCanShoot) return false;
  m_ReleaseAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
  SpawnArrow(camera);
  // A shot at 10 s with an interval of 1 s sets 11; an attack at 10.9 is refused, one at 11
  // passes.
  m_NextTimeCanShoot = Now() + m_MinTimeBetweenShots;
  PlayerEventHandler* player = Player();
  if (player) player->Aim.ForceStop();
  Attack().Send();
  return true;
}

void FPBow::SpawnArrow(const Camera& camera) {
  if (m_ArrowTemplate.empty()) {
    Logger().ErrF("{0}: the arrow template is not assigned; no arrow is shot", Name());
    return;
  }
  ProjectileShot shot;
  shot.templateName = m_ArrowTemplate;
  shot.mask = m_Mask;
  shot.maxDistance = m_MaxDistance;
  shot.spawnOffset = m_SpawnOffset;
  shot.maxDamage = m_MaxDamage;
  shot.maxMasterity = m_maxMasterity;
  shot.masterityPerLaunch = m_masterityPerLaunch;
  shot.launchSpeed = m_launchSpeed;
  PlayerEventHandler* player = Player();
  // Wear comes after a successful launch, so a failed spawn costs no durability.
  if (!SpawnProjectile(shot, camera, GetTransform(), player)) return;
  if (WearOnePoint() && player) player->DestroyEquippedItem.Try();
}

}  // namespace drovanel
