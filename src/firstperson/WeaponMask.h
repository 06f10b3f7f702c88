#pragma once
#include <cstdint>

namespace drovanel {

// What shots, throws and their aiming rays may hit unless a weapon's scene data says otherwise:
// every layer but the player's own body, its view models, the interface and the layers that are
// never meant to be hit ("Ignore Raycast", ladders, building sockets).
int32_t DefaultWeaponMask();

}  // namespace drovanel
