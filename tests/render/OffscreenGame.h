#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace drovanel::testing {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game's executable with `args`, drawing offscreen and silent, and gathers what it
// printed. Under the sanitizers the run keeps the memory checks but not the leak check, like the
// render tests themselves (Mesa's worker threads outlive the window).
inline GameRun RunOffscreenGame(const std::string& args) {
  const std::string cmd = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                          DROVANEL_EXE + "' " + args + " 2>&1";
  GameRun run;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace drovanel::testing
