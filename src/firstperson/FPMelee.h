#pragma once
#include <string>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "firstperson/FPWeaponBase.h"
#include "firstperson/SurfaceData.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class Camera;
class FPMeleeEventHandler;
class GameObject;
class IDamageable;
struct MeleeSetupDto;

// A melee weapon in hand (the bare hands, a club, a spear held to stab) and the base of the tools.
//
// A blow starts in TryAttackOnce / TryAttackContinuously: at most once per m_TimeBetweenAttacks,
// it tests what the player looks at (IsTargetPresent) and sends MeleeAttack with the answer, so
// the animator plays the "Hit" or the "Miss" clip. The blow lands only when the "Hit" clip raises
// its "On_Hit" event (through FPMeleeEventHandler's Hit): the surface sound and effect play at the
// hit point, the damage target takes m_DamagePerHit, the item in hand loses one point of
// durability and breaks at exactly 0 (the hub's DestroyEquippedItem). Each blow lands at most
// once, and a target destroyed before the blow lands is simply missed. A "Hit" clip that ends
// without the event never lands its blow (the animator reports that once per weapon).
class FPMelee : public FPWeaponBase {
 public:
  static void Register(ComponentRegistry& registry);
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type) {
    FPWeaponBase::AddFields(type);
    type.template Field<float>("m_MaxReach", &FPMelee::m_MaxReach)
        .template Field<float>("m_TimeBetweenAttacks", &FPMelee::m_TimeBetweenAttacks)
        .template Field<float>("m_DamagePerHit", &FPMelee::m_DamagePerHit)
        .template Field<float>("m_ImpactForce", &FPMelee::m_ImpactForce)
        .template Field<SoundType>("m_SoundType", &FPMelee::m_SoundType)
        .template Field<Ref<AudioSource>>("m_AudioSource", &FPMelee::m_AudioSource)
        .template Field<SoundPlayer>("m_AttackAudio", &FPMelee::m_AttackAudio);
  }

  FPMelee();
  ~FPMelee() override;

  // Sent when a blow starts: true when it has a target (the "Hit" clip), false for a swing.
  Message<bool> MeleeAttack;
  // Sent by the swing (the "Miss" clip's "On_Woosh") and by a landed blow.
  Message<> Miss;
  Message<> Hit;

  bool TryAttackOnce(Camera& camera, bool isToMine) override;
  bool TryAttackContinuously(Camera& camera, bool isToMine) override;

  // Takes the tuning of the "melees" entry named like the object. A missing entry or a value that
  // is not a positive number is reported once and the default stays.
  virtual void SetupConfig();
  // The blow lands (the "On_Hit" animation event).
  virtual void On_Hit();
  // The swing sound (the "On_Woosh" animation event).
  virtual void On_Woosh();
  // Whether `object` is something this blow can hurt; remembers its damageable.
  virtual bool IsTargetPresent(GameObject& object);

  // A blow waits for its "On_Hit" event.
  bool IsBlowPending() const { return _blowPending; }
  // The animator saw the blow's clip end without its event: the blow is dropped, reported once.
  void AbandonBlow();

  float MaxReach() const { return m_MaxReach; }
  float TimeBetweenAttacks() const { return m_TimeBetweenAttacks; }
  float DamagePerHit() const { return m_DamagePerHit; }
  float ImpactForce() const { return m_ImpactForce; }
  SoundType GetSoundType() const { return m_SoundType; }
  // Tests and scene set-up.
  void SetTuning(float maxReach, float timeBetweenAttacks, float damagePerHit, float impactForce);

 protected:
  void Start() override;
  void OnDestroy() override;

  // Forgets the current blow's target.
  void ResetBlow();
  // The play-field part of a landed blow: sound, effect, damage and wear.
  void LandBlow(PlayerEventHandler& player);

  float m_MaxReach = 0.5f;
  float m_TimeBetweenAttacks = 0.85f;
  float m_DamagePerHit = 15;
  float m_ImpactForce = 15;
  float m_NextUseTime = 0;
  SoundType m_SoundType = SoundType::Hit;
  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_AttackAudio;
  Ref<FPMeleeEventHandler> m_EventHandler;

  // The blow in progress.
  Ref<IDamageable> _damageable;
  Ref<GameObject> _target;
  Vector3 _hitPoint{0.0f};
  Vector3 _hitNormal{0.0f, 1.0f, 0.0f};
  Ref<Camera> _camera;
  bool _isToMine = false;
  bool _isTargetPresent = false;
  bool _blowPending = false;

 private:
  bool StartBlow(Camera& camera, bool isToMine);
  void ApplyConfig(const MeleeSetupDto& setup);
  void PlaySurfaceFeedback();
  void ConnectToEventHandler();

  ListenerId _hitListener = 0;
  ListenerId _wooshListener = 0;
  bool _missingEventReported = false;
};

}  // namespace drovanel
