/*
 * Checks a folder in steps, from its name through its existence and kind to a trial of writing,
 * and words the first obstacle for the player.
 */
#include "game/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/system/Files.h"

namespace drovanel {

std::optional<std::string> DataFolderProblem(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return std::string("is not named");
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // Tested before `ec`, because a missing path can set the error code too and would then be
  // reported as unreachable instead of being created.
  if (status.type() == fs::file_type::not_found) {
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
      return "can't be created (" + (ec ? ec.message() : std::string("something else is in the way")) + ")";
    }
  } else if (ec) {
    return "can't be reached (" + ec.message() + ")";
  } else if (!fs::is_directory(status)) {
    return std::string("is a file, not a folder");
  }
  if (std::optional<std::string> problem = files::WriteProblem(folder)) return "can't be written (" + *problem + ")";
  return std::nullopt;
}

// `problem` must read on from the folder's name, as the answers of DataFolderProblem do.
std::string DataFolderRefusal(const std::string& folder, const std::string& problem) {
  return "The data folder " + folder + " " + problem + ": the game can't keep its saves there. " +
         "Name a folder it can write with --data-dir.";
}

}  // namespace drovanel
