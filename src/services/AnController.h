#pragma once
#include <string>
#include <utility>
#include <vector>

#include "config/AnalyticsConfigDto.h"

namespace drovanel {

// The analytics facade, built with the "analyticsConfig" record in force at start-up. For now
// it records and logs each event; providers come with the analytics work.
class AnController {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  struct Event {
    std::string name;
    Params params;
  };

  explicit AnController(AnalyticsConfigDto config);

  void LogEvent(const std::string& name, Params params = {});

  const AnalyticsConfigDto& Config() const { return _config; }
  // Every event reported, oldest first.
  const std::vector<Event>& Events() const { return _events; }

 private:
  AnalyticsConfigDto _config;
  std::vector<Event> _events;
};

}  // namespace drovanel
