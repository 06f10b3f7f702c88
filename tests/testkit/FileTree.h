#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace drovanel::testing {

// Every file below `root` (at any depth), by its path relative to `root` with "/" between the
// folders, and its bytes. Empty when `root` does not exist.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root);

}  // namespace drovanel::testing
