#include "firstperson/FlatCurve.h"

namespace drovanel {

// Hermite basis with both tangents zero: h00 = 3s^2 - 2s^3 weights the move from one key to the next.
float FlatCurve::Evaluate(float t) const {
  return Eased(t, [](float s) { return s * s * (3 - 2 * s); });
}

}  // namespace drovanel
