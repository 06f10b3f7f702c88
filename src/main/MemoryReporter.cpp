#include "main/MemoryReporter.h"

#include <cstdio>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/system/ProcessMemory.h"

namespace drovanel {

namespace {
constexpr double MEGABYTE = 1024.0 * 1024.0;
}

void MemoryReporter::Start() {
  if (!(m_Interval > 0)) m_Interval = 60;
  _next = GetWorld().GetClock().RealtimeAsDouble();
}

void MemoryReporter::Update() {
  // Real (unscaled) time, so the samples keep their pace while the night runs fast or the game is paused.
  const double now = GetWorld().GetClock().RealtimeAsDouble();
  if (now + 1e-9 < _next) return;
  _next += m_Interval;
  Report(now);
}

void MemoryReporter::Report(double time) const {
  std::printf("memory: t=%.0fs rss=%.1f MB peak=%.1f MB\n", time,
              static_cast<double>(ProcessMemory::ResidentBytes()) / MEGABYTE,
              static_cast<double>(ProcessMemory::PeakResidentBytes()) / MEGABYTE);
  std::fflush(stdout);
}

void StartMemoryReport(World& world, float interval) {
  GameObject& go = world.CreateObject("MemoryReport");
  world.KeepAcrossScenes(go);
  go.AddComponent<MemoryReporter>().m_Interval = interval;
}

}  // namespace drovanel
