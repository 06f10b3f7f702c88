#include "app/NetworkUtils.h"

#include <utility>

#include "app/AppModel.h"
#include "platform/system/AppInfo.h"

namespace drovanel {
namespace {
std::string& Override() {
  static std::string server;
  return server;
}
}  // namespace

std::string NetworkUtils::GetConfigUrl() {
  const std::string& server =
      Override().empty() ? AppModel::GameState().OutGameConfig().apiServer : Override();
  return server + "/api/config/" + BundleId();
}

const std::string& NetworkUtils::BundleId() { return AppInfo::Identifier(); }

void NetworkUtils::SetServerOverride(std::string server) {
  // The base address carries no trailing slash.
  while (!server.empty() && server.back() == '/') server.pop_back();
  Override() = std::move(server);
}

const std::string& NetworkUtils::ServerOverride() { return Override(); }

}  // namespace drovanel
