/*
 * Reads the figures afresh from /proc on each call, in pages or kB, and converts them to bytes.
 */
#include "platform/system/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace drovanel {

int64_t ProcessMemory::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t sizePages = 0, residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return residentPages * (page > 0 ? page : 4096);
}

int64_t ProcessMemory::PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // "VmHWM:    123456 kB"
    if (line.rfind("VmHWM:", 0) != 0) continue;
    long long kb = 0;
    // Past the 6 characters of "VmHWM:", %lld skips the blanks: 123456 kB gives 126418944.
    if (std::sscanf(line.c_str() + 6, "%lld", &kb) == 1) return static_cast<int64_t>(kb) * 1024;
  }
  return 0;
}

}  // namespace drovanel
