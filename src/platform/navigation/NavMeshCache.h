#pragma once
#include <memory>
#include <string>

#include "platform/navigation/NavMeshBuildSettings.h"

namespace drovanel {

class NavMesh;

// The file a built navigation mesh is kept in between runs. A header (magic, format version,
// content key, size and MD5 of the rest) guards the tiles that follow; nothing is handed to
// Detour before the header, the digest and every tile's own counts have been checked.
class NavMeshCache {
 public:
  static constexpr uint32_t VERSION = 1;

  // Writes every tile of `mesh` to `path`, replacing it atomically.
  static bool Write(const std::string& path, const std::string& key, const NavMesh& mesh);
  // The mesh kept at `path` for `key`. Null when there is none or it cannot be used; then
  // `problem` (optional) says why, and stays empty when the file simply does not exist.
  static std::unique_ptr<NavMesh> Read(const std::string& path, const std::string& key,
                                       const NavMeshBuildSettings& settings, std::string* problem = nullptr);
};

}  // namespace drovanel
