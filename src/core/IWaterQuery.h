#pragma once
#include <optional>

#include "platform/math/Math.h"

namespace drovanel {

// The water at one place: where its surface is and how it flows there.
struct WaterSample {
  float surfaceHeight = 0;  // world height of the surface above the place asked about
  Vector3 current{0};       // metres per second the water carries whatever swims in it
};

// The world's water, for whatever moves through it: the player's movement asks where the
// surface is to wade, swim and float. The world's water volumes answer, as a service of the
// running world (FindService<IWaterQuery>()); with none provided there is no water anywhere.
class IWaterQuery {
 public:
  virtual ~IWaterQuery() = default;
  // The water whose column holds `point` (inside its outline, above its bottom), whether the
  // point is under the surface or above it: the caller compares the height with the surface.
  // Nothing where there is no water.
  virtual std::optional<WaterSample> WaterAt(const Vector3& point) const = 0;
};

}  // namespace drovanel
