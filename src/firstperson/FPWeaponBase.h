#pragma once
#include "core/hub/Message.h"
#include "firstperson/FPObject.h"

namespace drovanel {

class Camera;

// A first-person object that attacks: melee weapons and tools, the firearm, the bow, the spear.
class FPWeaponBase : public FPObject {
 public:
  static void Register(ComponentRegistry& registry);
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type) {
    FPObject::AddFields(type);
    type.template Field<bool>("m_UseWhileNearObjects", &FPWeaponBase::m_UseWhileNearObjects);
  }

  // Sent whenever an attack begins (a swing, a shot, a throw).
  Message<>& Attack() { return m_Attack; }
  bool CanBeUsed() const { return m_CanBeUsed; }
  bool UseWhileNearObjects() const { return m_UseWhileNearObjects; }

  // The attack input was pressed; true when an attack began. `isToMine` marks a mining blow.
  virtual bool TryAttackOnce(Camera& camera, bool isToMine);
  // The attack input is held; true when an attack began.
  virtual bool TryAttackContinuously(Camera& camera, bool isToMine);

 protected:
  bool m_CanBeUsed = true;
  Message<> m_Attack;
  bool m_UseWhileNearObjects = true;
};

}  // namespace drovanel
