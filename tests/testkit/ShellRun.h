#pragma once
#include <string>

namespace drovanel::testing {

// What a command run through the shell printed (standard output and error together) and how it
// ended: its exit code, or -1 when it did not exit normally (killed by a signal) or could not run.
struct ShellRun {
  int exitCode = -1;
  std::string output;
};

// Runs `command` through the shell and waits for it.
ShellRun RunInShell(const std::string& command);

}  // namespace drovanel::testing
