#pragma once
#include <string>

#include "firstperson/FPWeaponBase.h"
#include "firstperson/WeaponTuning.h"
#include "firstperson/WeaponMask.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class ILog;
struct SpearSetupDto;

// The bow in hand. A shot sends a copy of m_ArrowTemplate at once, ends the aim and starts the
// cool-down (a shot exactly at its end is allowed). No arrows are taken from the inventory; the
// bow wears one point per shot and breaks at 0.
class FPBow : public FPWeaponBase {
 public:
  static void Register(ComponentRegistry& registry);

  bool TryAttackOnce(Camera& camera, bool isToMine) override;
  // The player's Aim start tryer: during the cool-down only while the bow is not drawn; otherwise
  // allowed, stretching the string when drawn.
  bool OnTryStart_Aim();
  // Takes the tuning from the spear configuration entry of m_ObjectName (bows share that list).
  virtual void SetupConfig();
  void Init(const SpearSetupDto& dto);

  float NextTimeCanShoot() const { return m_NextTimeCanShoot; }
  float MinTimeBetweenShots() const { return m_MinTimeBetweenShots; }
  float LaunchSpeed() const { return m_launchSpeed; }
  float MaxMasterity() const { return m_maxMasterity; }
  void SetArrowTemplate(std::string name) { m_ArrowTemplate = std::move(name); }
  void SetMask(LayerMask mask) { m_Mask = mask; }

 protected:
  void Start() override;

 private:
  static ILog& Logger();
  void SpawnArrow(const Camera& camera);
  void CheckTuning();
  LaunchTuning Tuning();

  LayerMask m_Mask = DefaultWeaponMask();
  float m_MaxDistance = 50;
  float m_MaxDamage = 25;
  float m_maxMasterity = 0.5f;
  float m_masterityPerLaunch = 0.001f;
  float m_launchSpeed = 50;
  float m_MinTimeBetweenShots = 1;
  std::string m_ArrowTemplate;
  Vector3 m_SpawnOffset{0.0f};
  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_ReleaseAudio;
  SoundPlayer m_StretchAudio;
  float m_NextTimeCanShoot = 0;
};

}  // namespace drovanel
