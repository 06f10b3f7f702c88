#pragma once
#include "platform/scene/EnumNames.h"

namespace drovanel {

// Whether the game is played with keyboard and mouse (or a gamepad) or with touch controls.
enum class InputType { Standalone = 0, Mobile = 1 };
DROVANEL_ENUM_NAMES(InputType, Standalone, Mobile)

// Whether the pointer is held in the window for looking around, or free to click widgets.
enum class CursorLockMode { None = 0, Locked = 1 };

}  // namespace drovanel
