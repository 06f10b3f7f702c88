#pragma once
#include <string>

#include "core/log/ILog.h"

namespace drovanel {

// The registry of loggers by category (exact, case-sensitive names). A logger is created on
// first request and lives as long as the process, so every user of a category shares one.
// Used from the frame-loop thread only.
class LogManager {
 public:
  static ILog& GetLogger(const std::string& category);
};

}  // namespace drovanel
