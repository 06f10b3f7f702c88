#include "services/AnController.h"

#include "core/log/LogManager.h"

namespace drovanel {
namespace {
ILog& Logger() {
  static ILog& log = LogManager::GetLogger("AnController");
  return log;
}
}  // namespace

AnController::AnController(AnalyticsConfigDto config) : _config(std::move(config)) {}

void AnController::LogEvent(const std::string& name, Params params) {
  Logger().DebugF("LogEvent {0} ({1} parameters)", name, params.size());
  _events.push_back({name, std::move(params)});
}

}  // namespace drovanel
