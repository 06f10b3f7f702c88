/*
 * Builds the configuration service's address from one server string: the run-wide override if it
 * is not empty, otherwise the server in the loaded configuration.
 */
#include "app/NetworkUtils.h"

#include <utility>

#include "app/AppModel.h"
#include "platform/net/Address.h"
#include "platform/system/AppInfo.h"

namespace drovanel {
namespace {
std::string& Override() {
  static std::string server;
  return server;
}
}  // namespace

std::string NetworkUtils::GetConfigUrl() {
  // With an override set, GameState() is not evaluated here, so this choice does not load the
  // configuration.
  const std::string& server =
      Override().empty() ? AppModel::GameState().OutGameConfig().apiServer : Override();
  return address::WithPath(server, "api/config/" + BundleId());
}

const std::string& NetworkUtils::BundleId() { return AppInfo::Identifier(); }

void NetworkUtils::SetServerOverride(std::string server) { Override() = std::move(server); }

const std::string& NetworkUtils::ServerOverride() { return Override(); }

}  // namespace drovanel
