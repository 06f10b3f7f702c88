/*
 * Reads a directory tree into a map from relative path to content, so tests can compare whole
 * trees.
 */
#include "testkit/FileTree.h"

#include <fstream>
#include <sstream>

namespace drovanel::testing {

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Keys use forward slashes on every platform.
    files[std::filesystem::relative(entry.path(), root).generic_string()] = bytes.str();
  }
  return files;
}

}  // namespace drovanel::testing
