#pragma once
#include <string>

#include "core/log/ILog.h"
#include "core/log/LogLevel.h"

namespace drovanel {

struct Color;

// The shared logger of `category` (see LogManager) with the colour and level a class gives its
// own log applied to it. Each call applies them again, so a class calls it once: through
// DROVANEL_LOGGER, which keeps the answer.
ILog& ClassLogger(const std::string& category);
ILog& ClassLogger(const std::string& category, LogLevel level);
ILog& ClassLogger(const std::string& category, const Color& color);
ILog& ClassLogger(const std::string& category, const Color& color, LogLevel level);

}  // namespace drovanel

// Defines the accessor `ILog& Logger()`: the logger of a category, fetched and set up on the first
// call only, so a level or colour changed later at run time stays. The arguments are those of
// ClassLogger. The build compiles several source files as one, so a file's own accessor carries
// the file's name (DROVANEL_LOGGER_AS below); this plain form is for a namespace of its own.
#define DROVANEL_LOGGER(...) DROVANEL_LOGGER_AS(Logger, __VA_ARGS__)

// The same under another name: a file's accessor, or a class's static member.
//   namespace { DROVANEL_LOGGER_AS(SlotLog, "Slot", Color{1, 0, 1, 1}, LogLevel::Error); }
//   DROVANEL_LOGGER_AS(PlayerStats::Logger, "PlayerStats");
#define DROVANEL_LOGGER_AS(accessor, ...)                                         \
  ::drovanel::ILog& accessor() {                                                  \
    static ::drovanel::ILog& drovanel_log = ::drovanel::ClassLogger(__VA_ARGS__); \
    return drovanel_log;                                                          \
  }                                                                               \
  static_assert(true, "DROVANEL_LOGGER takes a semicolon")
