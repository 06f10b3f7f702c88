#pragma once
#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace drovanel {

// Which vital is hurting the player, for the HUD's warning.
enum class StatMessageType : int32_t {
  Hunger = 0,
  Thirst = 1,
};
DROVANEL_ENUM_NAMES(StatMessageType, Hunger, Thirst)

}  // namespace drovanel
