#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class TweenAnimation;

// Plays a list of prepared tweens together: `Play` restarts each from its start state, in list
// order; `PlayBack` plays each backwards from where it stands. Screen events call them.
class TwenAnimPlayer : public Component {
  DROVANEL_COMPONENT_CLASS(TwenAnimPlayer, Component)
 public:
  void Play();
  void PlayBack();
  static void Register(ComponentRegistry& registry);

 private:
  std::vector<Ref<TweenAnimation>> _anims;
};

}  // namespace drovanel
