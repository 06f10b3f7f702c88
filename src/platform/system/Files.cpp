/*
 * Wraps POSIX calls and std::filesystem in helpers that report failure through their return value,
 * and mostly log the reason. Replacing writes go to a temporary named after the process id and
 * reach the real name only by rename, so a reader sees the old text or the new, not a mix.
 * Descriptor closes files on early returns. RemoveLeftoverTemporaries() relies on the same name
 * pattern, so a change to the ".tmp-" form has to be made in both places.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Console.h"

namespace drovanel::files {
namespace {

void LogFailure(std::string_view what, const std::string& path, int error) {
  Console::Write(Console::Level::Error, std::string("Files: cannot ")
                                            .append(what)
                                            .append(" \"")
                                            .append(path)
                                            .append("\": ")
                                            .append(std::strerror(error)));
}

// Closes a descriptor at scope end.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closes now, answering whether the close reported no error.
  bool Close() {
    const int f = fd;
    // Cleared first, so that the destructor does not close the number again, which may belong to
    // another file by then.
    fd = -1;
    return ::close(f) == 0;
  }
};

bool WriteAll(int fd, std::string_view text) {
  size_t written = 0;
  // write() may take only part of the text, so go on from where it stopped. EINTR means nothing
  // was written, and the call is repeated.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

}  // namespace

std::optional<std::string> ReadText(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) LogFailure("open", path, errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    LogFailure("inspect", path, errno);
    return std::nullopt;
  }
  // A folder can be opened for reading as well, so it is sorted out here, without a log entry.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  std::string text;
  // The size is only a hint for the reservation: files under /proc can report 0 yet have text, so
  // the loop goes on until read() returns 0.
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      LogFailure("read", path, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

bool WriteTextAtomic(const std::string& path, std::string_view text) {
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  {
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.fd < 0) {
      LogFailure("create", temporary, errno);
      return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name with
    // incomplete text. The chain stops at the first failure, so errno still belongs to that step.
    if (!WriteAll(file.fd, text) || ::fsync(file.fd) != 0 || !file.Close()) {
      LogFailure("write", temporary, errno);
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    LogFailure("replace", path, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename is durable only once the folder's entry is on disk.
  const std::string folder = FolderOf(path);
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
    LogFailure("flush the folder", folder, errno);
    return false;
  }
  return true;
}

int RemoveLeftoverTemporaries(const std::string& folder) {
  const std::string own = ".tmp-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return 0;
  int removed = 0;
  for (const std::filesystem::directory_entry& entry : it) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // "save.json.tmp-4711" has its mark at 9 and its digits from 14. The checks below want a name
    // before the mark and only digits after it.
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0 || mark + 5 == name.size()) continue;
    if (name.find_first_not_of("0123456789", mark + 5) != std::string::npos) continue;
    // This process's own temporaries may be in use by a write on another thread.
    if (name.compare(mark, std::string::npos, own) == 0) continue;
    if (::unlink(entry.path().c_str()) != 0) {
      LogFailure("remove the leftover", entry.path().string(), errno);
      continue;
    }
    Console::Write(Console::Level::Info, "Files: removed \"" + entry.path().string() +
                                             "\", left by a write that did not finish");
    ++removed;
  }
  return removed;
}

std::vector<std::string> ListFilesUnder(const std::string& path) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(path, ec), end;
  // A failed step ends the walk, and the list gathered so far is then dropped rather than returned
  // incomplete.
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    out.push_back(std::filesystem::relative(it->path(), path, ec).generic_string());
  }
  if (ec) {
    Console::Write(Console::Level::Error, "Can't list the files under \"" + path + "\": " + ec.message());
    return {};
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    LogFailure("remove", path, ec.value());
    return false;
  }
  return true;
}

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  std::error_code probe;
  // The outcome is judged by what is there afterwards, so a folder that exists already or that
  // another process has just made counts as success.
  if (std::filesystem::is_directory(path, probe)) return true;
  LogFailure("create the folder", path, ec ? ec.value() : ENOTDIR);
  return false;
}

std::optional<std::string> WriteProblem(const std::string& path) {
  const std::string probe = path + "/.write-test-" + std::to_string(::getpid());
  Descriptor file(::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (file.fd < 0) return std::string(std::strerror(errno));
  // Two bytes are written as well, because a full disk can still allow an empty file to be
  // created.
  const bool written = WriteAll(file.fd, "ok") && file.Close();
  const int error = errno;
  ::unlink(probe.c_str());
  if (!written) return std::string(std::strerror(error));
  return std::nullopt;
}

}  // namespace drovanel::files
