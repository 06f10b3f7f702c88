#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// One frame of the named input as the game reads it, in the order of the bindings' axes and
// buttons: what every source but the mouse made of each axis (raw and smoothed), whether each
// button is held, the mouse's motion (x, y, wheel) and the keys that went down. A recording
// keeps one per frame; playing it back gives the game the same input, whatever the devices do.
struct InputFrame {
  std::vector<float> axisRaw;
  std::vector<float> axisValue;
  std::vector<bool> buttonsHeld;
  Vector3 mouse{0};
  std::vector<int> keysWentDown;
  bool operator==(const InputFrame&) const = default;
};

}  // namespace drovanel
