#include "core/log/DefaultLogger.h"

#include <utility>

namespace drovanel {
namespace {
constexpr std::string_view GENERAL = "General";
}

DefaultLogger::DefaultLogger(std::string category) : _cat(std::move(category)) {}

void DefaultLogger::SetColor(const Color& color) {
  _c = color;
  _isColored = true;
}

bool DefaultLogger::Passes(Kind kind) const {
  if (!_isEnabled) return false;
  switch (kind) {
    case Kind::Info:
      return _level == LogLevel::All || _level == LogLevel::Info;
    case Kind::Warning:
      return _level == LogLevel::All || _level == LogLevel::Warning;
    case Kind::Error:
      return _level == LogLevel::All || _level == LogLevel::Error;
  }
  return false;
}

std::string DefaultLogger::Prefixed(std::string_view msg) const {
  if (_cat == GENERAL) return std::string(msg);
  std::string text;
  text.reserve(_cat.size() + 4 + msg.size());
  text.append("[").append(_cat).append("]: ").append(msg);
  return text;
}

void DefaultLogger::Info(std::string_view msg) {
  if (Passes(Kind::Info)) Console::Write(Console::Level::Info, Prefixed(msg));
}

void DefaultLogger::Err(std::string_view msg) {
  if (Passes(Kind::Error)) Console::Write(Console::Level::Error, Prefixed(msg));
}

// The prefix joins the format string before formatting, so braces in a category name are
// formatted as well.
// Debug entries are information in more detail: the logger's level treats them alike, the
// console's minimum level tells them apart.
void DefaultLogger::DebugArgs(std::string_view format, std::span<const LogArg> args) {
  if (Passes(Kind::Info)) Console::WriteFormat(Console::Level::Debug, Prefixed(format), args);
}

void DefaultLogger::InfoArgs(std::string_view format, std::span<const LogArg> args) {
  if (Passes(Kind::Info)) Console::WriteFormat(Console::Level::Info, Prefixed(format), args);
}

void DefaultLogger::WarnArgs(std::string_view format, std::span<const LogArg> args) {
  if (Passes(Kind::Warning)) Console::WriteFormat(Console::Level::Warning, Prefixed(format), args);
}

void DefaultLogger::ErrArgs(std::string_view format, std::span<const LogArg> args) {
  if (Passes(Kind::Error)) Console::WriteFormat(Console::Level::Error, Prefixed(format), args);
}

}  // namespace drovanel
