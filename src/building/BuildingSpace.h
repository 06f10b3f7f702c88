#pragma once
#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace drovanel {

// The room a piece takes on a socket: a socket that holds a wall has no room for a second wall,
// though a floor may still go there.
enum class BuildingSpace : int32_t {
  None = 0,
  Foundation = 1,
  Pillar = 2,
  Wall = 5,
  Floor = 10,
  Roof = 15,
  OuterStairs = 20,
  InnerStairs = 25,
  Door = 30,
  Window = 35,
};
DROVANEL_ENUM_NAMES(BuildingSpace, None, Foundation, Pillar, Wall, Floor, Roof, OuterStairs, InnerStairs, Door, Window)

// Previewed pieces neither collide nor show their sockets; placed ones do both.
enum class PieceState : int32_t { Preview = 0, Placed = 1 };
DROVANEL_ENUM_NAMES(PieceState, Preview, Placed)

}  // namespace drovanel
