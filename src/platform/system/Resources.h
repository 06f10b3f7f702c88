#pragma once
#include <optional>
#include <string>

namespace drovanel::Resources {

// Text of the built-in resource at `path` (relative to the content folder, without extension):
// "GameState" reads content/GameState.json (or .txt, or the bare name). Paths that climb out of the
// content folder ("..", absolute paths) and backslashes are refused, with an error logged.
// nullopt when there is no such resource.
std::optional<std::string> LoadText(const std::string& path);
// Full file path of that resource, when it exists.
std::optional<std::string> Locate(const std::string& path);

}  // namespace drovanel::Resources
