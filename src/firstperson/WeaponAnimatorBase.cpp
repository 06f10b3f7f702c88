/*
 * Turns the player's aiming and the weapon's attacks into calls of the virtual hooks that a driver
 * overrides. Connect keeps the listener ids and the objects they belong to, and OnDestroy uses
 * both to unsubscribe.
 */
#include "firstperson/WeaponAnimatorBase.h"

#include "entities/PlayerEventHandler.h"
#include "firstperson/FPWeaponBase.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/CameraShaker.h"

namespace drovanel {

// Meant for one call per driver: a second would overwrite the ids, and the first listeners could
// no longer be removed.
void WeaponAnimatorBase::Connect(FPWeaponBase* weapon) {
  m_Animator = GetComponent<Animator>();
  if (PlayerEventHandler* player = Player()) {
    _player = player;
    _aimStart = player->Aim.AddStartListener([this] { OnAimStart(); });
    _aimStop = player->Aim.AddStopListener([this] { OnAimStop(); });
  }
  if (weapon) {
    _weapon = weapon;
    _attack = weapon->Attack().AddListener([this] { OnAttack(); });
  }
}

// The listeners capture `this`, so one left behind would call into a destroyed driver.
void WeaponAnimatorBase::OnDestroy() {
  if (PlayerEventHandler* player = _player.Get()) {
    player->Aim.RemoveStartListener(_aimStart);
    player->Aim.RemoveStopListener(_aimStop);
  }
  if (FPWeaponBase* weapon = _weapon.Get()) weapon->Attack().RemoveListener(_attack);
}

Animator* WeaponAnimatorBase::GetAnimator() const { return m_Animator.Get(); }

void WeaponAnimatorBase::Shake(const CameraShakeInstance& shake) {
  if (auto* shaker = GetComponentInParent<CameraShaker>()) shaker->AddShake(shake);
}

}  // namespace drovanel
