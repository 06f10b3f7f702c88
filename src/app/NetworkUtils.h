#pragma once
#include <string>

namespace drovanel {

// The address of the configuration service.
class NetworkUtils {
 public:
  // "{apiServer}/api/config/{package identifier}", with apiServer from the configuration in
  // force unless a server override is set; the path goes before the server address's query
  // ("https://host/?key=1" -> "https://host/api/config/{id}?key=1").
  static std::string GetConfigUrl();
  // The application's package identifier as the platform reports it.
  static const std::string& BundleId();
  // Replaces "apiServer" for this run (the --config-server option); empty clears it.
  static void SetServerOverride(std::string server);
  static const std::string& ServerOverride();
};

}  // namespace drovanel
