#pragma once
#include <cstdint>

namespace drovanel {

// Which vital is hurting the player, for the HUD's warning.
enum class StatMessageType : int32_t {
  Hunger = 0,
  Thirst = 1,
};

}  // namespace drovanel
