#pragma once
#include <string_view>

#include "core/log/ILog.h"

namespace drovanel {

// Shortcut to the "General" logger, for code without a logger of its own. Prints the bare
// message. There is no plain Info: use InfoF.
class Log {
 public:
  static ILog& General();

  template <class... A>
  static void DebugF(std::string_view format, const A&... args) {
    General().DebugF(format, args...);
  }
  template <class... A>
  static void InfoF(std::string_view format, const A&... args) {
    General().InfoF(format, args...);
  }
  template <class... A>
  static void WarnF(std::string_view format, const A&... args) {
    General().WarnF(format, args...);
  }
  static void Err(std::string_view msg) { General().Err(msg); }
  template <class... A>
  static void ErrF(std::string_view format, const A&... args) {
    General().ErrF(format, args...);
  }
};

}  // namespace drovanel
