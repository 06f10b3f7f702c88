/*
 * Turns a resource name into a file in the content folder and reads it. LoadText() goes through
 * Locate(), which checks the name before the file system is touched and then tries the extensions
 * in turn. A refused name is logged, while a missing resource just gives nullopt.
 */
#include "platform/system/Resources.h"

#include <filesystem>
#include <string_view>

#include "platform/log/Console.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"

namespace drovanel::Resources {
namespace {

// A resource path names something inside the content folder: relative, '/'-separated, no ".."
// and nothing the file system would read differently from how it looks.
bool IsSafe(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // Whole segments are compared, so "a..b" passes and "a/../b" does not.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> Locate(const std::string& path) {
  if (!IsSafe(path)) {
    Console::Write(Console::Level::Error,
                   "Resources: refused the resource path \"" + path +
                       "\" (it must be relative to the content folder, '/'-separated, without ..)");
    return std::nullopt;
  }
  const std::string base = AppInfo::ContentPath() + "/" + path;
  // The first match wins: "GameState.json" is tried ahead of "GameState.txt". The bare name comes
  // last and lets a path that already carries its extension be found.
  for (const char* extension : {".json", ".txt", ""}) {
    std::string candidate = base + extension;
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> LoadText(const std::string& path) {
  std::optional<std::string> file = Locate(path);
  if (!file) return std::nullopt;
  return files::ReadText(*file);
}

}  // namespace drovanel::Resources
