#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Image;

// A crosshair of four arms around the screen centre that move apart as the player moves. Each
// arm is an image whose rectangle is anchored at the crosshair's centre; a missing arm is skipped.
class DynamicCrosshair {
 public:
  // Current distance of the arms from the centre, in canvas units.
  float Distance() const { return m_Distance; }
  // Shows or hides the four arms (their objects).
  void SetActive(bool active);
  void SetColor(const Color& color);
  // Places the left arm at (-d, 0), the right at (d, 0), the lower at (0, -d), the upper at (0, d).
  void SetDistance(float distance);

  float m_Distance = 0;
  Ref<Image> m_Left;
  Ref<Image> m_Right;
  Ref<Image> m_Down;
  Ref<Image> m_Up;
};

}  // namespace drovanel
