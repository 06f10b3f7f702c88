/*
 * Keeps the reported analytics events in memory, in call order, and writes a debug line for each.
 */
#include "services/AnController.h"

#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER("AnController");
}  // namespace

AnController::AnController(AnalyticsConfigDto config) : _config(std::move(config)) {}

void AnController::LogEvent(const std::string& name, Params params) {
  // Logged first because the next line moves params away.
  Logger().DebugF("LogEvent {0} ({1} parameters)", name, params.size());
  _events.push_back({name, std::move(params)});
}

}  // namespace drovanel
