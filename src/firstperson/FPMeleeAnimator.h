#pragma once
#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "firstperson/WeaponShake.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class CameraShaker;
class FPMelee;

// Drives the animator of a melee weapon or tool on the same object: "Draw" and "Holster" with the
// object, "Hit" for a blow with a target and "Miss" for a swing (with the play rates "Hit Speed"
// and "Miss Speed"), and the camera shakes of a swing into the air and of a landed blow on the
// first-person camera's CameraShaker. It also watches each blow: when the "Hit" clip ends and the
// blow is still waiting for its "On_Hit" event, the blow is dropped (reported once per weapon).
class FPMeleeAnimator : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);
  ~FPMeleeAnimator() override;

  float m_MissSpeed = 2;
  float m_HitSpeed = 1.5f;
  WeaponShake m_MeleeWooshShake;
  WeaponShake m_MeleeHitShake;

  FPMelee* Melee() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Connect();
  void Disconnect();
  void On_MeleeAttack(bool hitObject);
  void On_Miss();
  void On_Hit();
  void On_Draw();
  void On_Holster();
  void AddShake(const WeaponShake& shake);
  CameraShaker* Shaker();

  Ref<FPMelee> m_Melee;
  Ref<Animator> m_Animator;
  Ref<CameraShaker> m_Shaker;
  ListenerId _attack = 0, _miss = 0, _hit = 0, _draw = 0, _holster = 0;
  bool _sawBlowClip = false;
};

}  // namespace drovanel
