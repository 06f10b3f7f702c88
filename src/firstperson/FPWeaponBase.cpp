/*
 * Registers the weapon base's scene fields and gives both attack calls a default that begins no
 * attack and returns false.
 */
#include "firstperson/FPWeaponBase.h"

#include "platform/scene/ComponentCatalog.h"

namespace drovanel {

DROVANEL_COMPONENT(FPWeaponBase);
void FPWeaponBase::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPWeaponBase>("FPWeaponBase");
  AddFields(type);
}

bool FPWeaponBase::TryAttackOnce(Camera&, bool) { return false; }
bool FPWeaponBase::TryAttackContinuously(Camera&, bool) { return false; }

}  // namespace drovanel
