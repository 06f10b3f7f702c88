#pragma once

namespace drovanel {

// Whether the game is played with keyboard and mouse (or a gamepad) or with touch controls.
enum class InputType { Standalone = 0, Mobile = 1 };

// Whether the pointer is held in the window for looking around, or free to click widgets.
enum class CursorLockMode { None = 0, Locked = 1 };

}  // namespace drovanel
