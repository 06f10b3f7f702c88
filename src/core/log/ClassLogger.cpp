/*
 * Each overload fetches the category's shared logger and applies only the settings it was given,
 * so a colour or level set earlier stays in force when the call leaves that argument out.
 */
#include "core/log/ClassLogger.h"

#include "core/log/LogManager.h"

namespace drovanel {

ILog& ClassLogger(const std::string& category) { return LogManager::GetLogger(category); }

ILog& ClassLogger(const std::string& category, LogLevel level) {
  ILog& log = LogManager::GetLogger(category);
  log.SetLevel(level);
  return log;
}

ILog& ClassLogger(const std::string& category, const Color& color) {
  ILog& log = LogManager::GetLogger(category);
  log.SetColor(color);
  return log;
}

ILog& ClassLogger(const std::string& category, const Color& color, LogLevel level) {
  ILog& log = ClassLogger(category, color);
  log.SetLevel(level);
  return log;
}

}  // namespace drovanel
