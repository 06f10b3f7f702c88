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

// The throwing spear in hand. A throw is committed at the input (sound, Attack, cool-down) and
// the spear leaves m_SpawnDelay later as a copy of m_SpearTemplate, aimed through the centre of
// the view. The spear in hand stays drawn and wears one point per throw; at 0 it breaks.
class FPSpear : public FPWeaponBase {
 public:
  static void Register(ComponentRegistry& registry);

  // Throws unless the cool-down runs (a throw exactly at its end is still too early).
  bool TryAttackOnce(Camera& camera, bool isToMine) override;
  // The player's Aim start tryer: allowed while the spear is not drawn or can throw.
  bool OnTryStart_Aim();
  // Takes the tuning from the spear configuration entry of m_ObjectName.
  virtual void SetupConfig();
  void Init(const SpearSetupDto& dto);

  bool CanThrow() const { return Now() > m_NextTimeCanThrow; }
  float NextTimeCanThrow() const { return m_NextTimeCanThrow; }
  float MinTimeBetweenThrows() const { return m_MinTimeBetweenThrows; }
  float LaunchSpeed() const { return m_launchSpeed; }
  float MaxDamage() const { return m_MaxDamage; }
  float MaxDistance() const { return m_MaxDistance; }
  float MaxMasterity() const { return m_maxMasterity; }
  void SetSpearTemplate(std::string name) { m_SpearTemplate = std::move(name); }
  void SetSpawnDelay(float seconds) { m_SpawnDelay = seconds; }
  void SetMask(LayerMask mask) { m_Mask = mask; }

 protected:
  void Start() override;

 private:
  static ILog& Logger();
  Routine C_ThrowWithDelay(Ref<Camera> camera, float delay);
  void SpawnSpear(const Camera& camera);
  // Refuses tuning that would break throwing (reported), keeping the working value.
  void CheckTuning();
  LaunchTuning Tuning();

  LayerMask m_Mask = DefaultWeaponMask();
  float m_MaxDistance = 50;
  float m_MaxDamage = 25;
  float m_maxMasterity = 0.5f;
  float m_masterityPerLaunch = 0.001f;
  float m_launchSpeed = 50;
  float m_MinTimeBetweenThrows = 1.5f;
  std::string m_SpearTemplate;
  Vector3 m_SpawnOffset{0.0f};
  float m_SpawnDelay = 0.3f;
  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_ThrowAudio;
  float m_NextTimeCanThrow = 0;
  bool _aimTryerAdded = false;
};

}  // namespace drovanel
