/*
 * Runs a command through a pipe, gathers its output to the end, then turns the wait status into an
 * exit code.
 */
#include "testkit/ShellRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace drovanel::testing {

ShellRun RunInShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  // The defaults stand here: exit code -1, no output.
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace drovanel::testing
