#pragma once
#include <string>

#include "core/hub/ListenerList.h"
#include "firstperson/FPWeaponBase.h"
#include "firstperson/IAimZoomWeapon.h"
#include "firstperson/RayImpact.h"
#include "firstperson/WeaponMask.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class FPHitscanEventHandler;
class ILog;
class ParticleEmitter;
struct HitscanSetupDto;

// How the trigger works: one shot per press, a burst of shots per press (repeating while held),
// or shots for as long as it is held.
enum class FireMode { SemiAuto = 0, Burst = 1, FullAuto = 2 };
DROVANEL_ENUM_NAMES(FireMode, SemiAuto, Burst, FullAuto)
// When spent shells leave the gun: with each ray, or when the animation says so.
enum class ShellSpawnMethod { Auto = 0, OnAnimationEvent = 1 };
DROVANEL_ENUM_NAMES(ShellSpawnMethod, Auto, OnAnimationEvent)

// A firearm in hand. Each shot casts m_RayCount rays through the centre of the view, spread by
// the aim and narrowed by firearm mastery; a ray hurts what it hits through its hit box (less the
// farther it flew), pushes loose bodies, marks known surfaces, and may throw a shell. A shot
// costs one point of durability whatever its ray count, and is heard by the world's creatures
// (LastGunshot). No ammunition is taken from the inventory.
class FPHitscan : public FPWeaponBase, public IAimZoomWeapon {
 public:
  static void Register(ComponentRegistry& registry);

  // False during the cool-down or while not drawn; otherwise fires a shot (or starts a burst).
  bool TryAttackOnce(Camera& camera, bool isToMine) override;
  // Held input: nothing for a semi-automatic, the same as a press otherwise.
  bool TryAttackContinuously(Camera& camera, bool isToMine) override;
  void Shoot(const Camera& camera);
  void DoHitscan(const Camera& camera);
  void SpawnShell();
  void On_AnimEvent_SpawnObject(const std::string& name);

  virtual void SetupConfig();
  void Init(const HitscanSetupDto& dto);

  // The spread of the next ray, degrees: the aim's or the hip's, narrowed by mastery.
  float CurrentSpread();
  float MinTimeBetweenShots() const { return m_MinTimeBetweenShots; }
  float NextTimeCanFire() const { return m_NextTimeCanFire; }
  float MaxDistance() const { return m_MaxDistance; }
  const RayImpact& Impact() const { return m_RayImpact; }
  FireMode GetFireMode() const { return m_FireMode; }

  // Tuning (tests; scene data sets the same fields).
  void SetFireMode(FireMode mode) { m_FireMode = mode; }
  void SetRayCount(int32_t count) { m_RayCount = count; }
  void SetMask(LayerMask mask) { m_Mask = mask; }
  void SetShellTemplate(std::string name) { m_ShellTemplate = std::move(name); }
  void SetRoundsPerMinute(int32_t rpm) { m_RoundsPerMinute = rpm; }
  void SetFireDuration(float seconds) { m_FireDuration = seconds; }
  void SetSpreads(float normal, float aim) {
    m_NormalSpread = normal;
    m_AimSpread = aim;
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static ILog& Logger();
  void CheckTuning();
  Routine C_Burst(Ref<Camera> camera);
  bool Fire(Camera& camera);

  FireMode m_FireMode = FireMode::SemiAuto;
  LayerMask m_Mask = DefaultWeaponMask();
  float m_MaxDistance = 150;
  float m_FireDuration = 0.22f;
  int32_t m_BurstLength = 3;
  float m_BurstDuration = 0.3f;
  float m_BurstPause = 0.35f;
  int32_t m_RoundsPerMinute = 450;
  int32_t m_RayCount = 1;
  float m_maxMasterity = 0.5f;
  float m_MasterityPerShot = 0.001f;
  float m_NormalSpread = 0.8f;
  float m_AimSpread = 0.95f;
  RayImpact m_RayImpact;
  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_FireAudio;
  Ref<ParticleEmitter> m_MuzzleFlash;
  std::string m_Tracer;
  Vector3 m_TracerOffset{0.0f};
  std::string m_ShellTemplate;
  ShellSpawnMethod m_ShellSpawnMethod = ShellSpawnMethod::Auto;
  Ref<FPHitscanEventHandler> m_AnimEventHandler;
  Ref<GameObject> m_WeaponRoot;
  Vector3 m_ShellSpawnOffset{0.0f};
  Vector3 m_ShellSpawnVelocity{3, 2, 0.3f};
  float m_ShellSpin = 0.3f;
  float m_MinTimeBetweenShots = 0.22f;
  float m_NextTimeCanFire = 0;
  float m_BurstWait = 0.1f;
  ListenerId _spawnListener = 0;
  bool _shellTemplateMissing = false;
};

}  // namespace drovanel
