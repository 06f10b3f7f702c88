#pragma once
#include <cstdint>

namespace drovanel {

// The memory this process holds, as the system counts it (Linux /proc/self). Zero when the
// figure can't be read.
struct ProcessMemory {
  // Resident set size now, in bytes.
  static int64_t ResidentBytes();
  // The largest resident set size so far, in bytes.
  static int64_t PeakResidentBytes();
};

}  // namespace drovanel
