#pragma once
#include <string>

#include "testkit/ShellRun.h"

namespace drovanel::testing {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game's executable with `args`, drawing offscreen and silent, and gathers what it
// printed. Under the sanitizers the run keeps the memory checks but not the leak check, like the
// render tests themselves (Mesa's worker threads outlive the window).
inline GameRun RunOffscreenGame(const std::string& args) {
  const ShellRun shell = RunInShell(std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                    DROVANEL_EXE + "' " + args);
  return GameRun{shell.exitCode, shell.output};
}

}  // namespace drovanel::testing
