/*
 * Keeps the list of enabled water volumes of a world and answers point queries by asking each one
 * in turn. Volumes enter through Of, which creates the service on demand, and leave through Find,
 * which does not.
 */
#include "world/WaterBodies.h"

#include <algorithm>

#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"
#include "world/WaterVolume.h"

namespace drovanel {

WaterBodies& WaterBodies::Of(World& world) {
  if (WaterBodies* bodies = Find(world)) return *bodies;
  WaterBodies& bodies = world.Services().Emplace<WaterBodies>();
  // The same object is provided under the interface too, so callers that know only IWaterQuery
  // reach it.
  world.Services().Provide<IWaterQuery>(&bodies);
  return bodies;
}

WaterBodies* WaterBodies::Find(World& world) { return world.Services().Find<WaterBodies>(); }

void WaterBodies::Add(WaterVolume& volume) {
  const Ref<WaterVolume> ref(&volume);
  if (std::find(_volumes.begin(), _volumes.end(), ref) == _volumes.end()) _volumes.push_back(ref);
}

void WaterBodies::Remove(const WaterVolume& volume) {
  // References whose volume is gone are dropped in the same pass.
  std::erase_if(_volumes, [&](const Ref<WaterVolume>& ref) { return !ref || ref.Get() == &volume; });
}

size_t WaterBodies::Count() const {
  return static_cast<size_t>(std::count_if(_volumes.begin(), _volumes.end(), [](const Ref<WaterVolume>& r) { return bool(r); }));
}

std::optional<WaterSample> WaterBodies::WaterAt(const Vector3& point) const {
  std::optional<WaterSample> best;
  for (const Ref<WaterVolume>& ref : _volumes) {
    const WaterVolume* volume = ref.Get();
    if (!volume) continue;
    std::optional<WaterSample> sample = volume->Sample(point);
    // The comparison is strict, so of two equal surfaces the volume added first wins.
    if (sample && (!best || sample->surfaceHeight > best->surfaceHeight)) best = sample;
  }
  return best;
}

}  // namespace drovanel
