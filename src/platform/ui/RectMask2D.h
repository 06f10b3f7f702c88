#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Clips everything below its object to its object's screen rectangle: drawing is cut there and
// pointer hits outside it miss the widgets below (a scrolled list's hidden rows stay untouchable).
class RectMask2D : public Component {
  DROVANEL_COMPONENT_CLASS(RectMask2D, Component)
 public:
  static void Register(ComponentRegistry& registry);
};

}  // namespace drovanel
