#pragma once
#include <optional>
#include <vector>

#include "core/IWaterQuery.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class World;
class WaterVolume;

// The water volumes of one world, answering for them as the world's IWaterQuery: the water at a
// point is that of the volume with the highest surface among those that hold it (a pond above
// the sea is the pond). Made on first use, owned by the world's services.
class WaterBodies final : public IWaterQuery {
 public:
  // The world's water, made and provided (as itself and as IWaterQuery) when missing.
  static WaterBodies& Of(World& world);
  // The world's water, or null when no volume was ever enabled there.
  static WaterBodies* Find(World& world);

  void Add(WaterVolume& volume);
  void Remove(const WaterVolume& volume);
  size_t Count() const;

  std::optional<WaterSample> WaterAt(const Vector3& point) const override;

 private:
  std::vector<Ref<WaterVolume>> _volumes;
};

}  // namespace drovanel
