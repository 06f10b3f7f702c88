/*
 * Checks that one data folder has at most one lock holder, both within a process and between two
 * processes. Acquire answers a lock object, or null with the reason in the string passed to it;
 * the lock lasts until that object is destroyed or its process ends.
 */
#include "platform/system/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testkit/TempDir.h"

namespace drovanel {
namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  testing::TempDir dir;
  std::string why;
  auto first = InstanceLock::Acquire(dir.Path(), &why);
  ASSERT_NE(first, nullptr) << why;
  EXPECT_EQ(first->Path(), dir.File("drovanel.lock"));
  EXPECT_EQ(InstanceLock::Acquire(dir.Path(), &why), nullptr);
  EXPECT_NE(why.find("another game is running on the data folder \"" + dir.Path() + "\""), std::string::npos) << why;
  // Both attempts come from this process, so the holder named in the refusal is this very process.
  EXPECT_NE(why.find("process " + std::to_string(::getpid())), std::string::npos) << why;
  first.reset();
  EXPECT_NE(InstanceLock::Acquire(dir.Path(), &why), nullptr) << why;
}

// However the holder ends (here a kill), the system gives the lock up: no stale lock to remove.
TEST(InstanceLock, AKilledHolderLeavesNoLockBehind) {
  testing::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through the pipe whether it got the lock, then sleeps with it until it is
  // killed. It must not return from here, or it would go on running the parent's tests.
  if (child == 0) {
    std::string why;
    auto lock = InstanceLock::Acquire(dir.Path(), &why);
    const char held = lock ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  // This read blocks until the child has written, so the parent's attempt below cannot come before
  // the child's.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  std::string why;
  EXPECT_EQ(InstanceLock::Acquire(dir.Path(), &why), nullptr);
  EXPECT_NE(why.find("process " + std::to_string(child)), std::string::npos) << why;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has returned, so the child has ended; directly after the kill it might still have been
  // holding the lock.
  EXPECT_NE(InstanceLock::Acquire(dir.Path(), &why), nullptr) << why;
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockSaysWhy) {
  testing::TempDir dir;
  std::string why;
  EXPECT_EQ(InstanceLock::Acquire(dir.File("missing"), &why), nullptr);
  EXPECT_NE(why.find("cannot open the lock file"), std::string::npos) << why;
}

}  // namespace
}  // namespace drovanel
