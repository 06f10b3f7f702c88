/*
 * Loads text resources through the platform's Resources and logs the paths that yield nothing.
 */
#include "config/ResourceManager.h"

#include "core/log/ClassLogger.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(ResourceManagerLog, "ResourceManager");
}  // namespace

std::optional<std::string> ResourceLoader<std::string>::Load(const std::string& path) {
  return Resources::LoadText(path);
}

// Bypasses _cache, so each call asks Resources again; only the Load template keeps what it loaded.
std::optional<std::string> ResourceManager::LoadTextAsset(const std::string& path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) ResourceManagerLog().ErrF("Text asset not found: {0}", path);
  return text;
}

// Defined here rather than in the header, so the Load template can report failures while the
// logger stays local to this source file.
void ResourceManager::LogLoadFailure(const std::string& path) {
  ResourceManagerLog().ErrF("Failed to load resousrce {0}", path);
}

}  // namespace drovanel
