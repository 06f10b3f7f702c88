/*
 * Forks a child, gives up root rights in it when asked, and passes the body's result back as the
 * exit status.
 */
#include "testkit/Unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace drovanel::testing {
namespace {

constexpr uid_t NOBODY = 65534;

bool DropRights() {
  if (::geteuid() != 0) return true;
  // Groups go first and the user last: without root's user id the process may not change its
  // groups.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(NOBODY, NOBODY, NOBODY) == 0 &&
         ::setresuid(NOBODY, NOBODY, NOBODY) == 0;
}

}  // namespace

int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // The child leaves without running the parent's exit handlers or flushing its buffers.
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  // The status keeps eight bits, so a body returning 256 reads as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunUnprivileged(const std::function<int()>& body) {
  // 125 stands for rights that could not be dropped; the body did not run.
  return RunInChild([&] { return DropRights() ? body() : 125; });
}

std::string UnprivilegedCommandPrefix() {
  return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

void ShareWithAnyone(const std::string& folder) { ::chmod(folder.c_str(), 0777); }

}  // namespace drovanel::testing
