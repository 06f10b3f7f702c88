#include "firstperson/WeaponMask.h"

#include "platform/physics/LayerMask.h"

namespace drovanel {

int32_t DefaultWeaponMask() {
  int32_t mask = ~0;
  // A layer the content does not name is simply not excluded.
  for (const char* name : {"Ignore Raycast", "Player", "FirstPerson", "UI", "Ladder", "Socket"})
    mask &= ~LayerMask::Bit(LayerMask::NameToLayer(name));
  return mask;
}

}  // namespace drovanel
