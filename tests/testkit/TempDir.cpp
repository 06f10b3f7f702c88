/*
 * Makes a folder named by process id and a counter, and deletes it on destruction.
 */
#include "testkit/TempDir.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace drovanel::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("drovanel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id would not be empty.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  _path = base.string();
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace drovanel::testing
