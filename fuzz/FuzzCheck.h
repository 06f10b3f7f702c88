#pragma once
// What every fuzz target shares: a failed expectation stops the run where a fuzzer sees it, and
// the loaders' complaints about the garbage they are fed stay out of its output.
#include <cstdlib>

#include "platform/log/Console.h"

namespace drovanel::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Once per process: the console says nothing.
inline void QuietLogs() {
  static const bool quiet = [] {
    Console::SetMinimumLevel("off");
    return true;
  }();
  (void)quiet;
}

}  // namespace drovanel::fuzz
