#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;

// The little bar under a slot's icon that shows how worn a tool or a piece of clothing is: a
// background and a filled bar whose colour runs along an authored gradient (worn out at 0,
// new at 1).
class DurabilityBar : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Shows or hides the background and the bar, and remembers the state.
  void SetActive(bool active);
  bool Active() const { return m_Active; }
  // Bar colour = the gradient at `value`, fill = `value` kept within 0..1.
  void SetFillAmount(float value);
  float Durability() const { return m_Durability; }

  // The gradient's colour at `t` (0..1): keys spread evenly over the range, blended linearly.
  Color Evaluate(float t) const;

 private:
  Ref<GameObject> m_Background;
  Ref<Image> m_Bar;
  // Colour keys, evenly spread from worn out (first) to new (last).
  std::vector<Color> m_ColorGradient{Color{0.85f, 0.2f, 0.15f, 1}, Color{0.95f, 0.8f, 0.2f, 1},
                                     Color{0.3f, 0.85f, 0.3f, 1}};
  float m_Durability = 1;
  bool m_Active = true;
};

}  // namespace drovanel
