/*
 * Runs the game's executable for the tests, either to its end in one call or as a forked child
 * that a test can watch while it plays. The child's output comes through a pipe into one growing
 * buffer, which both the wait for a text and the wait for the exit fill.
 */
#include "main/GameProcess.h"

#include "testkit/ShellRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace drovanel::testing {

RunResult Drovanel(const std::string& args, const std::string& prefix) {
  const ShellRun shell = RunInShell(prefix + "'" + DROVANEL_EXE + "' " + args);
  RunResult run;
  run.exitCode = shell.exitCode;
  run.output = shell.output;
  return run;
}

GameProcess::GameProcess(const std::string& args) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // With exec the game takes the shell's place, so _pid is the game itself and signals reach it
  // directly.
  const std::string cmd = std::string("exec '") + DROVANEL_EXE + "' " + args + " 2>&1";
  _pid = ::fork();
  if (_pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  _out = fds[0];
}

GameProcess::~GameProcess() {
  if (_pid > 0) {
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
  }
  if (_out >= 0) ::close(_out);
}

bool GameProcess::ReadSome() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(_out, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    _output.append(buffer, static_cast<size_t>(n));
    return true;
  }
}

bool GameProcess::WaitFor(const std::string& text) {
  // Each call searches from the start, so text that arrived earlier matches at once.
  size_t from = 0;
  for (;;) {
    if (_output.find(text, from) != std::string::npos) return true;
    // The text may be split between two reads, so the search steps back by its length: 100
    // characters held and a text of 5 resume at 95.
    from = _output.size() > text.size() ? _output.size() - text.size() : 0;
    if (_out < 0 || !ReadSome()) return false;
  }
}

void GameProcess::Signal(int signal) {
  if (_pid > 0) ::kill(_pid, signal);
}

int GameProcess::Wait() {
  // Drained before waitpid, since a child blocked on a full pipe would never exit.
  while (_out >= 0 && ReadSome()) {
  }
  if (_pid <= 0) return -1;
  int status = 0;
  ::waitpid(_pid, &status, 0);
  // The reaped pid may be reused, so Signal and the destructor must not touch it.
  _pid = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: SIGKILL, 9, gives 137.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool SkipTheOpeningScreens(const std::string& dataDir) {
  // The calendar stores its claims in ticks: tenths of a microsecond since the year 1.
  constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;
  const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 10'000'000 + UNIX_EPOCH_TICKS;
  const std::string prefs = "prefs --data-dir '" + dataDir + "' set ";
  return Drovanel(prefs + "lastDailyRewardClaimTime string " + std::to_string(now)).exitCode == 0 &&
         Drovanel(prefs + "ostrik_show_tutorial int 0").exitCode == 0 &&
         Drovanel(prefs + "ostrik_show_intro bool false").exitCode == 0;
}

}  // namespace drovanel::testing
