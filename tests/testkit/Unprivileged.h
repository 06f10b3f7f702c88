#pragma once
#include <functional>
#include <string>

namespace drovanel::testing {

// Permission checks do not hold for the superuser, so what a player without the right to a
// file meets is tried as an ordinary user: as the "nobody" user when the tests run as root,
// else as the user running them.

// Runs `body` in a child process (what it changes in its own process stays there: limits,
// signal handlers) and answers its result, -1 when the child did not end normally.
int RunInChild(const std::function<int()>& body);
// Runs `body` in a child process with those rights and answers its result (-1 when the child
// did not end normally). The folders the child works in must be open to it (ShareWithAnyone).
int RunUnprivileged(const std::function<int()>& body);
// The words that start a shell command with those rights ("" when the tests are not root).
std::string UnprivilegedCommandPrefix();
// Lets any user read, write and enter `folder` (the tests' temporary folders are private).
void ShareWithAnyone(const std::string& folder);

}  // namespace drovanel::testing
