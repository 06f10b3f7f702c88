/*
 * Holds an flock() on a file in the data folder for as long as the object owns the descriptor.
 * Acquire() tries the lock without waiting, then either notes its own process id in the file or
 * reads the holder's for the message. The descriptor passes to the object only on success.
 */
#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace drovanel {
namespace {

// The process id the file names, or "" when it names none.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid.push_back(text[i]);
  return pid;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& folder, std::string* why) {
  const std::string path = folder + "/" + FILE_NAME;
  // No O_TRUNC here: the file may still hold the id of a running holder.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      *why = "another game is running on the data folder \"" + folder + "\"" +
             (holder.empty() ? std::string() : " (process " + holder + ")");
    } else {
      *why = "cannot lock \"" + path + "\": " + std::strerror(error);
    }
    ::close(fd);
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, so that a shorter id leaves no digits of a longer one behind.
  const bool noted =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  (void)noted;  // the lock holds either way; only the next one's message would name no process
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, path));
}

// Closing drops the lock. The file stays, since deleting it could let two processes lock different
// files of the same name.
InstanceLock::~InstanceLock() { ::close(_fd); }

}  // namespace drovanel
