#pragma once
#include "main/GameOptions.h"

namespace drovanel {

// Sets the game up (data folder, log, device store, configuration server, seed), loads the first
// scene and runs the frame loop, headless or in a window, until asked to stop; then runs the
// quit path (components told, store saved). Answers the process exit code.
int RunGame(const GameOptions& options);

}  // namespace drovanel
