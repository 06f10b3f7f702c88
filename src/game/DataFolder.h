#pragma once
#include <optional>
#include <string>

namespace drovanel {

// Whether the game can keep its saves, cache and log in `folder`: it is a folder already or can
// be created as one (with its parents), and a new file can be written in it. Answers nullopt
// when it can, otherwise what is wrong, as the end of a sentence about the folder ("is a file,
// not a folder", "can't be written (Permission denied)"). Creates the folder when it is missing;
// logs nothing.
std::optional<std::string> DataFolderProblem(const std::string& folder);

// The one line that refuses a start in `folder` because of `problem`.
std::string DataFolderRefusal(const std::string& folder, const std::string& problem);

}  // namespace drovanel
