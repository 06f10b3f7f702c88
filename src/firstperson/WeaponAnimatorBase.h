#pragma once
#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class FPWeaponBase;
struct CameraShakeInstance;

// The plumbing the first-person animation drivers of the ranged weapons share: the animator on
// the weapon's object, the player's Aim start and stop, the weapon's Attack message and the
// first-person camera's shaker. Listeners are taken back when the driver is destroyed.
class WeaponAnimatorBase : public PlayerBehaviour {
 protected:
  // Connects the Aim listeners, then the weapon's Attack when `weapon` is there.
  void Connect(FPWeaponBase* weapon);
  void OnDestroy() override;

  virtual void OnAimStart() {}
  virtual void OnAimStop() {}
  virtual void OnAttack() {}

  // Adds a shake to the first-person camera above the weapon; nothing without one.
  void Shake(const CameraShakeInstance& shake);
  Animator* GetAnimator() const;

 private:
  Ref<Animator> m_Animator;
  Ref<PlayerEventHandler> _player;
  Ref<FPWeaponBase> _weapon;
  ListenerId _aimStart = 0;
  ListenerId _aimStop = 0;
  ListenerId _attack = 0;
};

}  // namespace drovanel
