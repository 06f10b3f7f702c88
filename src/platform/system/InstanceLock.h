#pragma once
#include <memory>
#include <string>

namespace drovanel {

// One game per data folder: an exclusive lock on "<folder>/drovanel.lock", held while the object
// lives and given up by the system when the process ends however it ends (so a killed game
// never leaves a stale lock). The file keeps the holder's process id, for the message of the
// next one that tries.
class InstanceLock {
 public:
  static constexpr const char* FILE_NAME = "drovanel.lock";

  // The lock, or null with the reason in `why` (another process holds it, naming it when it
  // can; or the file can't be made).
  static std::unique_ptr<InstanceLock> Acquire(const std::string& folder, std::string* why);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  const std::string& Path() const { return _path; }

 private:
  InstanceLock(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
  int _fd;
  std::string _path;
};

}  // namespace drovanel
