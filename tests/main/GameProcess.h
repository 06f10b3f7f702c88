#pragma once
// The executable as the tests run it: to the end with its output collected, or as a process the
// test talks to while it runs.
#include <sys/types.h>

#include <string>
#include <vector>

namespace drovanel::testing {

struct RunResult {
  int exitCode = -1;
  std::string output;
  bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
};

// Runs "<drovanel> args" through the shell (after `prefix`, say a change of user) to its end.
RunResult Drovanel(const std::string& args, const std::string& prefix = "");

// A game started through the shell, its output (standard output and error) read as it comes, so
// a test can wait for what the game says and then signal it.
class GameProcess {
 public:
  explicit GameProcess(const std::string& args);
  ~GameProcess();  // kills the game if it still runs
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Reads the output until it holds `text`; false when the game ended first.
  bool WaitFor(const std::string& text);
  void Signal(int signal);
  // Reads the rest of the output and waits for the end: the exit code, or 128 + the signal that
  // ended the game.
  int Wait();
  const std::string& Output() const { return _output; }

 private:
  bool ReadSome();
  pid_t _pid = -1;
  int _out = -1;
  std::string _output;
};

// A run's output, line by line.
std::vector<std::string> Lines(const std::string& text);

// Stores in the data folder that the intro was seen, today's daily reward claimed and the tutorial
// declined, so a run that tests something else starts on the island without the calendar or the
// tutorial's question over it (each takes the pointer and holds the game's input meanwhile).
// False when a store fails.
bool SkipTheOpeningScreens(const std::string& dataDir);

}  // namespace drovanel::testing
