#pragma once
#include <cstdint>

namespace drovanel {

// Where the player's current jump began.
enum class JumpedFrom : int32_t { Ground = 0, Ladder = 1 };

}  // namespace drovanel
