#pragma once
#include <cstdint>

namespace drovanel {

// Which kind of message a logger prints. A level picks one kind, it is not a threshold:
// a logger at Error prints errors only, one at Info prints information only.
enum class LogLevel : int32_t {
  None = 0,
  Info = 1,
  Warning = 2,
  Error = 3,
  All = 4,
};

}  // namespace drovanel
